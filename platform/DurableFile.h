// Small files that must survive a crash or a power loss: read safely, replaced atomically, and
// damaged copies kept under names that never collide.
#pragma once

#include <cstddef>
#include <string>

namespace durable {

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
// a power loss.
bool ReplaceFile(const std::string& path, const std::string& data, std::string& error);

// Writes `data` under a new name "<path>.damaged-<UTC time>-<n>" that no other file has (created
// exclusively); returns that name, or empty with `error`.
std::string KeepCopy(const std::string& path, const std::string& data, std::string& error);

} // namespace durable
