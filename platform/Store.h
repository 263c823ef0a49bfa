// The persistent key-value store: key -> int or float, held in memory, durable only through an
// explicit Save. A save replaces the file atomically (see DurableFile.h), so a crash mid-save
// never leaves a damaged file. At load, every entry that can be read is kept; a damaged file is
// copied aside under a new name with one error line, and a file that is there but cannot be read,
// a damaged one that cannot be copied aside and one of a newer format are left untouched: the game
// plays on from memory and the store does not save.
#pragma once

#include "platform/StoreFile.h"
#include "platform/StoreWriter.h"

#include <map>
#include <memory>
#include <string>
#include <variant>

// Whether this copy of the game owns its save folder, or another running copy does.
enum class SaveFolderUse { Own, InUseElsewhere };

class Store {
public:
    // An empty store kept in memory only (Save does nothing).
    Store() = default;
    // A store backed by the file `path` (loaded at once). Saves go through `writer` (which must
    // outlive the store), or are written at once when there is none. A store whose folder is in
    // use elsewhere reads the file and never writes or moves it.
    explicit Store(std::string path, StoreWriter* writer = nullptr, SaveFolderUse use = SaveFolderUse::Own);
    // Waits for the saves still being written.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    // False (one logged error, nothing changed) for a key the file cannot hold, a float that is
    // not finite, or a new key that would make the file larger than a load reads (said once): the
    // store never holds a value that its next load would reject.
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    void DeleteKey(const std::string& key);

    // Hands a snapshot of everything to the writer; false when the store does not save (said once,
    // at load) or a write has failed. A failed save is said once (an error line and a notice)
    // until a save succeeds again; every save tries again.
    bool Save();
    // Returns once every save so far is on disk; false when one failed. A reload or the end of
    // the application calls it, so that what was saved before is durable.
    bool Flush();

    // A line for the player, given once, about a problem of the saved progress: the file as it was
    // found at load, or a save that failed (since the last success). Looks at the writes that ended
    // since the last call, so the binding calls it once a frame and shows what it returns.
    std::string TakeNotice();

    using Value = storefile::Value;
    const std::map<std::string, Value>& values() const { return values_; }
    const std::string& path() const { return path_; }
    // Where a copy of a damaged file was kept at load, or empty.
    const std::string& setAsidePath() const { return setAside_; }
    // The error line of the load (a damaged, unreadable, newer or shared file), or empty.
    const std::string& loadProblem() const { return loadProblem_; }
    // False when the file is left alone (see above): it is never overwritten then.
    bool canSave() const { return !readOnly_; }

private:
    void Load(SaveFolderUse use);
    bool Report();
    void Failed(const std::string& error);
    void Tell(const std::string& error);
    bool Fits(const std::string& key, const Value& value);
    void Put(const std::string& key, const Value& value);
    std::unique_ptr<StoreWriter> own_;
    StoreWriter* writer_ = nullptr;
    std::string path_;
    std::string setAside_;
    std::string loadProblem_;
    std::string notice_;       // for the player, not yet taken: an English text with {reason}
    std::string noticeReason_; // what fills {reason}
    bool readOnly_ = false;
    bool failing_ = false;                       // the latest save failed (and said so)
    bool fullSaid_ = false;                      // a value was refused for the file's size (and said so)
    bool tooLargeSaid_ = false;                  // a save was refused for the file's size (and said so)
    size_t bytes_ = storefile::EmptyFileBytes(); // at least the size of the file values_ makes
    std::map<std::string, Value> values_;
};
