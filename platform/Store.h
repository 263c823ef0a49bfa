// The persistent key-value store: key -> int or float, held in memory, durable only through an
// explicit Save. A save replaces the file atomically (see DurableFile.h), so a crash mid-save
// never leaves a damaged file. At load, every entry that can be read is kept; a damaged file is
// copied aside under a new name with one error line, and a file that is there but cannot be read
// is left untouched: the game plays on from memory and the store does not save.
#pragma once

#include "platform/StoreFile.h"
#include "platform/StoreWriter.h"

#include <map>
#include <memory>
#include <string>
#include <variant>

class Store {
public:
    // An empty store kept in memory only (Save does nothing).
    Store() = default;
    // A store backed by the file `path` (loaded at once). Saves go through `writer` (which must
    // outlive the store), or are written at once when there is none.
    explicit Store(std::string path, StoreWriter* writer = nullptr);
    // Waits for the saves still being written.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    // False (one logged error, nothing changed) for a key the file cannot hold or a float that is
    // not finite: the store never holds a value that its next load would reject.
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    void DeleteKey(const std::string& key);

    // Hands a snapshot of everything to the writer; false when the file could not be read at
    // load (said once, then) or a write has failed (one error line for the run).
    bool Save();
    // Returns once every save so far is on disk; false when one failed. A reload or the end of
    // the application calls it, so that what was saved before is durable.
    bool Flush();

    using Value = storefile::Value;
    const std::map<std::string, Value>& values() const { return values_; }
    const std::string& path() const { return path_; }
    // Where a copy of a damaged file was kept at load, or empty.
    const std::string& setAsidePath() const { return setAside_; }
    // The error line of the load (a damaged or unreadable file), or empty.
    const std::string& loadProblem() const { return loadProblem_; }
    // False when the file could not be read: it is never overwritten then.
    bool canSave() const { return !readOnly_; }

private:
    void Load();
    bool Report();
    std::unique_ptr<StoreWriter> own_;
    StoreWriter* writer_ = nullptr;
    std::string path_;
    std::string setAside_;
    std::string loadProblem_;
    bool readOnly_ = false;
    bool failed_ = false; // a save failed (and said so)
    std::map<std::string, Value> values_;
};
