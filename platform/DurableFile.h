// Small files that must survive a crash or a power loss: read safely, replaced atomically, and
// damaged copies kept under names that never collide.
#pragma once

#include <cstddef>
#include <string>

#include <sys/types.h>

namespace durable {

// The file-system calls that writing a file makes, one virtual each, so that a test can trace
// their order and make any one of them fail. The base class makes the real calls: each returns
// what its POSIX namesake returns and sets errno the same way.
class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual int Open(const std::string& path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const char* data, size_t size);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const std::string& from, const std::string& to);
    virtual int Unlink(const std::string& path);
};

enum class ReadOutcome {
    Read,       // `text` holds the whole file
    Absent,     // there is no file (a first run)
    Unreadable, // the file is there but cannot be read: not a regular file, too large, no permission
};

// Reads a regular file of at most maxBytes without blocking (a FIFO or a device in its place is
// refused, not opened for reading).
ReadOutcome ReadRegularFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error);

// Replaces `path` with `data` so that at every moment the file is either the old or the new one:
// a temporary file beside it, created exclusively (never through a planted link), written and
// flushed to disk, renamed over the old one, and the folder flushed so the rename itself survives
// a power loss. A failure of any step is returned with `error`; one before the rename leaves the
// old file as it was and removes the temporary one, while a failed flush of the folder leaves the
// new file in place, whole, but not known to survive a power loss. When `path` is a symbolic link,
// the file it leads to is replaced so, beside that file, and the link stays; a link that leads
// nowhere or to no regular file fails the save.
bool ReplaceFile(const std::string& path, const std::string& data, std::string& error);
bool ReplaceFile(const std::string& path, const std::string& data, std::string& error, FileCalls& calls);

// Writes `data` under a new name "<path>.damaged-<UTC time>-<n>" that no other file has (created
// exclusively) and flushes it; returns that name, or empty with `error`.
std::string KeepCopy(const std::string& path, const std::string& data, std::string& error);
std::string KeepCopy(const std::string& path, const std::string& data, std::string& error, FileCalls& calls);

} // namespace durable
