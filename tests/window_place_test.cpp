// The window's place: fitted onto the displays there are, kept in the stored settings, and the
// settings panel's full-screen switch following the display's mode.
#include "TestSupport.h"
#include "app/GameApp.h"
#include "app/WindowMemory.h"
#include "platform/Display.h"
#include "platform/Scene.h"
#include "screens/DisplayManager.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(WindowPlace, FitsOntoTheDisplaysThereAre) {
    constexpr int kMost = std::numeric_limits<int>::max(), kLeast = std::numeric_limits<int>::min();
    const std::vector<DesktopRect> one{{0, 0, 1920, 1040}};
    const std::vector<DesktopRect> two{{0, 0, 1920, 1040}, {1920, 0, 1280, 984}};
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
        // Hostile stored places: any int may come back from the settings file.
        {"at the largest position, the largest size", {kMost, kMost, 65536, 65536}, two, {0, 0, 1920, 1040}},
        {"at the smallest position", {kLeast, kLeast, 65536, 65536}, two, {0, 0, 1920, 1040}},
        {"of the largest width", {0, 0, kMost, kMost}, one, {0, 0, 1920, 1040}},
        {"of the smallest width", {100, 100, kLeast, kLeast}, one, {720, 385, 480, 270}},
        {"on a display at the end of the desktop",
         {kMost - 600, 100, 800, 600},
         {{kMost - 999, 0, 1000, 1000}},
         {kMost - 799, 100, 800, 600}},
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

// A window in a frame whose client area lies (1, 20) inside it. Before the window is on screen a
// requested position places the frame's corner; once it is on screen, by kind, the client's corner
// (a toolkit that knows the border by then), still the frame's, or always the client's (no frame).
// Moves are reported as a toolkit does: when the real corner is not the one it assumed, which is
// the one last asked for.
class FakeFramedWindow {
public:
    enum class Asks { FrameThenClient, FrameAlways, ClientAlways };
    explicit FakeFramedWindow(Asks asks) : asks_(asks) {}

    void Ask(int x, int y) {
        bool frame = asks_ == Asks::FrameAlways || (asks_ == Asks::FrameThenClient && !shown_);
        bool framed = asks_ != Asks::ClientAlways;
        client_ = {x + (frame && framed ? 1 : 0), y + (frame && framed ? 20 : 0)};
        assumed_ = {x, y};
        if (shown_) Report();
    }
    void Show() {
        shown_ = true;
        Report();
    }
    bool NextMove(std::pair<int, int>& at) {
        if (moves_.empty()) return false;
        at = moves_.front();
        moves_.erase(moves_.begin());
        return true;
    }
    std::pair<int, int> client() const { return client_; }
    std::pair<int, int> reported() const { return assumed_; }

private:
    void Report() {
        if (client_ == assumed_) return;
        assumed_ = client_;
        moves_.push_back(client_);
    }
    Asks asks_;
    bool shown_ = false;
    std::pair<int, int> client_, assumed_;
    std::vector<std::pair<int, int>> moves_;
};

// One run of the window: shown where the store says, watched by the keeper (or not), and its
// place remembered at the end as the window reports it.
std::pair<int, int> RunWindowOnce(Store& store, FakeFramedWindow::Asks asks, bool keep) {
    WindowPlace place;
    EXPECT_TRUE(RecallWindowPlace(store, place));
    FakeFramedWindow window(asks);
    window.Ask(place.rect.x, place.rect.y);
    window.Show();
    WindowCornerKeeper keeper;
    double now = 0.5;
    if (keep) keeper.Begin(place.rect.x, place.rect.y, now);
    std::pair<int, int> at;
    while (window.NextMove(at)) {
        now += 0.02;
        int askX = 0, askY = 0;
        if (keeper.Moved(at.first, at.second, now, askX, askY)) window.Ask(askX, askY);
    }
    place.rect.x = window.reported().first;
    place.rect.y = window.reported().second;
    RememberWindowPlace(store, place);
    return window.client();
}

TEST(WindowCorner, ARestoredWindowStaysWhereItWasLeftWhicheverCornerItsPositionNames) {
    using A = FakeFramedWindow::Asks;
    struct Case {
        const char* name;
        A asks;
    } cases[] = {{"frame before it is shown, client after", A::FrameThenClient},
                 {"always the frame", A::FrameAlways},
                 {"always the client", A::ClientAlways}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Store store;
        RememberWindowPlace(store, {{101, 170, 1280, 720}, false});
        for (int start = 0; start < 3; ++start) {
            EXPECT_EQ(RunWindowOnce(store, k.asks, true), std::make_pair(101, 170)) << "start " << start;
            EXPECT_EQ(store.GetInt("WindowX"), 101);
            EXPECT_EQ(store.GetInt("WindowY"), 170);
        }
    }
    // Left uncorrected, a framed window creeps by its border at every start.
    Store store;
    RememberWindowPlace(store, {{101, 170, 1280, 720}, false});
    for (int start = 0; start < 3; ++start) RunWindowOnce(store, A::FrameThenClient, false);
    EXPECT_EQ(store.GetInt("WindowX"), 104);
    EXPECT_EQ(store.GetInt("WindowY"), 230);
}

TEST(WindowCorner, MovesAfterTheFirstSecondsOrTheLastTryAreThePlayers) {
    WindowCornerKeeper keeper;
    int x = 0, y = 0;
    EXPECT_FALSE(keeper.Moved(5, 5, 0, x, y)); // never begun
    keeper.Begin(100, 100, 10);
    EXPECT_FALSE(keeper.Moved(100, 100, 10.1, x, y)); // where it was asked to be
    EXPECT_TRUE(keeper.Moved(101, 120, 10.2, x, y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(100, 100));
    EXPECT_TRUE(keeper.Moved(101, 120, 10.3, x, y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(99, 80));
    EXPECT_TRUE(keeper.Moved(102, 140, 10.4, x, y));
    EXPECT_FALSE(keeper.Moved(400, 300, 10.5, x, y)); // tries used up
    EXPECT_FALSE(keeper.Pending());
    keeper.Begin(100, 100, 20);
    EXPECT_FALSE(keeper.Moved(400, 300, 20 + WindowCornerKeeper::kWatchSeconds + 0.1, x, y));
    // A stored corner at the ends of the int range (unfitted: no displays known) saturates.
    constexpr int kMost = std::numeric_limits<int>::max(), kLeast = std::numeric_limits<int>::min();
    keeper.Begin(kMost, kLeast, 30);
    EXPECT_TRUE(keeper.Moved(-100, 100, 30.1, x, y));
    EXPECT_TRUE(keeper.Moved(-100, 100, 30.2, x, y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(kMost, kLeast));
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
