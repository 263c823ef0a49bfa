#include "platform/DurableFile.h"

#include "platform/FileReader.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace durable {

int FileCalls::Open(const std::string& path, int flags, mode_t mode) {
    return ::open(path.c_str(), flags, mode);
}
ssize_t FileCalls::Write(int fd, const char* data, size_t size) { return ::write(fd, data, size); }
int FileCalls::Sync(int fd) { return ::fsync(fd); }
int FileCalls::Close(int fd) { return ::close(fd); }
int FileCalls::Rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str());
}
int FileCalls::Unlink(const std::string& path) { return ::unlink(path.c_str()); }

namespace {
std::string Reason() { return std::strerror(errno); }

bool WriteAll(FileCalls& calls, int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = calls.Write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO; // nothing written and no reason given: never loop on it
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes and flushes all of `data` to `fd`, then closes it (whatever happened); on a failure errno
// tells the first one.
bool WriteSyncClose(FileCalls& calls, int fd, const std::string& data) {
    bool ok = WriteAll(calls, fd, data) && calls.Sync(fd) == 0;
    int firstErrno = errno;
    bool closed = calls.Close(fd) == 0;
    if (!ok) errno = firstErrno;
    return ok && closed;
}

// Creates `path` exclusively for writing; a link already there makes it fail (O_EXCL never
// follows one).
int CreateExclusive(FileCalls& calls, const std::string& path) {
    return calls.Open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

std::string Folder(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool SyncFolder(FileCalls& calls, const std::string& path) {
    int fd = calls.Open(Folder(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return false;
    bool ok = calls.Sync(fd) == 0;
    int syncErrno = errno;
    calls.Close(fd);
    if (!ok) errno = syncErrno;
    return ok;
}

// The file a save replaces: `path` itself, or the file a link there leads to, so that a link
// (settings kept elsewhere by the player) stays a link. False with `error` when the link leads
// nowhere or to something other than a regular file.
bool SaveTarget(const std::string& path, std::string& target, std::string& error) {
    target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) {
        error = "cannot follow the link " + path + ": " + Reason();
        return false;
    }
    target = resolved;
    std::free(resolved);
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "cannot replace " + target + " (the link " + path + " leads there): not a regular file";
        return false;
    }
    return true;
}
} // namespace

ReadOutcome ReadRegularFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
    files::ReadProblem problem;
    if (files::ReadRegular(path, maxBytes, text, problem)) return ReadOutcome::Read;
    if (problem.why == files::ReadProblem::Why::Absent) return ReadOutcome::Absent;
    error = problem.Describe(maxBytes);
    return ReadOutcome::Unreadable;
}

bool ReplaceFile(const std::string& path, const std::string& data, std::string& error) {
    FileCalls system;
    return ReplaceFile(path, data, error, system);
}

bool ReplaceFile(const std::string& linkOrFile, const std::string& data, std::string& error,
                 FileCalls& calls) {
    std::string path;
    if (!SaveTarget(linkOrFile, path, error)) return false;
    const std::string tmp = path + ".tmp";
    int fd = -1;
    // A leftover of a killed save, or anything planted under the name, is removed (a link itself,
    // never what it points to) and the file created afresh.
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        fd = CreateExclusive(calls, tmp);
        if (fd < 0 && errno == EEXIST)
            calls.Unlink(tmp);
        else if (fd < 0)
            break;
    }
    if (fd < 0) {
        error = "cannot write " + tmp + ": " + Reason();
        return false;
    }
    if (!WriteSyncClose(calls, fd, data)) {
        error = "cannot write " + tmp + ": " + Reason();
        calls.Unlink(tmp);
        return false;
    }
    if (calls.Rename(tmp, path) != 0) {
        error = "cannot replace " + path + ": " + Reason();
        calls.Unlink(tmp);
        return false;
    }
    if (!SyncFolder(calls, path)) {
        error = "cannot flush the folder of " + path + ": " + Reason();
        return false;
    }
    return true;
}

std::string KeepCopy(const std::string& path, const std::string& data, std::string& error) {
    FileCalls system;
    return KeepCopy(path, data, error, system);
}

std::string KeepCopy(const std::string& path, const std::string& data, std::string& error, FileCalls& calls) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    for (int n = 1; n <= 1000; ++n) {
        std::string name = path + ".damaged-" + stamp + "-" + std::to_string(n);
        int fd = CreateExclusive(calls, name);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) break;
        if (WriteSyncClose(calls, fd, data)) return name;
        int writeErrno = errno;
        calls.Unlink(name);
        errno = writeErrno;
        break;
    }
    error = Reason();
    return {};
}

} // namespace durable
