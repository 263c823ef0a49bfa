// Whole runs of the game in a window (under the X display in DISPLAY, e.g. Xvfb): the start-up
// phases side by side with a peer game, run alternately; the peak memory of a tour of every
// screen at 1280x720; the busy level's frame costs in the window. The game reports its own phases
// with --timings; the first presented frame of both games is noted by a preloaded shim.
#include "app/Timings.h"
#include "bench/ScriptReplay.h"
#include "platform/headless/TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;
const char* kPeer = "/usr/games/burgerspace";

long long NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

struct Child {
    bool ran = false;
    int status = -1;
    long peakKiB = 0;
    long long startNs = 0, firstPresentNs = 0;
    std::string log; // standard error
};

// Runs a program to its end (or ends it after `limit` seconds), with extra environment values.
// With `until`, the program is asked to close (SIGTERM, as a window manager would) as soon as its
// standard error holds that text.
Child Run(const std::vector<std::string>& argv, const std::vector<std::string>& env, double limit, bool probe,
          const char* until = nullptr) {
    Child c;
    std::string logPath = "/tmp/shortorder_bench_" + std::to_string(getpid()) + ".log";
    std::string probePath = logPath + ".present";
    std::remove(probePath.c_str());
    c.startNs = NowNs();
    pid_t pid = fork();
    if (pid < 0) return c;
    if (pid == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(devnull, 1);
        dup2(log, 2);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        if (probe) {
            setenv("LD_PRELOAD", SHORTORDER_PRESENT_PROBE, 1);
            setenv("PRESENT_PROBE_OUT", probePath.c_str(), 1);
        }
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    rusage usage{};
    auto deadline = Clock::now() + std::chrono::duration<double>(limit);
    bool signalled = false;
    // The child's own peak: its high-water mark, read while it runs (the resource usage of a
    // forked child also counts the parent's memory it started with).
    std::string status = "/proc/" + std::to_string(pid) + "/status";
    std::string exe = "/proc/" + std::to_string(pid) + "/exe";
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    bool started = false; // until the child has exec'd, its memory is a copy of this process's
    for (;;) {
        if (!started) started = std::filesystem::read_symlink(exe, ec) != self && !ec;
        if (started) {
            std::ifstream in(status);
            for (std::string line; std::getline(in, line);)
                if (line.rfind("VmHWM:", 0) == 0)
                    c.peakKiB = std::max(c.peakKiB, std::atol(line.c_str() + 6));
        }
        pid_t done = wait4(pid, &c.status, WNOHANG, &usage);
        if (done == pid) break;
        if (until && !signalled) {
            std::ifstream log(logPath);
            std::stringstream text;
            text << log.rdbuf();
            if (text.str().find(until) != std::string::npos) {
                kill(pid, SIGTERM);
                signalled = true;
                deadline = Clock::now() + std::chrono::seconds(5);
            }
        }
        if (!signalled && Clock::now() > deadline) {
            kill(pid, SIGTERM);
            signalled = true;
            deadline = Clock::now() + std::chrono::seconds(3);
        } else if (signalled && Clock::now() > deadline) {
            kill(pid, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    c.ran = true;
    std::ifstream log(logPath);
    std::stringstream text;
    text << log.rdbuf();
    c.log = text.str();
    std::ifstream present(probePath);
    present >> c.firstPresentNs;
    std::remove(logPath.c_str());
    std::remove(probePath.c_str());
    return c;
}

// The game's own --timings lines: phase -> ms since exec (from main's start on the steady clock).
std::map<std::string, double> Phases(const Child& c) {
    std::map<std::string, double> out;
    std::istringstream in(c.log);
    long long mainNs = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("timings: ", 0) != 0) continue;
        std::string rest = line.substr(9);
        size_t at = rest.find(" ns of the steady clock");
        if (rest.rfind("main ", 0) == 0 && at != std::string::npos) {
            size_t b = rest.rfind(' ', at - 1);
            mainNs = std::atoll(rest.c_str() + b + 1);
            out["main"] = static_cast<double>(mainNs - c.startNs) / 1e6;
            out["main as the game dates it"] = std::atof(rest.c_str() + 5);
            continue;
        }
        size_t plus = rest.find("(main + ");
        size_t ms = rest.rfind(" ms (main");
        if (plus != std::string::npos && ms != std::string::npos) {
            std::string name = rest.substr(0, rest.rfind(' ', ms - 1));
            out[name] = static_cast<double>(mainNs - c.startNs) / 1e6 + std::atof(rest.c_str() + plus + 8);
            continue;
        }
        // "frame logic median 48.5 us, ..." and "peak resident memory 213.2 MB"
        if (rest.rfind("peak resident memory ", 0) == 0) out["peak MB"] = std::atof(rest.c_str() + 21);
        size_t med = rest.find(" median ");
        if (med != std::string::npos) out[rest.substr(0, med)] = std::atof(rest.c_str() + med + 8);
    }
    return out;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool HaveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY")) return true;
    state.SkipWithError("needs an X display (bench/run.sh starts Xvfb)");
    return false;
}

std::vector<std::string> GameArgs(const std::string& script) {
    return {SHORTORDER_GAME, "--script", bench::ScriptPath(script), "--seed", "7", "--screen",
            "1280x720",      "--timings"};
}
const std::vector<std::string> kQuiet = {"SDL_AUDIODRIVER=dummy"};

// Start-up, the game and the peer alternately: exec -> window -> first frame -> interactive.
void BM_StartUp(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    bool peer = access(kPeer, X_OK) == 0;
    std::vector<double> window, first, firstSelf, firstComplete, interactive, peerFirst, ownDating;
    TempDir saves;
    for (auto _ : state) {
        // The game as a player starts it (its own main loop), closed once the restaurants can be chosen.
        Child c = Run({SHORTORDER_GAME, "--save-dir", saves.path(), "--screen", "1280x720", "--timings"},
                      kQuiet, 30, true, "timings: interactive");
        auto p = Phases(c);
        if (!c.ran || c.firstPresentNs == 0)
            return state.SkipWithError(("the game did not start: " + c.log).c_str());
        double f = static_cast<double>(c.firstPresentNs - c.startNs) / 1e6;
        first.push_back(f);
        window.push_back(p["window"]);
        firstSelf.push_back(p["first frame"]);
        firstComplete.push_back(p["first complete frame"]);
        // How far the game's own dating of its start (--timings) is from the fork's.
        ownDating.push_back(p["main as the game dates it"] - p["main"]);
        interactive.push_back(p["interactive"]);
        state.SetIterationTime(f / 1000);
        if (peer) {
            std::vector<std::string> env = kQuiet;
            env.push_back("PRESENT_PROBE_EXIT=1");
            Child q = Run({kPeer}, env, 10, true);
            if (q.firstPresentNs > 0)
                peerFirst.push_back(static_cast<double>(q.firstPresentNs - q.startNs) / 1e6);
        }
    }
    state.counters["window_ms"] = Median(window);
    state.counters["first_frame_ms"] = Median(first);
    state.counters["first_frame_own_log_ms"] = Median(firstSelf);
    state.counters["first_complete_frame_ms"] = Median(firstComplete);
    state.counters["own_start_dating_error_ms"] = Median(ownDating);
    state.counters["interactive_ms"] = Median(interactive);
    if (!peerFirst.empty()) {
        state.counters["peer_first_frame_ms"] = Median(peerFirst);
        state.counters["vs_peer"] = Median(first) / Median(peerFirst);
    }
}
BENCHMARK(BM_StartUp)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

// Peak resident memory: the tour of every screen in the window, the peer showing its title for a
// few seconds, and an empty SDL window of the same size (what the graphics stack alone costs).
void BM_PeakMemory(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    double game = 0, peer = 0, empty = 0;
    for (auto _ : state) {
        Child c = Run(GameArgs("tour.txt"), kQuiet, 300, false);
        if (!c.ran || !WIFEXITED(c.status) || WEXITSTATUS(c.status) != 0)
            return state.SkipWithError(("the tour failed: " + c.log).c_str());
        game = Phases(c)["peak MB"]; // the game's own high-water mark
        Child e = Run({SHORTORDER_EMPTY_WINDOW, "2"}, kQuiet, 20, false);
        empty = static_cast<double>(e.peakKiB) / 1024;
        if (access(kPeer, X_OK) == 0)
            peer = static_cast<double>(Run({kPeer}, kQuiet, 4, false).peakKiB) / 1024;
        state.SetIterationTime(1);
    }
    state.counters["tour_peak_MB"] = game;
    state.counters["empty_window_peak_MB"] = empty;
    if (peer > 0) state.counters["peer_peak_MB"] = peer;
}
BENCHMARK(BM_PeakMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The busy level played in the window with the software renderer: the frame's logic, drawing and
// present, as the game measures them itself.
void BM_WindowBusyLevel(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    std::map<std::string, double> p;
    for (auto _ : state) {
        std::vector<std::string> env = kQuiet;
        env.push_back("SDL_RENDER_DRIVER=software");
        Child c = Run(GameArgs("busy_donut30.txt"), env, 300, false);
        if (!c.ran || !WIFEXITED(c.status) || WEXITSTATUS(c.status) != 0)
            return state.SkipWithError(("the busy level failed: " + c.log).c_str());
        p = Phases(c);
        state.SetIterationTime(p["frame logic"] / 1e6);
    }
    state.counters["logic_median_us"] = p["frame logic"];
    state.counters["draw_median_us"] = p["frame draw"];
    state.counters["present_median_us"] = p["frame present"];
}
BENCHMARK(BM_WindowBusyLevel)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace

namespace {
// The C heap allocations of every library on the game's main thread, per frame of the busy level
// after its first 30 s of play, counted by the preloaded counter (bench/probe/malloc_counter.cpp):
// played in the window with the software renderer (window:1), or by the headless runner (window:0).
// The runner's own commands between frames (its taps included) are not a frame's.
void BM_ProcessAllocations(benchmark::State& state) {
    const bool window = state.range(0) != 0;
    if (window && !HaveDisplay(state)) return;
    constexpr double kSkipSeconds = 4.2 + 30; // the menus before the level, and its first 30 s
    const std::string out = "/tmp/shortorder_bench_" + std::to_string(getpid()) + ".allocations";
    std::map<std::string, double> figures;
    for (auto _ : state) {
        std::vector<std::string> env = kQuiet;
        env.push_back("SDL_RENDER_DRIVER=software");
        env.push_back(std::string("LD_PRELOAD=") + SHORTORDER_MALLOC_COUNTER);
        env.push_back("SHORTORDER_MALLOC_SKIP_FRAMES=" + std::to_string(static_cast<int>(kSkipSeconds * 60)));
        env.push_back("SHORTORDER_MALLOC_COUNT_OUT=" + out);
        std::vector<std::string> args = {SHORTORDER_GAME, "--script", bench::ScriptPath("busy_donut30.txt"),
                                         "--seed",        "7",        "--screen",
                                         "1280x720"};
        if (!window) args.insert(args.begin() + 1, "--headless");
        std::remove(out.c_str());
        Child c = Run(args, env, 300, false);
        if (!c.ran || !WIFEXITED(c.status) || WEXITSTATUS(c.status) != 0)
            return state.SkipWithError(("the busy level failed: " + c.log).c_str());
        // "malloc counter: frames N (after S), allocations A, per frame P, frames with none Z,
        // most in a frame M, ..."
        std::ifstream in(out);
        std::string line;
        std::getline(in, line);
        std::remove(out.c_str());
        auto after = [&line](const std::string& label) {
            size_t at = line.find(label);
            return at == std::string::npos ? -1.0 : std::atof(line.c_str() + at + label.size());
        };
        figures = {{"frames", after("frames ")},
                   {"allocs_per_frame", after("per frame ")},
                   {"frames_with_none", after("frames with none ")},
                   {"most_in_a_frame", after("most in a frame ")}};
        if (figures["frames"] <= 0) return state.SkipWithError(("no frames counted: " + line).c_str());
        state.SetIterationTime(1);
    }
    state.counters["frames"] = figures["frames"];
    state.counters["allocs_per_frame"] = figures["allocs_per_frame"];
    state.counters["frames_with_none_pct"] = 100 * figures["frames_with_none"] / figures["frames"];
    state.counters["most_in_a_frame"] = figures["most_in_a_frame"];
}
BENCHMARK(BM_ProcessAllocations)
    ->ArgName("window")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace
