// One reader for the files the game reads from outside: its content, pictures, fonts, sounds,
// scripts and stored settings. Regular files only, opened without blocking (a FIFO or a device in
// a file's place is never waited on, nor read), and never more than a cap for its kind of file.
#pragma once

#include <cstddef>
#include <string>

namespace files {

// The caps, each many times what the game ships and far below what would hurt (the content's
// scene files are capped by their JSON reader, the stored settings by their own format).
constexpr size_t kMaxPictureBytes = 4u << 20; // the shipped pictures: at most 120 KB
constexpr size_t kMaxFontBytes = 16u << 20;   // the shipped fonts: 760 KB
constexpr size_t kMaxSoundBytes = 1u << 20;   // the shipped sound descriptions: at most 2 KB
constexpr size_t kMaxScriptBytes = 64u << 20; // a runner script (80,000 lines are 2 MB)

// Why a file was not read.
struct ReadProblem {
    enum class Why { None, Absent, NotRegular, TooLarge, Failed };
    Why why = Why::None;
    unsigned long long size = 0; // TooLarge: the size it had (or had grown to)
    int errorNumber = 0;         // Absent, Failed: the system's error

    // "No such file or directory", "not a regular file", "larger than 4194304 bytes".
    std::string Describe(size_t maxBytes) const;
};

// Reads the whole regular file at `path`, of at most maxBytes; false, with the problem, otherwise.
bool ReadRegular(const std::string& path, size_t maxBytes, std::string& text, ReadProblem& problem);
// The same with the problem as a message.
bool ReadRegular(const std::string& path, size_t maxBytes, std::string& text, std::string& error);

} // namespace files
