// Records the keys-only play-through of level 1 of every restaurant as a runner script: the
// autoplay bot decides what to tap, the focus driver reaches it with arrow keys and taps it with
// Return, and every key pressed is written down with the frames between presses. The script plays
// the same game again (same content, seed and frames) with no pointer event at all; record it
// again when the levels or the screens change:
//
//   build/record_keys_script [--content DIR] > tests/scripts/keys_play_first_levels.txt
//
// With --every-button it records instead, for every screen and dialog (opened by the game's own
// operations, tools/keys_script/EveryScreen.h), the keys that bring the focus onto each of its
// buttons and sprites in turn, each checked where it lands:
//
//   build/record_keys_script --every-button > tests/scripts/keys_reach_every_button.txt
#include "app/Autoplay.h"
#include "app/FocusDriver.h"
#include "app/GameApp.h"
#include "kitchen/ClickOnSprite.h"
#include "kitchen/ResturantManager.h"
#include "platform/Engine.h"
#include "platform/Invoke.h"
#include "platform/headless/TempDir.h"
#include "screens/FocusTargets.h"
#include "screens/UIManager.h"
#include "tools/keys_script/EveryScreen.h"
#include "tools/keys_script/WayIntoLevelOne.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

namespace {
constexpr float kFrame = 1.0f / 60;
constexpr uint64_t kSeed = 7; // the seed the scenario scripts run with
constexpr int kMostFrames = 60 * 240;

// Writes the frames run since the last press as one wait.
class Recorder {
public:
    explicit Recorder(std::ostream& out) : out_(out) {}
    void Frame(Engine& e) {
        e.Step(kFrame);
        ++frames_;
    }
    void Frames(Engine& e, int n) {
        for (int i = 0; i < n; ++i) Frame(e);
    }
    void Line(const std::string& line) {
        Flush();
        out_ << line << "\n";
    }
    void Press(const ButtonPress& p) {
        const bool blank = p.name.find(' ') != std::string::npos;
        Line("key " + (blank ? "\"" + p.name + "\"" : p.name));
    }
    void Flush() {
        if (frames_ == 0) return;
        char seconds[32];
        // Nine decimals: the runner's wait comes back to exactly this many frames.
        std::snprintf(seconds, sizeof seconds, "%.9f", frames_ * static_cast<double>(kFrame));
        out_ << "wait " << seconds << "\n";
        frames_ = 0;
    }

private:
    std::ostream& out_;
    int frames_ = 0;
};

bool Play(GameApp& app, EnumRestaurantNames name, Recorder& rec, std::string& error) {
    Engine& e = app.engine();
    if (name != EnumRestaurantNames::DONUT) {
        // A returning player with the restaurant open (as the settings file would hold it).
        rec.Line("set store." + EnumName(name) + " 0");
        e.store->SetInt(EnumName(name), 0);
        app.ReadStartupSettingsAgain();
    }
    rec.Frames(e, 192);
    rec.Line("expect UIManager.m_SelectedMenu == ResturantSelection");
    FocusDriver keys(e, PressDevice::Keyboard);
    keys.onPress = [&](const ButtonPress& p) { rec.Press(p); };
    auto reach = [&](const std::string& path) {
        GameObject* target = e.scene().Find(path);
        if (keys.FocusOn(target)) return true;
        error = "the keys cannot reach " + path;
        return false;
    };
    const WayIntoLevelOne way(name);
    if (!reach(way.shop)) return false;
    keys.Activate();
    rec.Frames(e, 90);
    rec.Line("expect UIManager.m_SelectedMenu == LevelSelection");
    if (!reach(way.level)) return false;
    keys.Activate();
    rec.Frames(e, 60);
    rec.Line("expect UIManager.m_SelectedDialogueBox == LevelTarget");
    if (!reach(way.play)) return false;
    keys.Activate();
    rec.Frames(e, 30);
    Autoplay bot(1.0f);
    bot.tapper = [&](ClickOnSprite& sprite) {
        if (keys.FocusOn(sprite.gameObject())) keys.Activate();
    };
    UIManager* ui = UIManager::Instance();
    for (int f = 0; f < kMostFrames && ui->m_SelectedMenu != EnumMenus::LevelComplete; ++f) {
        rec.Frame(e);
        bot.AfterFrame(e);
    }
    if (ui->m_SelectedMenu != EnumMenus::LevelComplete) return error = "level 1 was not won", false;
    rec.Frames(e, 60);
    rec.Line("expect UIManager.m_SelectedMenu == LevelComplete");
    rec.Line("expect LevelsManager.m_CustomersMissed == 0");
    return true;
}

bool ReachEveryButton(GameApp& app, const ScreenSetup& screen, Recorder& rec, std::string& error) {
    Engine& e = app.engine();
    for (const auto& [key, value] : kEveryScreenStoredSettings) {
        rec.Line(std::string("set store.") + key + " " + std::to_string(value));
        e.store->SetInt(key, value);
    }
    app.ReadStartupSettingsAgain();
    rec.Frames(e, 192);
    for (const auto& [operation, argument] : screen.calls) {
        rec.Line(std::string("call ") + operation + (*argument ? std::string(" ") + argument : ""));
        if (!CallOperation(e.scene(), operation, argument, "", error)) return false;
        rec.Frames(e, 36);
    }
    FocusDriver keys(e, PressDevice::Keyboard);
    keys.onPress = [&](const ButtonPress& p) { rec.Press(p); };
    for (const FocusTarget& t : FocusTargets(e)) {
        if (!keys.FocusOn(t.object)) return error = "the keys cannot reach " + t.object->Path(), false;
        rec.Line("expect FocusManager.m_FocusedPath == \"" + t.object->Path() + "\"");
    }
    return true;
}

// Plays the first levels (or reaches every button), restarting the game between parts.
template <class Part>
int RecordEach(GameApp& app, const std::vector<std::string>& names, Part part, Recorder& rec) {
    std::string error;
    for (size_t i = 0; i < names.size(); ++i) {
        if (!(i == 0 ? app.Start(error) : app.Restart(error))) {
            std::cerr << error << "\n";
            return 2;
        }
        if (i > 0) rec.Line("restart");
        rec.Line("# " + names[i]);
        if (!part(i, error)) {
            std::cerr << names[i] << ": " << error << "\n";
            return 1;
        }
    }
    rec.Flush();
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    GameOptions options;
    options.contentDir = SHORTORDER_SOURCE_CONTENT;
    bool everyButton = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--content" && i + 1 < argc)
            options.contentDir = argv[++i];
        else if (arg == "--every-button")
            everyButton = true;
    }
    TempDir save;
    options.saveDir = save.path();
    options.seeded = true;
    options.seed = kSeed;
    GameApp app(options);
    std::ostringstream script;
    Recorder rec(script);
    int status = 0;
    if (everyButton) {
        script
            << "# Every button and sprite of every screen and dialog is reached with the arrow keys alone, "
               "each\n"
               "# checked where the focus lands; the screens are opened by the game's own operations, never\n"
               "# a pointer. Recorded by tools/keys_script/record_keys_script.cpp --every-button.\n";
        std::vector<std::string> names;
        for (const ScreenSetup& s : EveryScreen()) names.push_back(s.name);
        status = RecordEach(
            app, names,
            [&](size_t i, std::string& error) { return ReachEveryButton(app, EveryScreen()[i], rec, error); },
            rec);
    } else {
        script
            << "# Level 1 of every restaurant, from the restaurant selection to the level-complete panel,\n"
               "# with keys alone (arrows to move, Return to tap): no pointer event. Recorded by\n"
               "# tools/keys_script/record_keys_script.cpp; record it again when the levels or screens "
               "change.\n";
        const EnumRestaurantNames restaurants[] = {EnumRestaurantNames::DONUT, EnumRestaurantNames::STEAK,
                                                   EnumRestaurantNames::ICECREAM,
                                                   EnumRestaurantNames::BURGER};
        std::vector<std::string> names;
        for (EnumRestaurantNames r : restaurants) names.push_back(EnumName(r));
        status = RecordEach(
            app, names, [&](size_t i, std::string& error) { return Play(app, restaurants[i], rec, error); },
            rec);
    }
    if (status != 0) return status;
    std::cout << script.str();
    return 0;
}
