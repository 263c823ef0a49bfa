/*
 * Plays a tokenised script against a headless game one frame at a time. Load fills the script,
 * Restart builds a new game and rewinds, and each NextFrame runs commands until a wait leaves
 * frames to step, then steps one through the caller's function. Taps go straight to a long-lived
 * runner, while other commands get a temporary runner whose allocations are added up separately.
 * Restart must succeed before NextFrame is called.
 */
#include "bench/ScriptReplay.h"

#include "bench/AllocationCounter.h"

#include "app/GameHooks.h"
#include "app/Runner.h"
#include "screens/UIManager.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bench {

std::string ScriptPath(const std::string& name) {
    return std::string(SHORTORDER_BENCH_DIR) + "/scripts/" + name;
}

bool ScriptReplay::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) return error = "cannot read " + path, false;
    lines_.clear();
    tokens_.clear();
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> tokens;
        if (!TokenizeScriptLine(line, tokens, error)) return error = path + ": " + error, false;
        // Both lists grow together, so one index finds a line's text and its tokens.
        lines_.push_back(line);
        tokens_.push_back(std::move(tokens));
    }
    return true;
}

bool ScriptReplay::Restart(float w, float h, std::string& error) {
    // The runner was built on the app, and the app was given the old save folder, so they are
    // destroyed in that order before the folder is replaced.
    taps_.reset();
    app_.reset();
    saveDir_ = std::make_unique<TempDir>();
    GameOptions options;
    options.contentDir = SHORTORDER_CONTENT_DIR;
    options.saveDir = saveDir_->path();
    options.seeded = true;
    options.seed = 7;
    options.screenWidth = w;
    options.screenHeight = h;
    options.recordEvents = false; // as in the window, nobody reads the event lines
    app_ = std::make_unique<GameApp>(options);
    next_ = 0;
    framesLeft_ = 0;
    dt_ = 1.0f / 60.0f;
    if (!app_->Start(error)) return false;
    out_ = std::make_unique<std::ostringstream>();
    taps_ = std::make_unique<ScriptRunner>(*app_, *out_);
    InstallGameHooks(*taps_, *app_);
    return true;
}

bool ScriptReplay::RunCommand(const std::string& line, std::string& error) {
    const uint64_t before = Allocations();
    // Its destructor adds the difference on both return paths. Declared before the streams and the
    // runner, it is destroyed after them, so their clean-up is counted too.
    struct Count {
        uint64_t before;
        uint64_t& total;
        ~Count() { total += Allocations() - before; }
    } count{before, commandAllocations_};
    std::istringstream one(line);
    std::ostringstream out;
    ScriptRunner runner(*app_, out);
    InstallGameHooks(runner, *app_);
    runner.afterFrame = [this] { app_->engine().events.Clear(); };
    int code = runner.Run(one);
    if (code != 0) {
        error = out.str();
        return false;
    }
    return true;
}

bool ScriptReplay::NextFrame(const std::function<void(Engine&, float)>& step, bool& tapped,
                             std::string& error) {
    tapped = false;
    while (framesLeft_ == 0) {
        // The end of the script leaves `error` untouched; callers tell it from a failed command by
        // `error` being empty, so they must pass it in empty.
        if (next_ >= lines_.size()) return false;
        const std::string& line = lines_[next_];
        const std::vector<std::string>& tokens = tokens_[next_++];
        if (tokens.empty()) continue;
        if (tokens[0] == "wait" && tokens.size() == 2) {
            // Rounds up to whole frames: at 1/60 s, a wait of 0.51 is 30.6 and gives 31. The 1e-6
            // keeps a quotient just above a whole number from adding a frame. A wait of 0 gives no
            // frames and the loop reads on.
            framesLeft_ = static_cast<long>(std::ceil(std::strtod(tokens[1].c_str(), nullptr) / dt_ - 1e-6));
            continue;
        }
        // Sets the step for later waits here, then still falls through to RunCommand, so the
        // runner gets the line as well.
        if (tokens[0] == "dt" && tokens.size() == 2)
            dt_ = static_cast<float>(std::strtod(tokens[1].c_str(), nullptr));
        if (tokens[0] == "screenshot") continue;
        bool ok = tokens.size() == 2 && tokens[0] == "tap" ? taps_->tapClickId(tokens[1], error)
                  : tokens.size() == 2 && tokens[0] == "tap-restaurant"
                      ? taps_->tapRestaurant(tokens[1], error)
                      : RunCommand(line, error);
        if (!ok) return false;
        tapped = tapped || tokens[0] == "tap" || tokens[0] == "tap-restaurant";
    }
    --framesLeft_;
    step(app_->engine(), dt_);
    app_->engine().events.Clear(); // as the window's loop does after each step
    return true;
}

bool ScriptReplay::inPlay() const {
    // Without a UI manager the answer is false, so callers can ask before any menu exists.
    UIManager* ui = UIManager::Instance();
    return ui && ui->m_SelectedMenu == EnumMenus::GamePlay;
}

} // namespace bench
