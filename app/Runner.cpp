/*
 * Reads a script line by line, splits each line into tokens, looks the first one up in a table of
 * commands and runs it on the game's engine. A check that does not hold is counted and the script
 * goes on, whereas an error ends it at that line. Both `frame` and `wait` go through Frame, which
 * steps the engine and moves its event lines into the runner's own record, the one the event
 * commands search and print. A stop reason, once stored in stop_, wins over everything else: the
 * waiting loop and Run both look at it.
 */
#include "app/Runner.h"

#include "app/GameApp.h"
#include "app/Paths.h"
#include "platform/FrameMarks.h"
#include "platform/Invoke.h"
#include "platform/Numbers.h"
#include "platform/View.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// The result is false just for an unclosed quote. A blank or comment line succeeds with no tokens,
// and Run skips it. Quotes and # count only where a token begins: a#b stays one token, and a"b c"
// splits at the blank into a"b and c".
bool TokenizeScriptLine(const std::string& line, std::vector<std::string>& tokens, std::string& error) {
    tokens.clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            size_t close = line.find('"', i + 1);
            // The comma operator sets the message and then yields false, so one statement both
            // explains and fails. The same form is used for errors throughout this code.
            if (close == std::string::npos) return error = "unclosed quote", false;
            tokens.push_back(line.substr(i + 1, close - i - 1));
            // The next token may start right after the closing quote, without a blank: "a"b gives
            // a and b. An empty pair of quotes gives an empty token, which still counts as an
            // argument.
            i = close + 1;
        } else {
            size_t end = line.find_first_of(" \t\r", i);
            if (end == std::string::npos) end = line.size();
            tokens.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

namespace {
// Ten significant digits without trailing zeros keep the limits readable in messages: 0.0001, 60
// and 10000000 print just so.
std::string FormatSeconds(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}

bool ToFloat(const std::string& s, double& v) { return numbers::ParseDouble(s, v); }

// Bounds on the clock's commands, so that a script cannot hang the runner or feed the game a
// frame time it was never meant to see.
constexpr double kMinFrameTime = 0.0001, kMaxFrameTime = 60;
// Held as a double because it is compared with the computed frame count before that count is
// turned into an integer.
constexpr double kMaxWaitFrames = 10'000'000;

// Compares a read value with the script's expectation.
bool Compare(const PathValue& actual, const std::string& op, const std::string& expected, double tol,
             bool& result, std::string& error) {
    using K = PathValue::Kind;
    // The expected text is parsed once, up front. That it is no number becomes an error only if
    // the value read turns out to need a numeric comparison.
    double want = 0;
    bool wantNumber = ToFloat(expected, want);
    // The return value tells whether the comparison could be made at all; its outcome goes to
    // `result`. Only `~` uses the tolerance, and its bound is inclusive.
    auto numeric = [&](double have) {
        if (!wantNumber) return error = "expected a number to compare with, got " + expected, false;
        if (op == "==")
            result = have == want;
        else if (op == "!=")
            result = have != want;
        else if (op == "<")
            result = have < want;
        else if (op == "<=")
            result = have <= want;
        else if (op == ">")
            result = have > want;
        else if (op == ">=")
            result = have >= want;
        else if (op == "~")
            result = std::fabs(have - want) <= tol;
        else
            return error = "unknown comparison " + op, false;
        return true;
    };
    // For values without an order, `~` means the same as `==`, and the four ordering operators are
    // errors rather than failed checks.
    auto equality = [&](bool same) {
        if (op == "==" || op == "~")
            result = same;
        else if (op == "!=")
            result = !same;
        else
            return error = "only == and != compare " + FormatValue(actual), false;
        return true;
    };
    switch (actual.kind) {
    case K::Int:
        return numeric(static_cast<double>(actual.i));
    case K::Float:
        return numeric(actual.f);
    case K::Bool: {
        if (expected != "true" && expected != "false" && expected != "1" && expected != "0")
            return error = "expected true or false to compare with, got " + expected, false;
        return equality(actual.b == (expected == "true" || expected == "1"));
    }
    case K::Name:
        // This kind carries both a number and a text. A script that expects a number is compared
        // with the number, so the ordering operators work too; otherwise the texts must match
        // exactly.
        if (wantNumber && expected != "none") return numeric(static_cast<double>(actual.i));
        return equality(actual.s == expected);
    case K::Text:
        return equality(actual.s == expected);
    case K::Object:
        return equality(actual.s == expected);
    case K::None:
        return equality(expected == "none");
    case K::Absent:
        return equality(expected == "absent");
    }
    return false;
}
} // namespace

ScriptRunner::ScriptRunner(GameApp& app, std::ostream& out) : app_(app), out_(out) {}

// Once the record is full, the rest of the batch is dropped and the stop reason set, unless one is
// already there. With a cap of 3 and two lines held, a batch of four adds its first line and stops
// at its second.
void ScriptRunner::Drain() {
    auto& lines = app_.engine().events;
    for (const auto& l : lines.lines()) {
        if (events_.size() >= maxEventLines) { // the script ends at this line (see Run)
            if (stop_.empty())
                stop_ = "more than " + std::to_string(maxEventLines) +
                        " event lines recorded: read them with events or forget them with clear-events";
            break;
        }
        events_.push_back(l);
    }
    // Cleared after a full record as well, so that the next drain never takes the same lines
    // twice.
    lines.Clear();
}

// The flag falls before the step, so stored settings written from here on no longer count as
// start-up settings. Events are drained before afterFrame runs, so the frame's lines are already
// recorded by then.
void ScriptRunner::Frame(float dt) {
    beforeFirstFrame_ = false;
    frame_marks::Begin();
    if (beforeFrame) beforeFrame();
    app_.engine().Step(dt);
    Drain();
    if (afterFrame) afterFrame();
    frame_marks::End();
}

// The first reason sticks: stopReason is not asked again once stop_ holds a text. An empty answer
// means that the script goes on.
bool ScriptRunner::Stopping() {
    if (stop_.empty() && stopReason) stop_ = stopReason();
    return !stop_.empty();
}

// A failure is only counted and printed here. It does not end the script, but it makes Run return
// 1 unless an error makes it 2.
void ScriptRunner::Check(bool ok, int line, const std::string& detail) {
    if (ok) {
        ++passed_;
        out_ << "ok " << line << "\n";
    } else {
        ++failed_;
        out_ << "FAIL " << line << ": " << detail << "\n";
    }
}

// The command table admits three or four arguments, so t[1] to t[3] exist. The operator is checked
// before the path is read, so a mistyped one is reported as such whatever the path holds.
bool ScriptRunner::Expect(const std::vector<std::string>& t, int line, std::string& error) {
    static const char* ops[] = {"==", "!=", "<", "<=", ">", ">=", "~"};
    bool known = false;
    for (const char* o : ops) known = known || t[2] == o;
    if (!known) return error = "unknown comparison " + t[2], false;
    // The default tolerance for `~`: with 2 expected, 2.0009 passes and 2.002 fails. A fifth token
    // replaces it.
    double tol = 0.001;
    if (t.size() == 5 && !ToFloat(t[4], tol)) return error = "expected a tolerance, got " + t[4], false;
    PathValue v;
    if (!GetPath(app_.engine(), t[1], v, error)) return false;
    bool result = false;
    // A comparison that cannot be made is an error and ends the script; one that merely comes out
    // false goes to Check as a failure.
    if (!Compare(v, t[2], t[3], tol, result, error)) return false;
    Check(result, line, t[1] + " = " + FormatValue(v) + " (expected " + t[2] + " " + t[3] + ")");
    return true;
}

bool ScriptRunner::Locate(const std::string& path, float& x, float& y, std::string& error) {
    Engine& e = app_.engine();
    GameObject* obj = nullptr;
    if (!ObjectAtPath(e, path, obj, error)) return false;
    // Something inactive through a parent, or already due for destruction, is refused, so a script
    // cannot tap what is no longer in play.
    if (!obj->activeInHierarchy() || obj->markedForDestroy()) return error = path + " is inactive", false;
    const float w = e.screenWidth, h = e.screenHeight;
    LocalRect r = ScreenBoundsOf(obj, e.mainCamera(), w, h);
    // Only bounds wholly beyond an edge are refused; an object that overlaps or just touches the
    // screen passes.
    if (r.x1 < 0 || r.x0 > w || r.y1 < 0 || r.y0 > h) return error = path + " is off-screen", false;
    x = (r.x0 + r.x1) / 2;
    // On a screen 600 high, bounds from 100 to 200 have their centre at 150 from the bottom, which
    // becomes 450 from the top.
    y = h - (r.y0 + r.y1) / 2; // screen bounds are bottom-up; taps and screenshots top-down
    return true;
}

namespace {
// Searching backwards from position 0 can match only at the start, so this is a prefix test: the
// path must begin with "store.".
bool WritesStoredSetting(const std::vector<std::string>& t) {
    return t.size() == 3 && t[0] == "set" && t[1].rfind("store.", 0) == 0;
}
} // namespace

// Execute calls this before each command. Several `set store.` lines in a row therefore cause a
// single read: after three of them, the settings are read once, just before the following command.
void ScriptRunner::ReadStartupSettingsIfWritten(const std::vector<std::string>& t) {
    if (!startupSettingsWritten_ || WritesStoredSetting(t)) return;
    startupSettingsWritten_ = false;
    app_.ReadStartupSettingsAgain();
}

namespace {
bool SecondsArgument(const std::string& s, double& v, std::string& error) {
    if (!ToFloat(s, v) || v < 0) return error = "expected seconds, got " + s, false;
    return true;
}

// The lower bound is the caller's: `dt` demands a positive time because `wait` divides by it,
// while `frame` accepts 0 for a step in which no time passes.
bool FrameTimeArgument(const std::string& s, double& v, double lo, std::string& error) {
    if (!SecondsArgument(s, v, error)) return false;
    if (v < lo || v > kMaxFrameTime)
        return error = "a frame time must be from " + FormatSeconds(lo) + " to " +
                       FormatSeconds(kMaxFrameTime) + " seconds, got " + s,
               false;
    return true;
}
} // namespace

// The commands of a script, each with the number of arguments it takes and what it says when
// given another number; `run` sees only counts inside the bounds.
struct ScriptRunner::Command {
    using Tokens = std::vector<std::string>;
    const char* name;
    size_t minArgs, maxArgs;
    const char* wrongCount;
    // The handlers are static members of a nested struct, which lets them use the runner's private
    // members while the table holds plain function pointers. They return false with `error` set
    // when the command cannot run.
    bool (*run)(ScriptRunner& runner, const Tokens& t, int line, std::string& error);

    static bool Dt(ScriptRunner& r, const Tokens& t, int, std::string& error) {
        double v;
        if (!FrameTimeArgument(t[1], v, kMinFrameTime, error)) return false;
        r.dt_ = static_cast<float>(v);
        return true;
    }
    static bool Frame(ScriptRunner& r, const Tokens& t, int, std::string& error) {
        // A time given here holds for this one frame; the step set by `dt` stays as it was.
        double v = r.dt_;
        if (t.size() == 2 && !FrameTimeArgument(t[1], v, 0, error)) return false;
        r.Frame(static_cast<float>(v));
        return true;
    }
    static bool Wait(ScriptRunner& r, const Tokens& t, int, std::string& error) {
        double v;
        if (!SecondsArgument(t[1], v, error)) return false;
        // Rounds up to whole frames, less a small allowance for the step being a float. With `dt
        // 0.01`, waiting 0.05 divides to about 5.0000001, which would round up to 6 frames without
        // the allowance and gives 5 with it. Waiting 0 runs none.
        double count = std::ceil(v / r.dt_ - 1e-6);
        if (count > kMaxWaitFrames)
            return error = "wait " + t[1] + " would run " + FormatSeconds(count) + " frames, more than " +
                           FormatSeconds(kMaxWaitFrames),
                   false;
        long frames = static_cast<long>(count);
        // A stop in mid-wait still returns true: the reason is in stop_, and Run looks there after
        // the command and reports it.
        for (long i = 0; i < frames && !r.Stopping(); ++i) r.Frame(r.dt_);
        return true;
    }
    static bool Tap(ScriptRunner& r, const Tokens& t, int, std::string& error) {
        // The binding sets these functions. Calling an empty std::function throws, so an unset one
        // is turned into a script error first, as in the other commands that depend on one.
        if (!r.tapClickId) return error = "the kitchen has no tappable sprites yet", false;
        return r.tapClickId(t[1], error);
    }
    static bool TapRestaurant(ScriptRunner& r, const Tokens& t, int, std::string& error) {
        if (!r.tapRestaurant) return error = "there are no restaurant sprites yet", false;
        return r.tapRestaurant(t[1], error);
    }
    static bool TapAt(ScriptRunner& r, const Tokens& t, int, std::string& error) {
        float x, y;
        if (!numbers::ParseFloat(t[1], x) || !numbers::ParseFloat(t[2], y))
            return error = "usage: tap-at X Y (pixels from the top-left)", false;
        r.app_.engine().PointerHover(); // the pointer's tap: the focus ring hides as it would
        r.app_.engine().DeliverTap({x, y});
        return true;
    }
    static bool TapObject(ScriptRunner& r, const Tokens& t, int, std::string& error) {
        float x, y;
        if (!r.Locate(t[1], x, y, error)) return false;
        r.app_.engine().PointerHover();
        // The engine is given only the point, not the object, so the tap takes the same route as
        // `tap-at` with those coordinates.
        r.app_.engine().DeliverTap({x, y});
        return true;
    }
    static bool Key(ScriptRunner& r, const Tokens& t, int, std::string&) {
        r.app_.engine().PressButton({PressDevice::Keyboard, t[1]});
        return true;
    }
    static bool Pad(ScriptRunner& r, const Tokens& t, int, std::string&) {
        r.app_.engine().PressButton({PressDevice::Pad, t[1]});
        return true;
    }
    static bool Locate(ScriptRunner& r, const Tokens& t, int, std::string& error) {
        float x, y;
        if (!r.Locate(t[1], x, y, error)) return false;
        // Wrapped as path values so that the coordinates print in the same format as `get` uses.
        PathValue px, py;
        px.kind = py.kind = PathValue::Kind::Float;
        px.f = x, py.f = y;
        r.out_ << t[1] << " = " << FormatValue(px) << " " << FormatValue(py) << "\n";
        return true;
    }
    static bool Call(ScriptRunner& r, const Tokens& t, int, std::string& error) {
        return CallOperation(r.app_.engine().scene(), t[1], t.size() > 2 ? t[2] : "",
                             t.size() > 3 ? t[3] : "", error);
    }
    static bool Get(ScriptRunner& r, const Tokens& t, int, std::string& error) {
        PathValue v;
        if (!GetPath(r.app_.engine(), t[1], v, error)) return false;
        r.out_ << t[1] << " = " << FormatValue(v) << "\n";
        return true;
    }
    static bool Set(ScriptRunner& r, const Tokens& t, int, std::string& error) {
        if (!SetPath(r.app_.engine(), t[1], t[2], error)) return false;
        // Noted only after the write succeeded and while no frame has run since the start. The
        // settings are not read here but before the next command of another sort.
        if (r.beforeFirstFrame_ && WritesStoredSetting(t)) r.startupSettingsWritten_ = true;
        return true;
    }
    static bool Expect(ScriptRunner& r, const Tokens& t, int line, std::string& error) {
        return r.Expect(t, line, error);
    }
    static bool Dump(ScriptRunner& r, const Tokens& t, int, std::string& error) {
        nlohmann::json j;
        if (!DumpPath(r.app_.engine(), t[1], j, error)) return false;
        r.out_ << j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace)
               << "\n"; // texts may hold any bytes
        return true;
    }
    static bool Events(ScriptRunner& r, const Tokens&, int, std::string&) {
        for (const auto& l : r.events_) r.out_ << l << "\n";
        // Printing also forgets, so a later `expect-event` searches only what was recorded after
        // this command.
        r.events_.clear();
        return true;
    }
    static bool ClearEvents(ScriptRunner& r, const Tokens&, int, std::string&) {
        r.events_.clear();
        return true;
    }
    // Serves both `expect-event` and `expect-no-event`, told apart by the command's own name. The
    // text may stand anywhere in a line, and matching removes nothing, so several expectations can
    // be met by the same line.
    static bool ExpectEvent(ScriptRunner& r, const Tokens& t, int line, std::string&) {
        bool found = false;
        for (const auto& l : r.events_) found = found || l.find(t[1]) != std::string::npos;
        bool want = t[0] == "expect-event";
        r.Check(found == want, line,
                std::string(want ? "no event contains \"" : "an event contains \"") + t[1] + "\"");
        return true;
    }
    static bool Seed(ScriptRunner& r, const Tokens& t, int, std::string& error) {
        uint64_t v;
        if (!numbers::ParseSeed(t[1], v))
            return error = "usage: seed N (a whole number from 0 to 18446744073709551615)", false;
        r.app_.engine().random.Seed(v);
        return true;
    }
    static bool Screenshot(ScriptRunner& r, const Tokens& t, int, std::string& error) {
        if (!r.screenshot) return error = "screenshots are not available in this build", false;
        return r.screenshot(t[1], error);
    }
    static bool Restart(ScriptRunner& r, const Tokens&, int, std::string& error) {
        // Takes what the running application still holds before it is restarted; the second drain
        // takes what the restart itself records. The runner's frame time, event record and counts
        // carry over.
        r.Drain();
        if (!r.app_.Restart(error)) return false;
        // Opens the start-up phase again, so stored settings written next are read before the new
        // run's first frame.
        r.beforeFirstFrame_ = true;
        r.Drain();
        return true;
    }
    static bool Ads(ScriptRunner& r, const Tokens& t, int, std::string& error) {
        if (!r.adsCommand) return error = "there is no advertising service yet", false;
        return r.adsCommand(t[1], error);
    }

    static const Command* Named(const std::string& name);
};

const ScriptRunner::Command* ScriptRunner::Command::Named(const std::string& name) {
    // The bounds leave out the command's name. They are what allows the handlers to index their
    // tokens unchecked, so a handler that reads another argument needs its bounds changed here as
    // well.
    static const Command commands[] = {
        {"dt", 1, 1, "usage: dt SECONDS", Dt},
        {"frame", 0, 1, "usage: frame [SECONDS]", Frame},
        {"wait", 1, 1, "usage: wait SECONDS", Wait},
        {"tap", 1, 1, "usage: tap CLICKID", Tap},
        {"tap-restaurant", 1, 1, "usage: tap-restaurant NAME", TapRestaurant},
        {"tap-at", 2, 2, "usage: tap-at X Y (pixels from the top-left)", TapAt},
        {"tap-object", 1, 1, "usage: tap-object PATH", TapObject},
        {"locate", 1, 1, "usage: locate PATH", Locate},
        {"key", 1, 1, "usage: key NAME (a key's name: Up, Return, Space, W, 1, Escape, F1)", Key},
        {"pad", 1, 1, "usage: pad BUTTON (a, b, start, dpup, ..., or the stick: leftx- leftx+ lefty- lefty+)",
         Pad},
        {"call", 1, 3, "usage: call Manager.Operation [ARG] [STRING]", Call},
        {"get", 1, 1, "usage: get PATH", Get},
        {"set", 2, 2, "usage: set PATH VALUE", Set},
        {"expect", 3, 4, "expect PATH OP VALUE [TOL]", Expect},
        {"dump", 1, 1, "usage: dump PATH", Dump},
        {"events", 0, 0, "usage: events", Events},
        {"clear-events", 0, 0, "usage: clear-events", ClearEvents},
        {"expect-event", 1, 1, "usage: expect-event TEXT", ExpectEvent},
        {"expect-no-event", 1, 1, "usage: expect-event TEXT", ExpectEvent},
        {"seed", 1, 1, "usage: seed N (a whole number from 0 to 18446744073709551615)", Seed},
        {"screenshot", 1, 1, "usage: screenshot FILE.png", Screenshot},
        {"restart", 0, 0, "usage: restart", Restart},
        {"ads", 1, 1, "usage: ads COMMAND", Ads},
    };
    for (const Command& c : commands)
        if (name == c.name) return &c;
    return nullptr;
}

// Needs at least one token, which Run ensures. Pending start-up settings are read first, so even a
// `get` or an `expect` sees the application after that read.
bool ScriptRunner::Execute(const std::vector<std::string>& t, int line, std::string& error) {
    ReadStartupSettingsIfWritten(t);
    const Command* command = Command::Named(t[0]);
    if (!command) return error = "unknown command " + t[0], false;
    const size_t count = t.size() - 1;
    if (count < command->minArgs || count > command->maxArgs) return error = command->wrongCount, false;
    if (!command->run(*this, t, line, error)) return false;
    // Taps, calls and key presses may record events without a frame, so the lines are collected
    // here too, in time for the next command to check them.
    Drain();
    return true;
}

int ScriptRunner::Run(std::istream& script) {
    // Collects what was recorded before the script began, so that its first commands can already
    // check it.
    Drain();
    std::string text;
    int line = 0;
    bool errored = false;
    while (std::getline(script, text)) {
        // Blank and comment lines count too, which keeps the reported numbers equal to those in
        // the script.
        ++line;
        std::vector<std::string> tokens;
        std::string error;
        if (!TokenizeScriptLine(text, tokens, error)) {
            out_ << "error " << line << ": " << error << "\n";
            errored = true;
            break;
        }
        if (tokens.empty()) continue;
        // A stop comes before a command, in the middle of a wait (the only long command), or
        // from the command itself (the event record full).
        if (Stopping() || !Execute(tokens, line, error) || !stop_.empty()) {
            // The stop reason is printed in preference to the command's message, because after a
            // stop the command may not have run, or may have succeeded and left `error` empty.
            out_ << "error " << line << ": " << (stop_.empty() ? error : stop_) << "\n";
            errored = true;
            break;
        }
    }
    // The totals are printed after an error as well, covering the checks made up to that line.
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    out_.flush();
    // An error outranks failed checks: a script with two failures and then an unknown command
    // returns 2, not 1.
    if (errored) return 2;
    return failed_ > 0 ? 1 : 0;
}
