/*
 * Loads a whole regular file into a string under a size cap and words the reason when that fails.
 * One ReadRegular does the work and fills a ReadProblem; the other calls it and turns the problem
 * into a message through Describe. The path is opened first, then the descriptor is checked with
 * fstat and read to its end, and it is closed on every way out.
 */
#include "platform/FileReader.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif

namespace files {

std::string ReadProblem::Describe(size_t maxBytes) const {
    switch (why) {
    case Why::None:
        return {};
    case Why::NotRegular:
        return "not a regular file";
    case Why::TooLarge:
        return "larger than " + std::to_string(maxBytes) + " bytes";
    // Both carry an errno, so the system's own wording is used after the switch.
    case Why::Absent:
    case Why::Failed:
        break;
    }
    return std::strerror(errorNumber);
}

bool ReadRegular(const std::string& path, size_t maxBytes, std::string& text, ReadProblem& problem) {
    text.clear();
    problem = {};
    auto fail = [&problem](ReadProblem::Why why, int fd) {
        problem.why = why;
        // errno is saved before close, which may overwrite it.
        if (why == ReadProblem::Why::Absent || why == ReadProblem::Why::Failed) problem.errorNumber = errno;
        if (fd >= 0) ::close(fd);
        return false;
    };
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. The file is then
    // looked at through what was opened, so nothing can be swapped in between.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(errno == ENOENT ? ReadProblem::Why::Absent : ReadProblem::Why::Failed, -1);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(ReadProblem::Why::Failed, fd);
    if (!S_ISREG(st.st_mode)) return fail(ReadProblem::Why::NotRegular, fd);
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        problem.size = static_cast<unsigned long long>(st.st_size);
        return fail(ReadProblem::Why::TooLarge, fd);
    }
    text.reserve(static_cast<size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before it got any bytes; try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(ReadProblem::Why::Failed, fd);
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
        // Checked after each append, so text can pass the cap by at most one buffer before it is
        // dropped; a file of exactly maxBytes is accepted.
        if (text.size() > maxBytes) { // it grew while being read
            problem.size = text.size();
            text.clear();
            return fail(ReadProblem::Why::TooLarge, fd);
        }
    }
    ::close(fd);
    return true;
}

bool ReadRegular(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
    ReadProblem problem;
    if (ReadRegular(path, maxBytes, text, problem)) return true;
    error = problem.Describe(maxBytes);
    return false;
}

} // namespace files
