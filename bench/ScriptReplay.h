// Replays a runner script in the benchmark: every command but `wait` goes to the game's runner as
// it would from a file; the frames of a `wait` are stepped here, one at a time, so that a benchmark
// can time each frame on its own and look at the game between frames.
#pragma once

#include "app/GameApp.h"
#include "app/Runner.h"
#include "platform/headless/TempDir.h"

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

// The repository's folder of benchmark scripts.
std::string ScriptPath(const std::string& name);

class ScriptReplay {
public:
    // Reads the script; false with a message when it cannot be read.
    bool Load(const std::string& path, std::string& error);

    // Starts a fresh game (seed 7, a screen of w x h, its own empty save folder) at the first line.
    bool Restart(float w, float h, std::string& error);

    // Runs commands up to the next frame and steps that frame with `step` (which must call
    // engine.Step(dt)); false at the end of the script or when a command fails (then `error` says
    // why). `tapped` is set when taps ran since the previous frame.
    bool NextFrame(const std::function<void(Engine& engine, float dt)>& step, bool& tapped,
                   std::string& error);

    GameApp& app() { return *app_; }
    // Allocations made by the runner's own commands (set, call, expect): a window has none.
    uint64_t commandAllocations() const { return commandAllocations_; }
    bool inPlay() const; // the game shows a level in play

private:
    bool RunCommand(const std::string& line, std::string& error);
    // The script's lines, and each line's tokens, read once: a replayed frame parses nothing.
    std::vector<std::string> lines_;
    std::vector<std::vector<std::string>> tokens_;
    size_t next_ = 0;
    long framesLeft_ = 0; // of the current wait
    uint64_t commandAllocations_ = 0;
    float dt_ = 1.0f / 60.0f;
    std::unique_ptr<TempDir> saveDir_;
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<std::ostringstream> out_;
    std::unique_ptr<ScriptRunner> taps_; // delivers the taps as the runner does, without its parsing
};

} // namespace bench
