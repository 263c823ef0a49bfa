// Flavours and sauces are told apart at a glance: drawn at an order bubble's size, a sauce on an
// ice cream or a steak leaves most of what lies under it in view, and the sauce itself shows.
#include "TestSupport.h"
#include "platform/Engine.h"
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

namespace {
struct Rgb {
    int r, g, b;
};
bool Near(Rgb a, Rgb b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// The pixels of the given colour when the pictures are stacked as a bubble's slot stacks them,
// 60 pixels tall on a 200 x 100 screen.
int CountColour(const std::vector<std::string>& pictures, Rgb colour, float aspect) {
    TempDir tmp;
    Engine engine;
    engine.screenWidth = 200;
    engine.screenHeight = 100;
    GameObject* cam = engine.scene().CreateObject("Camera");
    cam->camera = std::make_unique<Camera>();
    cam->camera->orthographicSize = 1; // 50 pixels a unit
    for (const std::string& p : pictures) {
        GameObject* o = engine.scene().CreateObject(p);
        o->sprite = std::make_unique<Sprite>();
        o->sprite->picture = p;
        o->sprite->size = {1.2f * aspect, 1.2f};
    }
    const std::string path = (std::filesystem::path(tmp.path()) / "shot.png").string();
    std::string error;
    EXPECT_TRUE(sdl::SaveScreenshot(engine, ShippedContent(), path, error)) << error;
    SDL_Surface* raw = IMG_Load(path.c_str());
    EXPECT_NE(raw, nullptr);
    if (!raw) return 0;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    int n = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
            Rgb c{static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                  static_cast<int>(p & 255)};
            n += Near(c, colour, 24) ? 1 : 0;
        }
    SDL_FreeSurface(s);
    return n;
}
} // namespace

TEST(OrderPictures, ASauceLeavesMostOfWhatItCoversInViewAndShowsItself) {
    struct Case {
        const char* base;
        Rgb baseColour;
        const char* sauce;
        Rgb sauceColour;
        float aspect;
    } cases[] = {
        {"icecream/on_cone_vanilla",
         {0xFF, 0xF1, 0xCC},
         "icecream/on_cone_choco_sauce",
         {0x4A, 0x24, 0x15},
         100.f / 160},
        {"icecream/on_cone_chocolate",
         {0x8E, 0x5B, 0x3D},
         "icecream/on_cone_choco_sauce",
         {0x4A, 0x24, 0x15},
         100.f / 160},
        {"steak/on_steak", {0x9C, 0x4F, 0x27}, "steak/on_steak_black_sauce", {0x1B, 0x14, 0x12}, 150.f / 100},
        {"steak/on_steak",
         {0x9C, 0x4F, 0x27},
         "steak/on_steak_yellow_sauce",
         {0xF2, 0xC1, 0x2E},
         150.f / 100},
    };
    for (const Case& c : cases) {
        const int plain = CountColour({c.base}, c.baseColour, c.aspect);
        const int sauced = CountColour({c.base, c.sauce}, c.baseColour, c.aspect);
        ASSERT_GT(plain, 100) << c.base;
        EXPECT_GE(sauced * 2, plain) << c.base << " under " << c.sauce << ": " << sauced << " of " << plain;
        EXPECT_GT(CountColour({c.base, c.sauce}, c.sauceColour, c.aspect), 40) << c.sauce;
    }
}
