// Gamepads through SDL's game controller API, driven by SDL's virtual joystick: a pad plugged in
// while the game runs is opened, its buttons and its left stick become presses by name, rumble
// reaches it, and unplugged it is let go.
#include "platform/Engine.h"
#include "platform/sdl/SdlPads.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Hands every pending SDL event to the pads, as the window's loop does.
void Pump(SdlPads& pads, Engine& engine) {
    SDL_Event e;
    SDL_PumpEvents();
    while (SDL_PollEvent(&e)) pads.Handle(e, engine);
}
} // namespace

TEST(SdlPads, AVirtualPadPluggedInPressesByNameAndIsLetGoUnplugged) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build's pads come through the page's gamepad API, which Node lacks";
#endif
    SdlPads pads;
    ASSERT_TRUE(pads.Start()) << SDL_GetError();
    Engine engine;
    std::vector<std::string> presses;
    engine.onButtonPress = [&](const ButtonPress& p) {
        EXPECT_EQ(p.device, PressDevice::Pad);
        presses.push_back(p.name);
    };
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    Pump(pads, engine);
    ASSERT_EQ(pads.open(), 1u);
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr);

    // Buttons press once each, on the way down.
    for (SDL_GameControllerButton b :
         {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_DPAD_LEFT}) {
        SDL_JoystickSetVirtualButton(joystick, b, 1);
        Pump(pads, engine);
        SDL_JoystickSetVirtualButton(joystick, b, 0);
        Pump(pads, engine);
    }
    // The stick presses its direction once past half way, and again only after coming back.
    for (Sint16 x : {Sint16(8000), Sint16(20000), Sint16(30000), Sint16(12000), Sint16(0), Sint16(-25000)}) {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, x);
        Pump(pads, engine);
    }
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 32767);
    Pump(pads, engine);
    EXPECT_EQ(presses, (std::vector<std::string>{"a", "start", "dpleft", "leftx+", "leftx-", "lefty+"}));

    pads.Rumble(0.5f, 0.1f); // a virtual pad has no motor: nothing to see, nothing may break

    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    Pump(pads, engine);
    EXPECT_EQ(pads.open(), 0u);
    pads.Rumble(0.5f, 0.1f); // no pad: nothing to shake
}
