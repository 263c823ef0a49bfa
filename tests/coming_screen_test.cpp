// The restaurant selection that follows the loading screen is made ready while the loading screen
// shows: its pictures are rasterised at full size then, so that it opens sharp, with no quick
// small renderings and no picture rasterised as it zooms into place. The painter draws on a
// software renderer with almost no time per frame for pictures, as a slow phone has.
#include "PainterSurface.h"
#include "ShippedGame.h"
#include "platform/Engine.h"
#include "platform/sdl/Painter.h"
#include "screens/UIManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Opening {
    uint64_t previews = 0, rasterisations = 0; // during the selection's first second
    bool opened = false;
};

// Runs the shipped game from its start to a second into the restaurant selection, drawing every
// frame; with `prepare`, the selection is announced as coming while the loading screen shows.
Opening OpenSelection(bool prepare) {
    Opening seen;
    TempDir temp;
    GameApp app(SeededShippedGame(temp, 3));
    std::string error;
    if (!app.Start(error)) {
        ADD_FAILURE() << error;
        return seen;
    }
    Engine& engine = app.engine();
    PainterSurface screen;
    screen.Open(static_cast<int>(engine.screenWidth), static_cast<int>(engine.screenHeight));
    if (screen.painter) screen.painter->SetRasterBudget(1e-9);
    if (!screen.painter) {
        ADD_FAILURE() << "no software renderer: " << SDL_GetError();
        return seen;
    }
    sdl::Painter& painter = *screen.painter;
    uint64_t previews = 0, rasterisations = 0;
    int selectionFrames = 0;
    for (int frame = 0; frame < 60 * 6 && selectionFrames < 60; ++frame) {
        engine.Step(1.0f / 60);
        UIManager* ui = UIManager::Instance();
        bool loading = ui && ui->m_SelectedMenu == EnumMenus::Loading;
        if (prepare && loading)
            painter.SetComing({ui->m_ResturantSelectionMenu, ui->m_ResturantSelectionMenuSprites}, 0.5);
        else
            painter.SetComing({}, 0);
        if (!loading && selectionFrames == 0) {
            seen.opened = ui && ui->m_SelectedMenu == EnumMenus::ResturantSelection;
            previews = painter.previews();
            rasterisations = painter.rasterisations();
        }
        painter.DrawScene(engine, engine.screenWidth, engine.screenHeight);
        if (!loading) ++selectionFrames;
    }
    seen.previews = painter.previews() - previews;
    seen.rasterisations = painter.rasterisations() - rasterisations;
    return seen;
}

} // namespace

TEST(ComingScreen, TheRestaurantSelectionOpensSharpAfterTheLoadingScreen) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the page draws with the browser's own renderer";
#endif
    ASSERT_EQ(SDL_Init(0), 0);
    Opening unprepared = OpenSelection(false);
    Opening prepared = OpenSelection(true);
    ASSERT_TRUE(unprepared.opened && prepared.opened);
    // Unprepared, the slow screen opens blurred and sharpens over the following frames.
    EXPECT_GT(unprepared.previews, 0u);
    // Prepared, nothing is blurred and only its texts are rasterised as it opens.
    EXPECT_EQ(prepared.previews, 0u);
    EXPECT_LT(prepared.rasterisations + 5, unprepared.rasterisations)
        << prepared.rasterisations << " against " << unprepared.rasterisations;
}
