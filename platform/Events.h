// The record of what the game did outward (sounds, music, log lines, reloads, links, quit, ad
// requests), one line each. The runner prints and checks it; the window build only logs to stderr.
#pragma once

#include <string>
#include <vector>

class EventLog {
public:
    void Record(std::string line);
    const std::vector<std::string>& lines() const { return lines_; }
    void Clear() { lines_.clear(); }
    bool echoToStderr = false; // the window build prints the log lines
    // False where nobody reads the lines (the window's own loop): only the log lines are made,
    // to be echoed, and the rest are neither built nor kept.
    bool recording = true;

private:
    std::vector<std::string> lines_;
};

// The log with information and error lines.
namespace Log {
void Info(const std::string& text);
void Error(const std::string& text);
} // namespace Log
