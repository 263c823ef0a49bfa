// Every screen of the shipped game drawn by the software renderer on a 4K and an 8K screen: each
// is drawn without a fault and shows what the same screen shows at a quarter or an eighth of the
// size, scaled up (turned pictures there cover millions of pixels; the renderer's arithmetic must
// hold for them). One frame per screen and size.
#include "PainterSurface.h"
#include "ShippedGame.h"
#include "app/GameHooks.h"
#include "app/Runner.h"
#include "platform/Engine.h"
#include "platform/sdl/Painter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The painter's surface kept from screen to screen, as a window keeps it.
struct Screen : PainterSurface {
    Screen(int w, int h) { Open(w, h); }
    // A new window's painter on the same surface: its next frame is its first.
    void Reopen() {
        painter.reset();
        painter = std::make_unique<sdl::Painter>(renderer, ShippedContent());
        painter->SetRasterBudget(1e-9);
    }
    void Draw(Engine& engine) {
        engine.screenWidth = static_cast<float>(surface->w);
        engine.screenHeight = static_cast<float>(surface->h);
        engine.ApplyScreen();
        PainterSurface::Draw(engine);
    }
    // The mean colour of the block of `scale` x `scale` pixels that stands for pixel (x, y) of a
    // screen `scale` times smaller.
    void Block(int x, int y, int scale, int rgb[3]) const {
        int sum[3] = {0, 0, 0};
        for (int dy = 0; dy < scale; ++dy) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                              (y * scale + dy) * surface->pitch);
            for (int dx = 0; dx < scale; ++dx) {
                Uint32 p = row[x * scale + dx];
                sum[0] += static_cast<int>((p >> 16) & 255);
                sum[1] += static_cast<int>((p >> 8) & 255);
                sum[2] += static_cast<int>(p & 255);
            }
        }
        for (int c = 0; c < 3; ++c) rgb[c] = sum[c] / (scale * scale);
    }
};

// The share of a grid of points where `large` (scale times `small`) shows another colour.
double ShareUnlike(const Screen& small, const Screen& large, int scale) {
    int unlike = 0, points = 0;
    for (int y = 2; y < small.surface->h - 2; y += 9)
        for (int x = 2; x < small.surface->w - 2; x += 9) {
            int a[3], b[3];
            small.Block(x, y, 1, a);
            large.Block(x, y, scale, b);
            int worst = std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
            unlike += worst > 48 ? 1 : 0;
            ++points;
        }
    return static_cast<double>(unlike) / points;
}

// The script that opens each screen once; each "screenshot NAME" stands for one screen: every
// menu and dialog, and for each restaurant what shows its own art (its level page with the turned
// picture of its kitchen, its upgrades, its kitchen with the first tutorial step).
std::string EveryScreen() {
    std::ostringstream script;
    script << "wait 1.2\nscreenshot loading\n"
              "wait 2.6\nscreenshot restaurant-selection\n"
              "call UIManager.SelectMenu Settings\nwait 0.8\nscreenshot settings\ncall "
              "UIManager.OnBtnBackClick\n"
              "call UIManager.OnBtnBackClick\nwait 0.8\nscreenshot quit\ncall UIManager.OnBtnBackClick\n"
              "call UIManager.SelectMenu DailyReward\nwait 0.8\nscreenshot daily-reward\n"
              "call UIManager.OnBtnBackClick\n"
              "call UIManager.SelectMenu Tips\nwait 0.8\nscreenshot tips\ncall UIManager.OnBtnBackClick\n";
    const char* restaurants[] = {"DONUT", "STEAK", "ICECREAM", "BURGER"};
    for (int r = 0; r < 4; ++r) {
        std::string name = restaurants[r];
        script << "set ResturantManager.m_Resturants[" << r << "].m_Islocked 0\n"
               << "call UIManager.SelectRestaurant " << name << "\nwait 1\nscreenshot " << name
               << "-level-selection\n"
               << "call UIManager.SelectMenu Upgrades\nwait 0.8\nscreenshot " << name << "-upgrades\n"
               << "call UIManager.OnBtnBackClick\ncall UIManager.SelectLevel 0\nwait 0.35\n";
        if (r == 0) script << "wait 0.5\nscreenshot level-target\n";
        script << "call UIManager.SelectDialogueBoxLevelStart NONE\nwait 4\nscreenshot " << name
               << "-tutorial\n";
        if (r == 0)
            script
                << "call UIManager.OnBtnPause\nwait 0.5\nscreenshot paused\ncall UIManager.OnBtnBackClick\n"
                   "call UIManager.SelectDialogueBoxLevelFailed OutOfTime\nwait 0.5\nscreenshot "
                   "level-failed\n";
        script << "call UIManager.BtnHomeClick\nwait 1.5\n";
    }
    script << "call UIManager.SelectRestaurant DONUT\ncall UIManager.SelectLevel 0\nwait 0.35\n"
              "call UIManager.SelectDialogueBoxLevelStart NONE\nset LevelsManager.m_DiamondsEarned 3\n"
              "call UIManager.SelectMenu LevelComplete\nwait 1\nscreenshot level-complete\n";
    return script.str();
}
constexpr int kScreens = 22;

// A size, and whether each screen is its window's first frame (drawn from quick small renderings
// of most pictures, as a window's first frames are) or a frame of a window that has shown the
// screens before it (every picture rasterised at its size).
struct Size {
    int w, h;
    bool firstFrames;
};

class LargeScreens : public ::testing::TestWithParam<Size> {};

} // namespace

TEST_P(LargeScreens, EveryScreenDrawsAsItDoesSmaller) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the page draws with the browser's own renderer, not in frames of this size in memory";
#endif
    ASSERT_EQ(SDL_Init(0), 0);
    const Size size = GetParam();
    const int scale = size.h / 540;
    TempDir temp;
    GameApp app(SeededShippedGame(temp, 7));
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    Engine& engine = app.engine();
    Screen reference(size.w / scale, 540);
    Screen large(size.w, size.h);

    std::ostringstream out;
    ScriptRunner runner(app, out);
    InstallGameHooks(runner, app);
    int screens = 0;
    runner.screenshot = [&](const std::string& name, std::string&) {
        ++screens;
        if (!reference.painter || !large.painter) {
            ADD_FAILURE() << "no software renderer: " << SDL_GetError();
            return false;
        }
        if (size.firstFrames) large.Reopen();
        const float w = engine.screenWidth, h = engine.screenHeight;
        reference.Draw(engine);
        large.Draw(engine);
        engine.screenWidth = w, engine.screenHeight = h;
        engine.ApplyScreen();
        // Drawn right, under 2.5 % of the points differ (edges, text); a turned picture drawn from
        // the wrong texels makes it 10 %.
        EXPECT_LT(ShareUnlike(reference, large, scale), 0.05) << name;
        return true;
    };
    std::istringstream in(EveryScreen());
    EXPECT_EQ(runner.Run(in), 0) << out.str();
    EXPECT_EQ(screens, kScreens);
}

INSTANTIATE_TEST_SUITE_P(UltraHighDefinition, LargeScreens,
                         ::testing::Values(Size{3840, 2160, false}, Size{7680, 4320, true}),
                         [](const ::testing::TestParamInfo<Size>& size) {
                             return std::to_string(size.param.w) + "x" + std::to_string(size.param.h);
                         });
