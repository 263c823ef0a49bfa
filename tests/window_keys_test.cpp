// Keys as the window hands them to the game: a key press reaches the focus (Escape included, as
// the back key by default), and while a rewarded video covers the game, back or activate keys press
// its close button, since that is all there is to press.
#include "ShippedGame.h"
#include "TestSupport.h"
#include "ads/MyAdsManager.h"
#include "app/GameApp.h"
#include "platform/Invoke.h"
#include "platform/SimulatedAds.h"
#include "platform/sdl/SdlPlatform.h"
#include "screens/FocusManager.h"
#include "screens/UIManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {
class WindowKeys : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef __EMSCRIPTEN__
        GTEST_SKIP() << "the browser build's window is the page's canvas, which Node lacks";
#endif
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        app_ = std::make_unique<GameApp>(SeededShippedGame(save_, 7));
        app_->makeAds = [this] {
            auto ads = std::make_unique<SimulatedAds>(SimulatedAds::Timing{0, 0, 30});
            ads_ = ads.get();
            return ads;
        };
        std::string error;
        ASSERT_TRUE(app_->Start(error)) << error;
        window_ = sdl::Window::Open(ShippedContent(), 640, 360, "Short Order", error);
        ASSERT_NE(window_, nullptr) << error;
        Frames(192);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            window_->PumpEvents(app_->engine(), events_);
            app_->engine().Step(1 / 60.f);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    void Key(SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
        window_->PumpEvents(app_->engine(), events_);
    }
    bool Call(const char* operation, const char* argument = "") {
        std::string error;
        const bool ok = CallOperation(app_->engine().scene(), operation, argument, "", error);
        EXPECT_TRUE(ok) << operation << ": " << error;
        return ok;
    }

    TempDir save_;
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<sdl::Window> window_;
    WindowEvents events_;
    SimulatedAds* ads_ = nullptr;
};
} // namespace

TEST_F(WindowKeys, AKeyReachesTheFocusAndEscapeIsBack) {
    UIManager* ui = UIManager::Instance();
    ASSERT_EQ(ui->m_SelectedMenu, EnumMenus::ResturantSelection);
    Key(SDLK_DOWN);
    FocusManager* focus = FocusManager::Instance();
    EXPECT_TRUE(focus->RingShown());
    // Held down, an arrow key repeats and the focus moves on.
    const std::string first = focus->m_FocusedPath;
    Key(SDLK_LEFT, true);
    EXPECT_NE(focus->m_FocusedPath, first);
    Key(SDLK_ESCAPE); // back from the restaurants asks whether to quit
    Frames(30);
    EXPECT_EQ(ui->m_SelectedMenu, EnumMenus::Quit);
}

TEST_F(WindowKeys, BackOrActivateKeysCloseARewardedVideo) {
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_RETURN}) {
        ASSERT_TRUE(Call("UIManager.SelectRestaurant", "DONUT"));
        ASSERT_TRUE(Call("UIManager.SelectLevel", "2"));
        Frames(30);
        ASSERT_TRUE(Call("UIManager.SelectDialogueBoxLevelStart", "NONE"));
        Frames(30);
        ASSERT_TRUE(Call("UIManager.SelectDialogueBoxLevelFailed", "CustomerMissed"));
        for (int i = 0; i < 600 && !(MyAdsManager::Instance() && MyAdsManager::Instance()->HasVideo()); ++i)
            Frames(1);
        ASSERT_TRUE(Call("UIManager.OnBtnRewardedVideoClick", "CUSTOMER_MISSED"));
        ASSERT_NE(ads_, nullptr);
        ASSERT_TRUE(ads_->Showing());
        Key(key);
        EXPECT_FALSE(ads_->Showing()) << SDL_GetKeyName(key);
        Frames(10);
        Call("UIManager.BtnHomeClick");
        Frames(60);
    }
}

TEST_F(WindowKeys, AVirtualPadPlugsIntoTheWindowAndPlays) {
    // The test's window never has the desktop's focus, which SDL otherwise asks of pad events.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    Frames(2);
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(pad, nullptr);
    auto press = [&](SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(pad, b, 1);
        Frames(1);
        SDL_JoystickSetVirtualButton(pad, b, 0);
        Frames(1);
    };
    // The first press shows the ring; the d-pad moves it to the donut shop and A taps it.
    FocusManager* focus = FocusManager::Instance();
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_TRUE(focus->RingShown());
    for (int i = 0; i < 4 && focus->m_FocusedPath != "RestaurantSelectionSprites/Donut"; ++i)
        press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    ASSERT_EQ(focus->m_FocusedPath, "RestaurantSelectionSprites/Donut");
    press(SDL_CONTROLLER_BUTTON_A);
    Frames(60);
    EXPECT_EQ(UIManager::Instance()->m_SelectedMenu, EnumMenus::LevelSelection);
    // The window hands the game its pads' rumble; B goes back.
    EXPECT_TRUE(static_cast<bool>(app_->engine().rumble));
    press(SDL_CONTROLLER_BUTTON_B);
    Frames(30);
    EXPECT_EQ(UIManager::Instance()->m_SelectedMenu, EnumMenus::ResturantSelection);
    SDL_JoystickDetachVirtual(index);
    Frames(2);
}
