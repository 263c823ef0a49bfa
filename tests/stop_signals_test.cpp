// The signals that ask the game to end, sent to the game itself as a terminal, Ctrl+C or a
// supervisor would send them: the run stops at once, every save it asked for is on disk, and the
// process ends by the signal it was sent.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#if defined(SHORTORDER_GAME) && !defined(__EMSCRIPTEN__)
#include <csignal>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kSaves = 20000;

// The game started with `args`, its output going to `outFile`; with `window`, in a window on the
// dummy video driver.
pid_t Start(const std::vector<std::string>& args, const std::string& outFile, bool window) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 1);
    dup2(out, 2);
    for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) signal(s, SIG_DFL); // as a terminal's job has them
    if (window) setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> argv{const_cast<char*>(SHORTORDER_GAME)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(SHORTORDER_GAME, argv.data());
    _exit(127);
}

// Waits for the child up to `seconds`; false (and the child killed) when it did not end.
bool Ended(pid_t pid, double seconds, int& status) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

// Waits until the child catches `signal` (its handlers are installed: it has started), up to 20 s.
bool Catches(pid_t pid, int signal) {
    for (int i = 0; i < 4000; ++i) {
        std::string status = ReadFile("/proc/" + std::to_string(pid) + "/status");
        size_t at = status.find("SigCgt:");
        if (at != std::string::npos && (std::stoull(status.substr(at + 7), nullptr, 16) >> (signal - 1)) & 1)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Waits until `path` exists (the first save is on disk), up to 20 s.
bool Appears(const std::string& path) {
    for (int i = 0; i < 4000; ++i) {
        if (access(path.c_str(), F_OK) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

int StoredDiamonds(const std::string& saveDir) {
    std::smatch m;
    std::string text = ReadFile(saveDir + "/settings.json");
    static const std::regex diamonds("\"Diamonds\"\\s*:\\s*(-?[0-9]+)");
    return std::regex_search(text, m, diamonds) ? std::stoi(m[1]) : -1;
}

// A script that saves kSaves times in a burst (each a diamond more), then waits for ever.
std::string WriteSavingScript(const TempDir& dir) {
    std::string script;
    for (int i = 0; i < kSaves; ++i) script += "call UIManager.SetDiamonds 1\n";
    for (int i = 0; i < 100; ++i) script += "wait 100000\n";
    std::string path = dir.path() + "/saves.txt";
    WriteFile(path, script);
    return path;
}

} // namespace

TEST(StopSignals, AScriptStopsAndEverySaveItAskedForIsOnDisk) {
    TempDir dir;
    const std::string script = WriteSavingScript(dir);
    struct Case {
        int signal;
        bool window;
        int delayMs; // after the first save is on disk: in the burst of saves, or in the wait after
    };
    std::vector<Case> cases;
    for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
        for (int delayMs : {0, 20, 500}) cases.push_back({signal, false, delayMs});
    cases.push_back({SIGTERM, true, 20}); // a scripted run in the window
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("signal " + std::to_string(c.signal) + (c.window ? " in the window" : " headless") +
                     " after " + std::to_string(c.delayMs) + " ms");
        const std::string saveDir = dir.path() + "/save" + std::to_string(n);
        const std::string outFile = dir.path() + "/out" + std::to_string(n++);
        std::vector<std::string> args{"--script", script, "--save-dir", saveDir};
        if (!c.window) args.insert(args.begin(), "--headless");
        pid_t pid = Start(args, outFile, c.window);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(Appears(saveDir + "/settings.json")) << ReadFile(outFile);
        std::this_thread::sleep_for(std::chrono::milliseconds(c.delayMs));
        kill(pid, c.signal);
        int status = 0;
        ASSERT_TRUE(Ended(pid, 10, status)) << "the game went on after the signal";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "status " << status;
        // The line it stopped at: a save not made (its number is the saves made, plus one) or
        // the wait after them all.
        std::smatch m;
        std::string out = ReadFile(outFile);
        ASSERT_TRUE(std::regex_search(out, m, std::regex("error ([0-9]+): stopped by SIG[A-Z]+\n"))) << out;
        const int made = std::min(std::stoi(m[1]) - 1, kSaves);
        EXPECT_EQ(StoredDiamonds(saveDir), made) << out;
    }
}

TEST(StopSignals, TheWindowClosedByAClosedTerminalStoresItsPlace) {
    TempDir dir;
    const std::string saveDir = dir.path() + "/save", outFile = dir.path() + "/out";
    pid_t pid = Start({"--save-dir", saveDir}, outFile, true);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(Catches(pid, SIGHUP)) << "the game never caught SIGHUP";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGHUP);
    int status = 0;
    ASSERT_TRUE(Ended(pid, 10, status)) << "the window stayed open after the signal";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << "status " << status;
    std::string stored = ReadFile(saveDir + "/settings.json");
    EXPECT_NE(stored.find("\"WindowWidth\""), std::string::npos) << stored << ReadFile(outFile);
}

#else
TEST(StopSignals, AScriptStopsAndEverySaveItAskedForIsOnDisk) {
    GTEST_SKIP() << "the browser build has no signals and no game process to send them to";
}
#endif
