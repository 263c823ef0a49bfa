// The window's place: fitted onto the displays there are, kept in the stored settings, and the
// settings panel's full-screen switch following the display's mode.
#include "TestSupport.h"
#include "app/GameApp.h"
#include "app/WindowMemory.h"
#include "platform/Display.h"
#include "platform/Scene.h"
#include "screens/DisplayManager.h"

#include <gtest/gtest.h>

namespace {

// Tests the window's place in three layers. The first is plain geometry: FitWindowPlace on made-up
// displays. The second sends a place through a Store and its settings.json and reads it back with
// another Store, which shows what reached the disk. The third starts the whole game, changes the
// mode once on the display and once through DisplayManager, and expects switch, display and file
// to agree.
TEST(WindowPlace, FitsOntoTheDisplaysThereAre) {
    const std::vector<DesktopRect> one{{0, 0, 1920, 1040}};
    const std::vector<DesktopRect> two{{0, 0, 1920, 1040}, {1920, 0, 1280, 984}};
    // With the second display gone, the centred place is (1920 - 1000) / 2 = 460 and (1040 - 700)
    // / 2 = 170. The window at x = 1900 overlaps the first display by just 20 pixels, so it goes
    // to the second and shrinks to its size. Without displays, even a size below the minimum is
    // left alone.
    struct Case {
        const char* name;
        DesktopRect wanted;
        std::vector<DesktopRect> displays;
        DesktopRect fitted;
    } cases[] = {
        {"where it was", {100, 80, 1280, 720}, one, {100, 80, 1280, 720}},
        {"on the second display", {2000, 100, 1000, 700}, two, {2000, 100, 1000, 700}},
        {"the second display is gone: centred on the first",
         {2000, 100, 1000, 700},
         one,
         {460, 170, 1000, 700}},
        {"larger than its display", {1900, 0, 1600, 1200}, two, {1920, 0, 1280, 984}},
        {"partly off the right edge", {1500, 500, 800, 600}, one, {1120, 440, 800, 600}},
        {"above the top", {200, -300, 800, 600}, one, {200, 0, 800, 600}},
        {"smaller than the smallest window", {10, 10, 100, 50}, one, {10, 10, 480, 270}},
        {"no displays known", {-5000, 7, 3, 4}, {}, {-5000, 7, 3, 4}},
    };
    for (const Case& k : cases) {
        WindowPlace wanted;
        wanted.rect = k.wanted;
        wanted.fullScreen = true;
        WindowPlace got = FitWindowPlace(wanted, k.displays, 480, 270);
        EXPECT_EQ(got.rect.x, k.fitted.x) << k.name;
        EXPECT_EQ(got.rect.y, k.fitted.y) << k.name;
        EXPECT_EQ(got.rect.w, k.fitted.w) << k.name;
        EXPECT_EQ(got.rect.h, k.fitted.h) << k.name;
        EXPECT_TRUE(got.fullScreen) << k.name;
    }
}

TEST(WindowMemory, KeptInTheStoreWithoutSavingTheGamesUnsavedValues) {
    TempDir dir;
    const std::string path = dir.path() + "/settings.json";
    Store live(path);
    WindowPlace place;
    EXPECT_FALSE(RecallWindowPlace(live, place)); // a first run
    live.SetInt("Diamonds", 40);
    live.Save();
    live.SetInt("Diamonds", 99); // held in memory only

    WindowPlace left;
    // A negative x is a usable place: a display may lie to the left of the one that starts at 0.
    left.rect = {-1200, 30, 1024, 600};
    left.fullScreen = true;
    RememberWindowPlace(live, left);

    Store reread(path);
    ASSERT_TRUE(RecallWindowPlace(reread, place));
    EXPECT_EQ(place.rect.x, -1200);
    EXPECT_EQ(place.rect.y, 30);
    EXPECT_EQ(place.rect.w, 1024);
    EXPECT_EQ(place.rect.h, 600);
    EXPECT_TRUE(place.fullScreen);
    EXPECT_EQ(reread.GetInt("Diamonds"), 40);
    EXPECT_EQ(live.GetInt("Diamonds"), 99);
    EXPECT_EQ(live.GetInt("WindowWidth"), 1024); // a later save of the game keeps the place

    RememberFullScreen(live, false);
    ASSERT_TRUE(RecallWindowPlace(Store(path), place));
    // place still holds true from the recall above, so the false must come from the file.
    EXPECT_FALSE(place.fullScreen);
    EXPECT_EQ(place.rect.w, 1024);
}

TEST(WindowMemory, AnUnusableStoredPlaceIsNotRecalled) {
    struct Case {
        int w, h;
    } cases[] = {{0, 600}, {800, -1}, {70000, 600}};
    for (const Case& k : cases) {
        Store s;
        s.SetInt("WindowWidth", k.w);
        s.SetInt("WindowHeight", k.h);
        WindowPlace place;
        EXPECT_FALSE(RecallWindowPlace(s, place)) << k.w << "x" << k.h;
    }
}

TEST(DisplayManager, TheSwitchFollowsAModeChangedByTheWindowsKeys) {
    TempDir dir;
    GameOptions options;
    options.contentDir = ShippedContent();
    options.saveDir = dir.path();
    GameApp app(options);
    RememberedDisplay display;
    app.display = &display;
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    app.engine().Step(1 / 60.f);
    DisplayManager* manager = app.engine().scene().FindComponent<DisplayManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->m_BtnFullScreen, nullptr);
    EXPECT_FALSE(app.engine().store->HasKey("WindowFullScreen"));

    // Bypasses DisplayManager, which has to pick up the new mode by itself in the next Step.
    display.SetFullScreen(true); // F11 in the window
    app.engine().Step(1 / 60.f);
    EXPECT_TRUE(manager->m_BtnFullScreen->child(0)->activeSelf());
    EXPECT_FALSE(manager->m_BtnFullScreen->child(1)->activeSelf());
    EXPECT_EQ(Store(dir.path() + "/settings.json").GetInt("WindowFullScreen"), 1);

    // The argument is not the wanted mode: with full screen on, passing true leads back to the
    // window.
    manager->OnBtnFullScreenClick(true);
    EXPECT_FALSE(display.FullScreen());
    EXPECT_FALSE(manager->m_BtnFullScreen->child(0)->activeSelf());
    // The default 7 tells a stored 0 from a missing key.
    EXPECT_EQ(Store(dir.path() + "/settings.json").GetInt("WindowFullScreen", 7), 0);
}

} // namespace
