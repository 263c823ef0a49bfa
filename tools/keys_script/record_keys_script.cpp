// Records the keys-only play-through of level 1 of every restaurant as a runner script: the
// autoplay bot decides what to tap, the focus driver reaches it with arrow keys and taps it with
// Return, and every key pressed is written down with the frames between presses. The script plays
// the same game again (same content, seed and frames) with no pointer event at all; record it
// again when the levels or the screens change:
//
//   build/record_keys_script [--content DIR] > tests/scripts/keys_play_first_levels.txt
#include "app/Autoplay.h"
#include "app/FocusDriver.h"
#include "app/GameApp.h"
#include "kitchen/ClickOnSprite.h"
#include "kitchen/ResturantManager.h"
#include "platform/Engine.h"
#include "platform/headless/TempDir.h"
#include "screens/UIManager.h"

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

const char* ShopName(EnumRestaurantNames r) {
    switch (r) {
    case EnumRestaurantNames::DONUT:
        return "Donut";
    case EnumRestaurantNames::STEAK:
        return "Steak";
    case EnumRestaurantNames::ICECREAM:
        return "Icecream";
    default:
        return "Burger";
    }
}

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
    if (!reach(std::string("RestaurantSelectionSprites/") + ShopName(name))) return false;
    keys.Activate();
    rec.Frames(e, 90);
    rec.Line("expect UIManager.m_SelectedMenu == LevelSelection");
    if (!reach("Canvas/LevelSelectionMenu/LevelsPanel/Strip/Page1/Level1")) return false;
    keys.Activate();
    rec.Frames(e, 60);
    rec.Line("expect UIManager.m_SelectedDialogueBox == LevelTarget");
    if (!reach("Canvas/PnlDialoguesBoxesLevelStart/DlgLevelTarget/Play")) return false;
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
} // namespace

int main(int argc, char** argv) {
    GameOptions options;
    options.contentDir = SHORTORDER_SOURCE_CONTENT;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--content") options.contentDir = argv[++i];
    TempDir save;
    options.saveDir = save.path();
    options.seeded = true;
    options.seed = kSeed;
    GameApp app(options);
    std::string error;
    std::ostringstream script;
    script
        << "# Level 1 of every restaurant, from the restaurant selection to the level-complete panel,\n"
           "# with keys alone (arrows to move, Return to tap): no pointer event. Recorded by\n"
           "# tools/keys_script/record_keys_script.cpp; record it again when the levels or screens change.\n";
    Recorder rec(script);
    bool first = true;
    for (EnumRestaurantNames name : {EnumRestaurantNames::DONUT, EnumRestaurantNames::STEAK,
                                     EnumRestaurantNames::ICECREAM, EnumRestaurantNames::BURGER}) {
        if (!(first ? app.Start(error) : app.Restart(error))) {
            std::cerr << error << "\n";
            return 2;
        }
        if (!first) rec.Line("restart");
        first = false;
        rec.Line("# " + EnumName(name));
        if (!Play(app, name, rec, error)) {
            std::cerr << EnumName(name) << ": " << error << "\n";
            return 1;
        }
    }
    rec.Flush();
    std::cout << script.str();
    return 0;
}
