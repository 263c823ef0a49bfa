// Saved progress at start-up: a damaged settings file is set aside with one error line and the
// game starts from defaults; a good one comes back into the game-wide values and the restaurants.
#include "TestSupport.h"
#include "app/GameApp.h"
#include "kitchen/ResturantManager.h"
#include "save/GlobalInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {
int ErrorLines(Engine& e) {
    int n = 0;
    for (const auto& l : e.events.lines()) n += l.rfind("log error ", 0) == 0;
    return n;
}

// Starts the shipped game on a save folder holding `settings`, and runs its first frame.
std::unique_ptr<GameApp> StartOn(const TempDir& dir, const std::string& settings) {
    WriteFile(dir.path() + "/settings.json", settings);
    GameOptions options;
    options.contentDir = ShippedContent();
    options.saveDir = dir.path();
    auto app = std::make_unique<GameApp>(options);
    std::string error;
    EXPECT_TRUE(app->Start(error)) << error;
    app->engine().Step(1.0f / 60);
    return app;
}
} // namespace

TEST(SavedProgress, ADamagedFileIsSetAsideAndTheGameStartsOnDefaults) {
    TempDir dir;
    auto app = StartOn(dir, "{\"format\": 1, \"ints\": {\"Diamonds\": 40"); // the number may be cut short
    EXPECT_EQ(ErrorLines(app->engine()), 1);
    EXPECT_EQ(GlobalInfo::g_Diamonds, 0);
    EXPECT_FLOAT_EQ(GlobalInfo::g_MusicVolume, 0.2f);
    int kept = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir.path()))
        kept += f.path().filename().string().rfind("settings.json.damaged-", 0) == 0;
    EXPECT_EQ(kept, 1);
}

TEST(SavedProgress, StoredValuesComeBackAtStartUp) {
    TempDir dir;
    auto app =
        StartOn(dir, R"({"format": 1, "ints": {"Diamonds": 40, "MusicOnOff": 2, "SoundOnOff": 1, "STEAK": 0,
                  "TotalLevelsUnlockedDONUT": 7, "NewKitchenUnlocked": 1}, "floats": {"SoundVol": 0.5}})");
    EXPECT_EQ(ErrorLines(app->engine()), 0);
    EXPECT_EQ(GlobalInfo::g_Diamonds, 40);
    EXPECT_FALSE(GlobalInfo::g_MusicOn); // only exactly 1 reads as on
    EXPECT_TRUE(GlobalInfo::g_SoundOn);
    EXPECT_FLOAT_EQ(GlobalInfo::g_SoundVolume, 0.5f);
    EXPECT_EQ(GlobalInfo::g_NewKitchenUnlocked, 1);
    auto* rm = app->engine().scene().FindComponent<ResturantManager>();
    ASSERT_NE(rm, nullptr);
    EXPECT_EQ(rm->m_Resturants[0]->m_LevelsUnlocked, 7);
    EXPECT_EQ(rm->m_Resturants[1]->m_Islocked, 0);
    EXPECT_EQ(rm->m_Resturants[2]->m_Islocked, 1); // no key: the authored flag
    EXPECT_EQ(rm->m_Resturants[3]->m_LevelsUnlocked, 1);
}

TEST(SavedProgress, TheComfortSettingsComeBackAtStartUpAndOnlyExactlyOneReadsAsOn) {
    struct Case {
        const char* ints;
        bool assist, large, calm;
    };
    const Case cases[] = {
        {"", false, false, false},
        {R"("AssistMode": 1, "TextSize": 1, "ReducedMotion": 1)", true, true, true},
        {R"("AssistMode": 0, "TextSize": 1, "ReducedMotion": 0)", false, true, false},
        {R"("AssistMode": 2, "TextSize": -1, "ReducedMotion": 7)", false, false, false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        auto app = StartOn(dir, std::string(R"({"format": 1, "ints": {)") + c.ints + "}}");
        EXPECT_EQ(GlobalInfo::g_AssistMode, c.assist) << c.ints;
        EXPECT_EQ(GlobalInfo::g_LargeText, c.large) << c.ints;
        EXPECT_EQ(GlobalInfo::g_ReducedMotion, c.calm) << c.ints;
    }
}
