// One running copy of the game per save folder: the copy that starts first holds an advisory lock
// on "settings.json.lock" there for as long as it runs; a copy started while it does learns that
// the folder is in use and does not save (the last to save would otherwise undo the other's
// progress). The system lets go of the lock when its process ends, however it ends.
#pragma once

#include <string>

class SaveFolderLock {
public:
    // Tries the lock on `folder` at once, without waiting.
    explicit SaveFolderLock(const std::string& folder);
    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    // True when another running copy holds the folder. False when this copy holds it, and also
    // when the lock file cannot be made (a folder that is not writable: saves fail there and say
    // so) and where there are no other processes (the browser build).
    bool inUseElsewhere() const { return inUseElsewhere_; }

    static constexpr const char* kFileName = "settings.json.lock";

private:
    int fd_ = -1;
    bool inUseElsewhere_ = false;
};
