/*
 * Reads small files under a size limit and writes them so that their bytes are flushed before
 * success is reported. Both writers create a file exclusively, push the data through one write
 * loop, fsync and close, and unlink the partial file if a step fails. ReplaceFile then renames it
 * over the destination and flushes the folder, while KeepCopy leaves it under the numbered name it
 * obtained.
 */
#include "platform/DurableFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace durable {
namespace {
std::string Reason() { return std::strerror(errno); }

// A write may take only part of the data, so the loop continues from done. An interrupted call is
// retried, and a zero result counts as failure so the loop cannot spin. Empty data succeeds
// without a write.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Creates `path` exclusively for writing; a link already there makes it fail (O_EXCL never
// follows one).
int CreateExclusive(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

std::string Folder(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool SyncFolder(const std::string& path) {
    int fd = ::open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
} // namespace

ReadOutcome ReadRegularFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
    text.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return ReadOutcome::Absent;
        error = Reason();
        return ReadOutcome::Unreadable;
    }
    struct stat st {};
    // Tests the open descriptor rather than the path, so the file checked is the one read even if
    // the name changes meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return ReadOutcome::Unreadable;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return ReadOutcome::Unreadable;
    }
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Reason();
            ::close(fd);
            return ReadOutcome::Unreadable;
        }
        if (n == 0) break;
        // After a later failure text still holds what was read so far; only a Read result makes it
        // complete.
        text.append(buffer, static_cast<size_t>(n));
        if (text.size() > maxBytes) { // it grew while being read
            error = "larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            return ReadOutcome::Unreadable;
        }
    }
    ::close(fd);
    return ReadOutcome::Read;
}

bool ReplaceFile(const std::string& path, const std::string& data, std::string& error) {
    const std::string tmp = path + ".tmp";
    int fd = -1;
    // A leftover of a killed save, or anything planted under the name, is removed (a link itself,
    // never what it points to) and the file created afresh.
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        fd = CreateExclusive(tmp);
        if (fd < 0 && errno == EEXIST)
            ::unlink(tmp.c_str());
        else if (fd < 0)
            break;
    }
    if (fd < 0) {
        error = "cannot write " + tmp + ": " + Reason();
        return false;
    }
    // The data has to be on disk before the rename, or a power loss could leave path naming an
    // incomplete file.
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    int savedErrno = errno;
    // close stands first so that the descriptor is released even when ok is already false.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        errno = savedErrno;
        error = "cannot write " + tmp + ": " + Reason();
        ::unlink(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + Reason();
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename is done by now, so a false from here leaves the new content under path; the
    // earlier failures leave the old file in place.
    if (!SyncFolder(path)) {
        error = "cannot flush the folder of " + path + ": " + Reason();
        return false;
    }
    return true;
}

std::string KeepCopy(const std::string& path, const std::string& data, std::string& error) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    // The stamp counts whole seconds, so n separates copies made within one: the second copy ends
    // in -2.
    for (int n = 1; n <= 1000; ++n) {
        std::string name = path + ".damaged-" + stamp + "-" + std::to_string(n);
        int fd = CreateExclusive(name);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) break;
        bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        if (ok) return name;
        ::unlink(name.c_str());
        break;
    }
    error = Reason();
    return {};
}

} // namespace durable
