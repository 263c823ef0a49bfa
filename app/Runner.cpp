#include "app/Runner.h"

#include "app/GameApp.h"
#include "app/Paths.h"
#include "platform/Invoke.h"
#include "platform/Numbers.h"
#include "platform/View.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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
            if (close == std::string::npos) return error = "unclosed quote", false;
            tokens.push_back(line.substr(i + 1, close - i - 1));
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
std::string FormatSeconds(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}

bool ToFloat(const std::string& s, double& v) { return numbers::ParseDouble(s, v); }

// Bounds on the clock's commands, so that a script cannot hang the runner or feed the game a
// frame time it was never meant to see.
constexpr double kMinFrameTime = 0.0001, kMaxFrameTime = 60;
constexpr double kMaxWaitFrames = 10'000'000;

// Compares a read value with the script's expectation.
bool Compare(const PathValue& actual, const std::string& op, const std::string& expected, double tol,
             bool& result, std::string& error) {
    using K = PathValue::Kind;
    double want = 0;
    bool wantNumber = ToFloat(expected, want);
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

void ScriptRunner::Drain() {
    auto& lines = app_.engine().events;
    for (const auto& l : lines.lines()) events_.push_back(l);
    lines.Clear();
}

void ScriptRunner::Frame(float dt) {
    beforeFirstFrame_ = false;
    if (beforeFrame) beforeFrame();
    app_.engine().Step(dt);
    Drain();
    if (afterFrame) afterFrame();
}

bool ScriptRunner::Stopping() {
    if (stop_.empty() && stopReason) stop_ = stopReason();
    return !stop_.empty();
}

void ScriptRunner::Check(bool ok, int line, const std::string& detail) {
    if (ok) {
        ++passed_;
        out_ << "ok " << line << "\n";
    } else {
        ++failed_;
        out_ << "FAIL " << line << ": " << detail << "\n";
    }
}

bool ScriptRunner::Expect(const std::vector<std::string>& t, int line, std::string& error) {
    if (t.size() < 4 || t.size() > 5) return error = "expect PATH OP VALUE [TOL]", false;
    static const char* ops[] = {"==", "!=", "<", "<=", ">", ">=", "~"};
    bool known = false;
    for (const char* o : ops) known = known || t[2] == o;
    if (!known) return error = "unknown comparison " + t[2], false;
    double tol = 0.001;
    if (t.size() == 5 && !ToFloat(t[4], tol)) return error = "expected a tolerance, got " + t[4], false;
    PathValue v;
    if (!GetPath(app_.engine(), t[1], v, error)) return false;
    bool result = false;
    if (!Compare(v, t[2], t[3], tol, result, error)) return false;
    Check(result, line, t[1] + " = " + FormatValue(v) + " (expected " + t[2] + " " + t[3] + ")");
    return true;
}

bool ScriptRunner::Locate(const std::string& path, float& x, float& y, std::string& error) {
    Engine& e = app_.engine();
    GameObject* obj = nullptr;
    if (!ObjectAtPath(e, path, obj, error)) return false;
    if (!obj->activeInHierarchy() || obj->markedForDestroy()) return error = path + " is inactive", false;
    const float w = e.screenWidth, h = e.screenHeight;
    LocalRect r = ScreenBoundsOf(obj, e.mainCamera(), w, h);
    if (r.x1 < 0 || r.x0 > w || r.y1 < 0 || r.y0 > h) return error = path + " is off-screen", false;
    x = (r.x0 + r.x1) / 2;
    y = h - (r.y0 + r.y1) / 2; // screen bounds are bottom-up; taps and screenshots top-down
    return true;
}

namespace {
bool WritesStoredSetting(const std::vector<std::string>& t) {
    return t.size() == 3 && t[0] == "set" && t[1].rfind("store.", 0) == 0;
}
} // namespace

void ScriptRunner::ReadStartupSettingsIfWritten(const std::vector<std::string>& t) {
    if (!startupSettingsWritten_ || WritesStoredSetting(t)) return;
    startupSettingsWritten_ = false;
    app_.ReadStartupSettingsAgain();
}

bool ScriptRunner::Execute(const std::vector<std::string>& t, int line, std::string& error) {
    const std::string& cmd = t[0];
    ReadStartupSettingsIfWritten(t);
    Engine& e = app_.engine();
    auto args = [&](size_t lo, size_t hi, const char* usage) {
        if (t.size() - 1 < lo || t.size() - 1 > hi) return error = std::string("usage: ") + usage, false;
        return true;
    };
    auto seconds = [&](const std::string& s, double& v) {
        if (!ToFloat(s, v) || v < 0) return error = "expected seconds, got " + s, false;
        return true;
    };
    auto frameTime = [&](const std::string& s, double& v, double lo) {
        if (!seconds(s, v)) return false;
        if (v < lo || v > kMaxFrameTime)
            return error = "a frame time must be from " + FormatSeconds(lo) + " to " +
                           FormatSeconds(kMaxFrameTime) + " seconds, got " + s,
                   false;
        return true;
    };
    if (cmd == "dt") {
        double v;
        if (!args(1, 1, "dt SECONDS") || !frameTime(t[1], v, kMinFrameTime)) return false;
        dt_ = static_cast<float>(v);
    } else if (cmd == "frame") {
        double v = dt_;
        if (!args(0, 1, "frame [SECONDS]") || (t.size() == 2 && !frameTime(t[1], v, 0))) return false;
        Frame(static_cast<float>(v));
    } else if (cmd == "wait") {
        double v;
        if (!args(1, 1, "wait SECONDS") || !seconds(t[1], v)) return false;
        double count = std::ceil(v / dt_ - 1e-6);
        if (count > kMaxWaitFrames)
            return error = "wait " + t[1] + " would run " + FormatSeconds(count) + " frames, more than " +
                           FormatSeconds(kMaxWaitFrames),
                   false;
        long frames = static_cast<long>(count);
        for (long i = 0; i < frames && !Stopping(); ++i) Frame(dt_);
    } else if (cmd == "tap") {
        if (!args(1, 1, "tap CLICKID")) return false;
        if (!tapClickId) return error = "the kitchen has no tappable sprites yet", false;
        if (!tapClickId(t[1], error)) return false;
    } else if (cmd == "tap-restaurant") {
        if (!args(1, 1, "tap-restaurant NAME")) return false;
        if (!tapRestaurant) return error = "there are no restaurant sprites yet", false;
        if (!tapRestaurant(t[1], error)) return false;
    } else if (cmd == "tap-at") {
        float x, y;
        if (!args(2, 2, "tap-at X Y") || !numbers::ParseFloat(t[1], x) || !numbers::ParseFloat(t[2], y))
            return error = "usage: tap-at X Y (pixels from the top-left)", false;
        e.DeliverTap({x, y});
    } else if (cmd == "tap-object") {
        float x, y;
        if (!args(1, 1, "tap-object PATH") || !Locate(t[1], x, y, error)) return false;
        e.DeliverTap({x, y});
    } else if (cmd == "locate") {
        float x, y;
        if (!args(1, 1, "locate PATH") || !Locate(t[1], x, y, error)) return false;
        PathValue px, py;
        px.kind = py.kind = PathValue::Kind::Float;
        px.f = x, py.f = y;
        out_ << t[1] << " = " << FormatValue(px) << " " << FormatValue(py) << "\n";
    } else if (cmd == "call") {
        if (!args(1, 3, "call Manager.Operation [ARG] [STRING]")) return false;
        if (!CallOperation(e.scene(), t[1], t.size() > 2 ? t[2] : "", t.size() > 3 ? t[3] : "", error))
            return false;
    } else if (cmd == "get") {
        if (!args(1, 1, "get PATH")) return false;
        PathValue v;
        if (!GetPath(e, t[1], v, error)) return false;
        out_ << t[1] << " = " << FormatValue(v) << "\n";
    } else if (cmd == "set") {
        if (!args(2, 2, "set PATH VALUE")) return false;
        if (!SetPath(e, t[1], t[2], error)) return false;
        if (beforeFirstFrame_ && WritesStoredSetting(t)) startupSettingsWritten_ = true;
    } else if (cmd == "expect") {
        if (!Expect(t, line, error)) return false;
    } else if (cmd == "dump") {
        if (!args(1, 1, "dump PATH")) return false;
        nlohmann::json j;
        if (!DumpPath(e, t[1], j, error)) return false;
        out_ << j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace)
             << "\n"; // texts may hold any bytes
    } else if (cmd == "events") {
        if (!args(0, 0, "events")) return false;
        for (const auto& l : events_) out_ << l << "\n";
        events_.clear();
    } else if (cmd == "clear-events") {
        if (!args(0, 0, "clear-events")) return false;
        events_.clear();
    } else if (cmd == "expect-event" || cmd == "expect-no-event") {
        if (!args(1, 1, "expect-event TEXT")) return false;
        bool found = false;
        for (const auto& l : events_) found = found || l.find(t[1]) != std::string::npos;
        bool want = cmd == "expect-event";
        Check(found == want, line,
              std::string(want ? "no event contains \"" : "an event contains \"") + t[1] + "\"");
    } else if (cmd == "seed") {
        uint64_t v;
        if (!args(1, 1, "seed N") || !numbers::ParseUnsigned(t[1], v))
            return error = "usage: seed N (a whole number from 0 to 18446744073709551615)", false;
        e.random.Seed(v);
    } else if (cmd == "screenshot") {
        if (!args(1, 1, "screenshot FILE.png")) return false;
        if (!screenshot) return error = "screenshots are not available in this build", false;
        if (!screenshot(t[1], error)) return false;
    } else if (cmd == "restart") {
        if (!args(0, 0, "restart")) return false;
        Drain();
        if (!app_.Restart(error)) return false;
        beforeFirstFrame_ = true;
        Drain();
    } else if (cmd == "ads") {
        if (!args(1, 1, "ads COMMAND")) return false;
        if (!adsCommand) return error = "there is no advertising service yet", false;
        if (!adsCommand(t[1], error)) return false;
    } else {
        return error = "unknown command " + cmd, false;
    }
    Drain();
    return true;
}

int ScriptRunner::Run(std::istream& script) {
    Drain();
    std::string text;
    int line = 0;
    bool errored = false;
    while (std::getline(script, text)) {
        ++line;
        std::vector<std::string> tokens;
        std::string error;
        if (!TokenizeScriptLine(text, tokens, error)) {
            out_ << "error " << line << ": " << error << "\n";
            errored = true;
            break;
        }
        if (tokens.empty()) continue;
        // A stop comes before a command, or in the middle of a wait (the only long command).
        if (Stopping() || !Execute(tokens, line, error) || !stop_.empty()) {
            out_ << "error " << line << ": " << (stop_.empty() ? error : stop_) << "\n";
            errored = true;
            break;
        }
    }
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    out_.flush();
    if (errored) return 2;
    return failed_ > 0 ? 1 : 0;
}
