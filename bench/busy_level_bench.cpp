// The busy donut level (level 30, every upgrade, bench/scripts/busy_donut30.txt) replayed frame by
// frame: its frame logic warm and with the caches cold as between two frames of a window, its heap
// allocations per frame, and its drawing at 1280x720 with the software renderer.
#include "bench/AllocationCounter.h"
#include "bench/ScriptReplay.h"
#include "platform/sdl/SdlPlatform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
// Frames are timed in the processor time of this thread, so that a busy machine that takes the
// processor away between two instructions does not count against the frame.
struct Clock {
    static double now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
};
constexpr float kWidth = 1280, kHeight = 720;
// The first round of the busy level (its first eight seconds in play) warms up: pools and lists
// grow to what the level needs at once, pictures are copied for the first time. Allocations are
// counted per frame after it; those of the warm-up are counted on their own.
constexpr double kWarmUpSeconds = 8;

// Starts the replay again and runs it (untimed) to the first frame in play.
bool StartReplay(bench::ScriptReplay& replay, benchmark::State& state,
                 const std::function<void(Engine&, float)>& untimed) {
    std::string error;
    if (!replay.Restart(kWidth, kHeight, error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    bool tapped = false;
    while (!replay.inPlay())
        if (!replay.NextFrame(untimed, tapped, error)) {
            state.SkipWithError(("the busy level never starts: " + error).c_str());
            return false;
        }
    return true;
}

// Evicts the processor's caches, as drawing and presenting a frame in a window does.
void ColdenCaches() {
    static std::vector<unsigned char> junk(64u << 20);
    for (size_t i = 0; i < junk.size(); i += 64) junk[i] = static_cast<unsigned char>(junk[i] + 1);
    benchmark::ClobberMemory();
}

void BM_BusyLevelLogic(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    bench::ScriptReplay replay;
    std::string error;
    if (!replay.Load(bench::ScriptPath("busy_donut30.txt"), error)) return state.SkipWithError(error.c_str());
    auto plain = [](Engine& e, float dt) { e.Step(dt); };
    if (!StartReplay(replay, state, plain)) return;

    double seconds = 0, gameSeconds = 0, playSeconds = 0;
    uint64_t steadyFrames = 0, steadyAllocations = 0, tapFrames = 0, tapAllocations = 0;
    uint64_t warmUps = 1, warmUpAllocations = 0;
    uint64_t before = 0;
    double took = 0;
    float stepped = 0;
    // Made once: a lambda of this size is copied into the heap each time it becomes a function.
    const std::function<void(Engine&, float)> timed = [&](Engine& e, float dt) {
        if (cold) ColdenCaches();
        before = bench::Allocations();
        auto t0 = Clock::now();
        e.Step(dt);
        took = Clock::now() - t0;
        stepped = dt;
    };
    for (auto _ : state) {
        took = 0;
        stepped = 0;
        bool tapped = false;
        uint64_t commandsStart = bench::Allocations();
        uint64_t runnerCommands = replay.commandAllocations();
        auto next = [&] {
            bench::TracedSpan traced(playSeconds >= kWarmUpSeconds);
            return replay.NextFrame(timed, tapped, error);
        };
        while (!next()) {
            if (!error.empty()) return state.SkipWithError(error.c_str());
            if (!StartReplay(replay, state, plain)) return;
            commandsStart = bench::Allocations();
            runnerCommands = replay.commandAllocations();
            playSeconds = 0;
            ++warmUps;
        }
        uint64_t after = bench::Allocations();
        // A tapped frame counts from before its taps; the runner's own commands (set, call,
        // expect), which a window does not have, are not counted.
        uint64_t withTaps = after - commandsStart - (replay.commandAllocations() - runnerCommands);
        bool warmingUp = playSeconds < kWarmUpSeconds;
        playSeconds += stepped;
        if (warmingUp) {
            warmUpAllocations += withTaps;
        } else if (tapped) {
            ++tapFrames;
            tapAllocations += withTaps;
        } else {
            ++steadyFrames;
            steadyAllocations += after - before;
        }
        state.SetIterationTime(took);
        seconds += took;
        gameSeconds += stepped;
    }
    state.counters["allocs_per_frame"] =
        steadyFrames ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0;
    state.counters["allocs_per_tap_frame"] =
        tapFrames ? static_cast<double>(tapAllocations) / static_cast<double>(tapFrames) : 0;
    state.counters["warm_up_allocs"] = static_cast<double>(warmUpAllocations) / static_cast<double>(warmUps);
    state.counters["x_real_time"] = seconds > 0 ? gameSeconds / seconds : 0;
}
BENCHMARK(BM_BusyLevelLogic)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BusyLevelDraw(benchmark::State& state) {
    // whole:0 draws as the game does (only what changed since the frame before); whole:1 draws
    // every frame whole, as after a change of screen.
    const bool whole = state.range(0) != 0;
    bench::ScriptReplay replay;
    std::string error;
    if (!replay.Load(bench::ScriptPath("busy_donut30.txt"), error)) return state.SkipWithError(error.c_str());
    auto canvas = sdl::OffscreenCanvas::Create(static_cast<int>(kWidth), static_cast<int>(kHeight),
                                               SHORTORDER_CONTENT_DIR, error);
    if (!canvas) return state.SkipWithError(error.c_str());
    auto drawn = [&canvas](Engine& e, float dt) {
        e.Step(dt);
        canvas->Draw(e);
    };
    if (!StartReplay(replay, state, drawn)) return;
    bool tapped = false;
    for (int i = 0; i < 120; ++i) replay.NextFrame(drawn, tapped, error); // the level's pictures are in

    // DRAW_PAUSE_US=N pauses N microseconds after each drawn frame (outside its time), as a window
    // waits for the next frame, so that each frame starts with cold caches.
    const char* pause = std::getenv("DRAW_PAUSE_US");
    const useconds_t pauseUs = pause ? static_cast<useconds_t>(std::atoi(pause)) : 0;
    uint64_t frames = 0, allocations = 0;
    // Each frame's time as well, for the median: the mean also carries the frames that rasterise
    // pictures anew after each replay restarts the level.
    std::vector<double> times;
    times.reserve(1 << 16);
    for (auto _ : state) {
        double took = 0;
        auto timed = [&](Engine& e, float dt) {
            e.Step(dt);
            uint64_t before = bench::Allocations();
            bench::TracedSpan traced;
            if (whole) canvas->DrawWholeNextFrame();
            auto t0 = Clock::now();
            canvas->Draw(e);
            took = Clock::now() - t0;
            if (pauseUs) usleep(pauseUs);
            allocations += bench::Allocations() - before;
        };
        while (!replay.NextFrame(timed, tapped, error)) {
            if (!error.empty()) return state.SkipWithError(error.c_str());
            if (!StartReplay(replay, state, drawn)) return;
        }
        ++frames;
        if (times.size() < times.capacity()) times.push_back(took);
        state.SetIterationTime(took);
    }
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        state.counters["median_ms"] = times[times.size() / 2] * 1e3;
        state.counters["p90_ms"] = times[times.size() * 9 / 10] * 1e3;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["texture_MB"] = static_cast<double>(canvas->cachedBytes()) / (1 << 20);
    state.counters["rasterisations"] = static_cast<double>(canvas->rasterisations());
}
// The whole busy level drawn as the game draws it, counting what is rasterised: after its first
// 10 s in play the cache should hold everything the kitchen shows, so nothing is rasterised again
// at a size it had (`repeated_after_10s`); what is rasterised then is a picture's first sighting
// (a customer's mood shown for the first time). Also the most texture bytes the cache held.
void BM_BusyLevelRasterisations(benchmark::State& state) {
    bench::ScriptReplay replay;
    std::string error;
    if (!replay.Load(bench::ScriptPath("busy_donut30.txt"), error)) return state.SkipWithError(error.c_str());
    double pictures = 0, repeated = 0, early = 0, texts = 0, peakMB = 0;
    for (auto _ : state) {
        auto canvas = sdl::OffscreenCanvas::Create(static_cast<int>(kWidth), static_cast<int>(kHeight),
                                                   SHORTORDER_CONTENT_DIR, error);
        if (!canvas) return state.SkipWithError(error.c_str());
        if (!replay.Restart(kWidth, kHeight, error)) return state.SkipWithError(error.c_str());
        std::map<std::pair<std::string, int>, int> seen; // rasterisations by picture and width
        double playSeconds = 0;
        uint64_t picturesNow = 0, picturesAt10 = 0, allAt10 = 0;
        bool late = false;
        canvas->OnRasterise([&](const std::string& picture, int w, int) {
            ++picturesNow;
            int& times = seen[{picture, w}];
            if (late && times > 0) ++repeated;
            ++times;
        });
        auto drawn = [&](Engine& e, float dt) {
            e.Step(dt);
            canvas->Draw(e);
            peakMB = std::max(peakMB, static_cast<double>(canvas->cachedBytes()) / (1 << 20));
            if (replay.inPlay()) playSeconds += dt;
            if (!late && playSeconds >= 10) {
                late = true;
                picturesAt10 = picturesNow;
                allAt10 = canvas->rasterisations();
            }
        };
        bool tapped = false;
        while (replay.NextFrame(drawn, tapped, error)) {
        }
        if (!error.empty()) return state.SkipWithError(error.c_str());
        if (!late) return state.SkipWithError("the busy level ended within its first 10 s");
        early += static_cast<double>(allAt10);
        pictures += static_cast<double>(picturesNow - picturesAt10);
        texts += static_cast<double>(canvas->rasterisations() - allAt10 - (picturesNow - picturesAt10));
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["first_10s"] = early / runs;
    state.counters["pictures_after_10s"] = pictures / runs;
    state.counters["repeated_after_10s"] = repeated / runs;
    state.counters["texts_after_10s"] = texts / runs;
    state.counters["texture_MB_peak"] = peakMB;
}
BENCHMARK(BM_BusyLevelRasterisations)->Unit(benchmark::kSecond)->Iterations(1);

// A fixed count, so that every run draws the same frames of the script (a count picked by time
// covered different parts of the level from run to run).
BENCHMARK(BM_BusyLevelDraw)
    ->ArgName("whole")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1000);
} // namespace
