// The headless runner: drives the real game from a script of commands (time, taps, calls,
// reads and checks of state, events, restarts, the advertising service), prints the results and
// closes with "N passed, N failed". Exit code 0 when all passed, 1 after a failed check, 2 after
// an error (a command that cannot run ends the script).
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

class GameApp;

class ScriptRunner {
public:
    // The most event lines held: a script that records more without reading them (`events`) or
    // forgetting them (`clear-events`) ends with an error instead of growing without bound.
    static constexpr size_t kMaxEventLines = 100000;
    size_t maxEventLines = kMaxEventLines; // (tests check the cap with fewer)

    ScriptRunner(GameApp& app, std::ostream& out);

    int Run(std::istream& script);

    // Saves the current frame as PNG; set by the binding.
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    // Called before and after every frame (the window draws it after).
    std::function<void()> beforeFrame, afterFrame;
    // The game's own taps by id, and its advertising-service commands; false with a message.
    std::function<bool(const std::string& clickId, std::string& error)> tapClickId;
    std::function<bool(const std::string& restaurant, std::string& error)> tapRestaurant;
    std::function<bool(const std::string& command, std::string& error)> adsCommand;
    // Asked before each command and each frame of a wait: a text (why) ends the script there, as
    // an error of that line. Set by the binding to the signals that ask the game to end.
    std::function<std::string()> stopReason;

private:
    struct Command; // the commands a script can give, with their arguments' bounds
    bool Execute(const std::vector<std::string>& tokens, int line, std::string& error);
    void Frame(float dt);
    void Drain();
    void Check(bool ok, int line, const std::string& detail);
    // Whether the script must stop now (see stopReason); the reason is kept in stop_.
    bool Stopping();
    // `expect PATH OP VALUE [TOL]`: four or five tokens.
    bool Expect(const std::vector<std::string>& t, int line, std::string& error);
    // The screen point (pixels from the top-left) at the centre of the object a path names, when
    // the object is active and at least partly on screen.
    bool Locate(const std::string& path, float& x, float& y, std::string& error);
    // Stored settings written before an application start's first frame are what it starts from:
    // the start-up load reads them again before the next command that is not such a write.
    void ReadStartupSettingsIfWritten(const std::vector<std::string>& tokens);

    GameApp& app_;
    std::ostream& out_;
    float dt_ = 1.0f / 60.0f;
    std::vector<std::string> events_;
    int passed_ = 0, failed_ = 0;
    bool beforeFirstFrame_ = true;        // no frame has run since the application (re)started
    bool startupSettingsWritten_ = false; // a `set store.` line ran since then, not yet read
    std::string stop_;                    // why the script stops, once it must
};

// Splits a script line into tokens: blanks separate, "double quotes" keep blanks, # starts a comment.
bool TokenizeScriptLine(const std::string& line, std::vector<std::string>& tokens, std::string& error);
