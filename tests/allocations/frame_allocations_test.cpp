// The C heap in steady play: the busy level played through the runner and drawn every frame as the
// window's software renderer draws it, with the C library's allocator counted for the whole process
// (bench/probe/malloc_counter.cpp is linked in); and the software renderer's scaled copies, drawn
// without a surface made and freed for each.
#include "../PainterSurface.h"
#include "../ShippedGame.h"
#include "app/GameHooks.h"
#include "app/Runner.h"
#include "bench/probe/MallocCounter.h"
#include "platform/sdl/ScaledCopies.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {
constexpr int kWidth = 1280, kHeight = 720;
// The menus before the level (4.2 s) and its first 30 s of play, at 60 frames a second.
constexpr long kWarmUpFrames = static_cast<long>((4.2 + 30) * 60);

// A software renderer on a surface of its own, cleared to a colour.
struct SoftwareTarget {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    explicit SoftwareTarget(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    ~SoftwareTarget() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    void Clear() {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 40, 90, 160, 255);
        SDL_RenderClear(renderer);
    }
    bool SamePixels(const SoftwareTarget& other) const {
        SDL_RenderFlush(renderer);
        SDL_RenderFlush(other.renderer);
        return std::memcmp(surface->pixels, other.surface->pixels,
                           static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h)) == 0;
    }
};

// A picture with colours and partly transparent texels, as a texture of `target`'s renderer.
SDL_Texture* Picture(SDL_Renderer* renderer) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 12, 9, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            px[y * s->pitch / 4 + x] =
                SDL_MapRGBA(s->format, static_cast<Uint8>(20 * x), static_cast<Uint8>(25 * y),
                            static_cast<Uint8>(200 - 10 * x), static_cast<Uint8>(60 + 20 * y));
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}
} // namespace

TEST(FrameAllocations, ScaledCopiesDrawAsTheRendererAndAllocateNothingOnceWarm) {
    ASSERT_EQ(SDL_Init(0), 0);
    struct Case {
        const char* what;
        SDL_BlendMode blend;
        SDL_Color mod;
        bool part; // a part of the picture, not all of it
        SDL_FRect dst;
        bool scaled; // drawn by ScaledCopies, not left to the renderer
    };
    const Case cases[] = {
        {"blended, enlarged",
         SDL_BLENDMODE_BLEND,
         {255, 255, 255, 255},
         false,
         {3.6f, 5.2f, 30.7f, 21.9f},
         true},
        {"blended, shrunk, faded", SDL_BLENDMODE_BLEND, {255, 255, 255, 128}, false, {10, 4, 7, 5}, true},
        {"blended, tinted", SDL_BLENDMODE_BLEND, {255, 120, 40, 255}, true, {0, 0, 40, 33}, true},
        {"opaque, tinted and faded", SDL_BLENDMODE_NONE, {90, 200, 255, 200}, false, {20, 20, 25, 17}, true},
        {"crossing the target's edge",
         SDL_BLENDMODE_BLEND,
         {255, 255, 255, 255},
         false,
         {44, -6, 36, 30},
         true},
        {"opaque, plain: scaled by the renderer itself",
         SDL_BLENDMODE_NONE,
         {255, 255, 255, 255},
         false,
         {5, 5, 24, 18},
         false},
        {"unscaled", SDL_BLENDMODE_BLEND, {255, 255, 255, 200}, false, {7, 9, 12, 9}, false},
    };
    SoftwareTarget mine(64, 48), sdls(64, 48);
    ASSERT_TRUE(mine.renderer && sdls.renderer) << SDL_GetError();
    ASSERT_TRUE(sdl::ScaledCopies::Needed(mine.renderer));
    sdl::ScaledCopies copies(mine.renderer);
    SDL_Texture* myPicture = Picture(mine.renderer);
    SDL_Texture* sdlPicture = Picture(sdls.renderer);
    ASSERT_TRUE(myPicture && sdlPicture) << SDL_GetError();
    const SDL_Rect part{2, 1, 8, 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SDL_Rect* src = c.part ? &part : nullptr;
        auto drawMine = [&] {
            if (copies.Copy(myPicture, c.blend, c.mod, src, c.dst)) return true;
            SDL_SetTextureBlendMode(myPicture, c.blend);
            SDL_SetTextureColorMod(myPicture, c.mod.r, c.mod.g, c.mod.b);
            SDL_SetTextureAlphaMod(myPicture, c.mod.a);
            SDL_RenderCopyF(mine.renderer, myPicture, src, &c.dst);
            return false;
        };
        mine.Clear();
        sdls.Clear();
        EXPECT_EQ(drawMine(), c.scaled);
        SDL_SetTextureBlendMode(sdlPicture, c.blend);
        SDL_SetTextureColorMod(sdlPicture, c.mod.r, c.mod.g, c.mod.b);
        SDL_SetTextureAlphaMod(sdlPicture, c.mod.a);
        SDL_RenderCopyF(sdls.renderer, sdlPicture, src, &c.dst);
        EXPECT_TRUE(mine.SamePixels(sdls)) << "the copy differs from the renderer's own";
        if (!c.scaled) continue;
        // Drawn again, it allocates nothing, and leaves the renderer drawing where it drew.
        const uint64_t before = shortorder_main_thread_allocations();
        for (int i = 0; i < 3; ++i) {
            mine.Clear();
            drawMine();
            SDL_RenderFlush(mine.renderer);
        }
        EXPECT_EQ(shortorder_main_thread_allocations() - before, 0u);
        EXPECT_EQ(SDL_GetRenderTarget(mine.renderer), nullptr);
    }

    // Within a clip, only the clip's pixels change.
    mine.Clear();
    sdls.Clear();
    const SDL_Rect clip{10, 8, 9, 7};
    SDL_RenderSetClipRect(mine.renderer, &clip);
    ASSERT_TRUE(copies.Copy(myPicture, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, nullptr, {4, 2, 40, 30}));
    SDL_RenderFlush(mine.renderer);
    SDL_Rect kept{};
    SDL_RenderGetClipRect(mine.renderer, &kept);
    EXPECT_TRUE(SDL_RectEquals(&kept, &clip)) << "the clip is not as it was";
    SDL_SetRenderDrawColor(sdls.renderer, 0, 0, 0, 0);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const SDL_Point p{x, y};
            const Uint32 a = static_cast<Uint32*>(mine.surface->pixels)[y * mine.surface->pitch / 4 + x];
            const Uint32 b = static_cast<Uint32*>(sdls.surface->pixels)[y * sdls.surface->pitch / 4 + x];
            if (!SDL_PointInRect(&p, &clip)) {
                ASSERT_EQ(a, b) << "a pixel outside the clip changed at " << x << "," << y;
            }
        }
    SDL_DestroyTexture(myPicture);
    SDL_DestroyTexture(sdlPicture);
}

TEST(FrameAllocations, SteadyFramesOfTheBusyLevelAllocateAlmostNever) {
    ASSERT_EQ(SDL_Init(0), 0);
    std::ifstream script(std::string(SHORTORDER_SOURCE_DIR) + "/bench/scripts/busy_donut30.txt");
    ASSERT_TRUE(script) << "the busy level's script is missing";

    TempDir temp;
    GameApp app(SeededShippedGame(temp, 7));
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    Engine& engine = app.engine();
    engine.screenWidth = kWidth, engine.screenHeight = kHeight;
    // As in the window's own loop: no event lines are made for a runner to read.
    engine.events.recording = false;
    PainterSurface target;
    target.Open(kWidth, kHeight);
    ASSERT_TRUE(target.painter) << SDL_GetError();

    std::ostringstream out;
    ScriptRunner runner(app, out);
    InstallGameHooks(runner, app);
    long frame = 0, steadyFrames = 0, allocatingFrames = 0;
    uint64_t before = 0, rasterisedBefore = 0, allocations = 0, mostInAFrame = 0;
    std::string firstFrames; // the first frames that allocated, and how much
    // The runner's own commands between frames (taps included) are not counted: a frame is its
    // step and its drawing.
    runner.beforeFrame = [&] {
        before = shortorder_main_thread_allocations();
        rasterisedBefore = target.painter->rasterisations();
    };
    runner.afterFrame = [&] {
        target.Draw(engine);
        const uint64_t n = shortorder_main_thread_allocations() - before;
        if (frame++ < kWarmUpFrames || target.painter->rasterisations() != rasterisedBefore) return;
        ++steadyFrames;
        allocations += n;
        mostInAFrame = std::max(mostInAFrame, n);
        if (n > 0 && allocatingFrames++ < 8)
            firstFrames += " " + std::to_string(frame) + ":" + std::to_string(n);
    };
    EXPECT_EQ(runner.Run(script), 0) << out.str();
    ASSERT_GT(steadyFrames, 600) << "the level ends too soon to show its steady play";
    // What is left: a customer figure's first orders, and a picture looked up again after the
    // cache let it go (its file read for its size): a frame in twenty at most, none allocating
    // more than a few times.
    EXPECT_LE(allocatingFrames * 20, steadyFrames)
        << allocations << " allocations in " << allocatingFrames << " of " << steadyFrames
        << " frames (frame:allocations):" << firstFrames;
    EXPECT_LE(mostInAFrame, 4u) << firstFrames;
}

// A clock of digits, outlined, at the sizes the HUD shows it: once its glyphs are made and a
// dropped value has left its texture, a new value is drawn without touching the heap.
TEST(FrameAllocations, AClockChangeAllocatesNothingOnceWarm) {
    ASSERT_EQ(SDL_Init(0), 0);
    for (bool bold : {false, true})
        for (float fontSize : {22.0f, 36.0f}) {
            Engine engine;
            engine.screenWidth = kWidth, engine.screenHeight = kHeight;
            GameObject* cam = engine.scene().CreateObject("Camera");
            cam->camera = std::make_unique<Camera>();
            cam->camera->orthographicSize = 5;
            engine.ApplyScreen();
            GameObject* canvas = engine.scene().CreateObject("Canvas");
            canvas->isUI = true;
            GameObject* clock = engine.scene().CreateObject("Clock", canvas);
            clock->isUI = true;
            clock->rectSize = {240, 70};
            clock->text = std::make_unique<UIText>();
            clock->text->bold = bold;
            clock->text->fontSize = fontSize;
            clock->text->outline = {0, 0, 0, 1};
            clock->text->color = {1, 1, 1, 1};
            LayOutCanvas(canvas, kWidth, kHeight);
            PainterSurface target;
            target.Open(kWidth, kHeight);
            ASSERT_TRUE(target.painter) << SDL_GetError();
            target.painter->SetCacheBudget(1); // every value not drawn in a frame is dropped after it
            auto show = [&](int seconds) {
                char value[16];
                std::snprintf(value, sizeof value, " %02d:%02d", seconds / 60, seconds % 60);
                clock->text->text = value; // within the string's own storage
                target.Draw(engine);
            };
            for (int s = 0; s < 20; ++s) show(s); // every digit's glyph made, the textures kept
            std::string allocating;
            for (int s = 20; s < 200; ++s) {
                const uint64_t before = shortorder_main_thread_allocations();
                show(s);
                const uint64_t n = shortorder_main_thread_allocations() - before;
                if (n > 0 && allocating.size() < 200)
                    allocating += " " + clock->text->text + ":" + std::to_string(n);
            }
            EXPECT_EQ(allocating, "") << "bold " << bold << ", size " << fontSize << " (value:allocations)";
        }
}
