// On a phone's screen (2532 x 1170 pixels, device scale 3) with almost no time per frame for
// pictures, as a slow phone has: from the restaurant selection through the level selection to a
// level's kitchen and its dialogs, no frame rasterises more than such a phone does in a thirtieth
// of a second (a large picture comes in bands over several frames instead), and each screen
// settles sharp, every picture at its size, within a second.
#include "PainterSurface.h"
#include "ShippedGame.h"
#include "app/ComingScreens.h"
#include "platform/Engine.h"
#include "platform/sdl/Painter.h"
#include "screens/UIManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// What a slow phone rasterises in 33 ms (about 55 ns a texel in the browser).
constexpr uint64_t kTexelsIn33ms = 600000;
constexpr int kSettleFrames = 90;

TEST(PhoneFrames, NoFrameRasterisesMoreThanAPhoneHasTimeForAndEachScreenSettlesSharp) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the page draws with the browser's own renderer";
#endif
    ASSERT_EQ(SDL_Init(0), 0);
    TempDir temp;
    GameApp app(ShippedGameAt(temp, 2532, 1170));
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    Engine& engine = app.engine();
    PainterSurface screen;
    screen.Open(2532, 1170);
    ASSERT_TRUE(screen.painter) << "no software renderer: " << SDL_GetError();
    sdl::Painter& painter = *screen.painter;
    painter.SetRasterBudget(1e-9);
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);

    // One frame as the window draws it, with what is coming prepared as the window's loop asks.
    auto frame = [&] {
        engine.Step(1.0f / 60);
        bool loading = ui->m_SelectedMenu == EnumMenus::Loading;
        ComingScreens coming = ComingNow();
        painter.SetComing(std::move(coming.roots), coming.secondsPerFrame);
        screen.Draw(engine);
        return loading;
    };
    for (int i = 0; i < 60 * 6 && frame(); ++i) {
    }
    ASSERT_EQ(ui->m_SelectedMenu, EnumMenus::ResturantSelection);

    struct Step {
        const char* screen;
        std::function<void()> open;
    };
    const std::vector<Step> steps = {
        {"the restaurant selection", [] {}},
        {"the level selection", [&] { ui->SelectRestaurant(static_cast<int>(EnumRestaurantNames::DONUT)); }},
        {"the kitchen and its target dialog", [&] { ui->SelectLevel(0); }},
        {"the kitchen", [&] { ui->SelectDialogueBoxLevelStart(static_cast<int>(EnumDialogueBoxes::NONE)); }},
        {"the pause menu", [&] { ui->OnBtnPause(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.screen);
        step.open();
        uint64_t most = 0;
        int settled = -1;
        for (int i = 0; i < kSettleFrames * 2; ++i) {
            frame();
            most = std::max(most, painter.texelsLastFrame());
            if (settled < 0 && i > 30 && painter.LastFrameComplete()) settled = i;
        }
        EXPECT_LE(most, kTexelsIn33ms);
        EXPECT_GE(settled, 0) << "still drawn from stand-ins after " << kSettleFrames * 2 << " frames";
        EXPECT_LE(settled, kSettleFrames);
    }
}

} // namespace
