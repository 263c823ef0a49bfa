// The software renderer redraws only what changed since the frame before. Played through menus,
// a level start, cooking, serving and a change of screen size, every frame so drawn must be the
// same, pixel for pixel, as the frame drawn whole.
#include "PainterSurface.h"
#include "ShippedGame.h"
#include "app/GameHooks.h"
#include "app/Runner.h"
#include "platform/Engine.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/Painter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

// Copies the pixels of `area` from one surface to another of the same size and format.
void CopyArea(const SDL_Surface* from, SDL_Surface* to, const SDL_Rect& area) {
    for (int row = area.y; row < area.y + area.h; ++row)
        std::memcpy(static_cast<Uint8*>(to->pixels) + row * to->pitch + area.x * 4,
                    static_cast<const Uint8*>(from->pixels) + row * from->pitch + area.x * 4,
                    static_cast<size_t>(area.w) * 4);
}

// A painter on its own software-rendered surface, and a screen that shows what a window would
// send to the display: after each frame, the painter's changed areas (all of it when drawn whole).
// The painter's surface, and the screen it presents to: only the areas it reports as changed
// reach the screen, which starts magenta.
struct Target : PainterSurface {
    SDL_Surface* screen = nullptr;
    size_t presentedAreas = 0; // of the last frame (0 also when drawn whole)
    void Open(int w, int h, const std::string& content = ShippedContent()) {
        Close();
        PainterSurface::Open(w, h, content);
        screen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 0, 255)); // nothing shown yet
    }
    void Present() {
        presentedAreas = 0;
        if (painter->ChangedWhole()) {
            CopyArea(surface, screen, {0, 0, surface->w, surface->h});
            return;
        }
        for (const SDL_Rect& area : painter->ChangedAreas()) {
            SDL_Rect inside{};
            const SDL_Rect all{0, 0, surface->w, surface->h};
            if (SDL_IntersectRect(&area, &all, &inside)) CopyArea(surface, screen, inside);
            ++presentedAreas;
        }
    }
    void Close() {
        PainterSurface::Close();
        if (screen) SDL_FreeSurface(screen);
        screen = nullptr;
    }
    ~Target() { Close(); }
};

// How many pixels differ, and the first that does.
size_t Differences(const SDL_Surface* a, const SDL_Surface* b, int& x, int& y) {
    size_t n = 0;
    for (int row = 0; row < a->h; ++row) {
        const auto* pa =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + row * a->pitch);
        const auto* pb =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + row * b->pitch);
        if (std::memcmp(pa, pb, static_cast<size_t>(a->w) * 4) == 0) continue;
        for (int col = 0; col < a->w; ++col)
            if ((pa[col] & 0xFFFFFF) != (pb[col] & 0xFFFFFF) && n++ == 0) x = col, y = row;
    }
    return n;
}

// A world scene of a few rectangles and pictures on a 640x360 screen. The camera sees 10 units of
// height, 36 pixels a unit, so shapes are placed by their pixels from the top-left corner.
class SmallScene {
public:
    static constexpr int kW = 640, kH = 360;
    SmallScene() {
        engine.screenWidth = kW, engine.screenHeight = kH;
        GameObject* cam = engine.scene().CreateObject("Camera");
        cam->camera = std::make_unique<Camera>();
        cam->camera->orthographicSize = 5;
        engine.ApplyScreen();
    }
    GameObject* Add(const std::string& picture, Color color, int order, float x, float y, float w, float h) {
        GameObject* o = engine.scene().CreateObject("shape");
        o->sprite = std::make_unique<Sprite>();
        o->sprite->shape = picture.empty() ? SpriteShape::Rect : SpriteShape::Picture;
        o->sprite->picture = picture;
        o->sprite->color = color;
        o->sprite->sortingOrder = order;
        o->localPosition = {(x + w / 2 - kW / 2.0f) / 36, (kH / 2.0f - y - h / 2) / 36, 0};
        o->sprite->size = {w / 36, h / 36};
        return o;
    }
    Engine engine;
};

// Pictures of one flat colour, 100x100.
std::string FlatPictures(const TempDir& dir) {
    namespace fs = std::filesystem;
    fs::path art = fs::path(dir.path()) / "art/t";
    fs::create_directories(art);
    for (const char* colour : {"red", "blue"})
        std::ofstream(art / (std::string(colour) + ".svg"))
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
            << "<rect width=\"100\" height=\"100\" fill=\"" << colour << "\"/></svg>";
    return dir.path();
}

// An overlay of the binding's kind: a translucent UI band in a scene of its own, drawn after the
// small scene.
struct BandOverlay {
    Scene scene;
    BandOverlay() {
        GameObject* canvas = scene.CreateObject("Canvas");
        canvas->isUI = true;
        GameObject* band = scene.CreateObject("Band", canvas);
        band->isUI = true;
        band->rectSize = {300, 40};
        band->sprite = std::make_unique<Sprite>();
        band->sprite->shape = SpriteShape::Rect;
        band->sprite->color = {0.1f, 0.1f, 0.6f, 0.9f};
        LayOutCanvas(canvas, SmallScene::kW, SmallScene::kH);
    }
};

} // namespace

TEST(PartialRedraw, EveryFrameOfPlayMatchesTheFrameDrawnWhole) {
    ASSERT_EQ(SDL_Init(0), 0);
    std::ifstream file(std::string(SHORTORDER_SOURCE_DIR) + "/bench/scripts/busy_donut30.txt");
    ASSERT_TRUE(file) << "the busy level's script is missing";
    // Its first two rounds of play, then a narrower, taller screen for a few seconds.
    std::ostringstream script;
    std::string line;
    for (int i = 0; i < 120 && std::getline(file, line); ++i) script << line << "\n";
    const int resizeAt = 40; // frames before the end
    script << "wait 0.5\ntap DonutRaw\nwait 0.5\n";

    TempDir temp;
    GameApp app(SeededShippedGame(temp, 7));
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    Engine& engine = app.engine();
    engine.screenWidth = 1280, engine.screenHeight = 720;

    Target partial, whole;
    int frames = 0;
    const int total = [&] {
        std::istringstream lines(script.str());
        float seconds = 0;
        for (std::string l; std::getline(lines, l);)
            if (l.rfind("wait ", 0) == 0) seconds += std::stof(l.substr(5));
        return static_cast<int>(seconds * 60);
    }();
    size_t firstBad = 0, firstBadShown = 0;
    std::string report, reportShown;
    std::ostringstream out;
    ScriptRunner runner(app, out);
    InstallGameHooks(runner, app);
    runner.afterFrame = [&] {
        if (frames == total - resizeAt) engine.screenWidth = 900, engine.screenHeight = 1000;
        int w = static_cast<int>(engine.screenWidth), h = static_cast<int>(engine.screenHeight);
        if (!partial.surface || partial.surface->w != w || partial.surface->h != h) {
            partial.Open(w, h);
            whole.Open(w, h);
        }
        partial.Draw(engine);
        partial.Present();
        whole.painter->Invalidate();
        whole.Draw(engine);
        ++frames;
        auto compare = [&](const SDL_Surface* drawn, size_t& first, std::string& what) {
            int x = 0, y = 0;
            size_t bad = Differences(drawn, whole.surface, x, y);
            if (bad && what.empty()) {
                first = bad;
                what = "frame " + std::to_string(frames) + ": " + std::to_string(bad) +
                       " pixels differ, the first at " + std::to_string(x) + "," + std::to_string(y);
            }
        };
        compare(partial.surface, firstBad, report);
        // What only the changed areas sent to a display shows is the whole frame too.
        compare(partial.screen, firstBadShown, reportShown);
    };
    std::istringstream in(script.str());
    EXPECT_EQ(runner.Run(in), 0) << out.str().substr(0, 2000);
    EXPECT_GT(frames, 1000);
    EXPECT_EQ(firstBad, 0u) << report;
    EXPECT_EQ(firstBadShown, 0u) << "presented: " << reportShown;
    EXPECT_EQ(partial.surface->w, 900) << "the screen never changed";
}

// Where a frame differs from the one before: the rectangles of what moved, came or went.
TEST(PartialRedraw, ChangedAreasAreWhatCameWentOrChanged) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 10, 10);
    ASSERT_NE(tex, nullptr) << SDL_GetError();
    const SDL_Color white{255, 255, 255, 255};
    // A backdrop, a small square, a copy (maybe scaled), maybe a second copy, and a small fill
    // on the copy's right.
    auto frame = [&](sdl::DrawList& list, float x, SDL_Color square, bool scaled, bool second,
                     SDL_Color top) {
        list.Begin(400, 300);
        list.Fill({0, 0, 400, 300}, {10, 20, 30, 255}, nullptr);
        list.Fill({200, 200, 20, 20}, square, nullptr);
        list.Copy(tex, SDL_BLENDMODE_BLEND, white, nullptr, {x, 50, scaled ? 30.0f : 10.0f, 10}, 0, nullptr);
        if (second) list.Copy(tex, SDL_BLENDMODE_BLEND, white, nullptr, {300, 20, 10, 10}, 0, nullptr);
        list.Fill({120, 52, 4, 4}, top, nullptr);
    };
    const SDL_Color grey{90, 90, 90, 255}, black{0, 0, 0, 255};
    struct Case {
        const char* what;
        float x;
        SDL_Color square;
        bool scaled, second;
        SDL_Color top;
        std::vector<SDL_Rect> areas;
    };
    const std::vector<Case> cases = {
        {"nothing changed", 100, grey, false, false, grey, {}},
        {"a copy moved: where it was and where it is",
         150,
         grey,
         false,
         false,
         grey,
         {{99, 49, 12, 12}, {149, 49, 12, 12}}},
        {"a fill changed colour", 100, black, false, false, grey, {{199, 199, 22, 22}}},
        {"a copy came", 100, grey, false, true, grey, {{299, 19, 12, 12}}},
        {"a fill changed beside a plain copy", 100, grey, false, false, black, {{119, 51, 6, 6}}},
        // A scaled copy samples differently when cut, so the area takes all of it in.
        {"a fill changed over a scaled copy", 100, grey, true, false, black, {{99, 49, 32, 12}}},
    };
    for (const Case& c : cases) {
        sdl::DrawList before, now;
        frame(before, 100, grey, c.scaled, false, grey);
        frame(now, c.x, c.square, c.scaled, c.second, c.top);
        std::vector<SDL_Rect> areas;
        EXPECT_TRUE(now.ChangesSince(before, areas)) << c.what;
        ASSERT_EQ(areas.size(), c.areas.size()) << c.what;
        for (const SDL_Rect& want : c.areas) {
            bool found = false;
            for (const SDL_Rect& a : areas) found |= SDL_RectEquals(&a, &want);
            EXPECT_TRUE(found) << c.what << ": no area " << want.x << "," << want.y << " " << want.w << "x"
                               << want.h;
        }
    }

    // A texture destroyed and another made in its place, at its address (textures are made until
    // one lands there, as the allocator is wont to do): what drew the old one is redrawn.
    sdl::DrawList before, now;
    frame(before, 100, grey, false, false, grey);
    const uintptr_t oldAddress = reinterpret_cast<uintptr_t>(tex);
    SDL_DestroyTexture(tex);
    auto make = [r] {
        return SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 10, 10);
    };
    std::vector<SDL_Texture*> elsewhere; // kept until one lands in its place (a sanitizer never reuses)
    for (tex = make(); reinterpret_cast<uintptr_t>(tex) != oldAddress && elsewhere.size() < 64; tex = make())
        elsewhere.push_back(tex);
    frame(now, 100, grey, false, false, grey);
    std::vector<SDL_Rect> areas;
    EXPECT_TRUE(now.ChangesSince(before, areas));
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].x, 99);
    // A new size, or most of the target changed: drawn whole.
    now.Begin(300, 300);
    EXPECT_FALSE(now.ChangesSince(before, areas));
    frame(now, 100, grey, false, false, grey);
    now.Fill({0, 0, 400, 300}, {1, 1, 1, 128}, nullptr);
    EXPECT_FALSE(now.ChangesSince(before, areas));

    SDL_DestroyTexture(tex);
    for (SDL_Texture* t : elsewhere) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
}

// Small scenes that reach the corners of redrawing only what changed: each frame drawn so must be
// the frame drawn whole.
TEST(PartialRedraw, SmallScenesMatchTheirFramesDrawnWhole) {
    ASSERT_EQ(SDL_Init(0), 0);
    TempDir dir;
    const std::string content = FlatPictures(dir);
    const Color grey{0.4f, 0.4f, 0.4f, 1}, halfWhite{1, 1, 1, 0.5f};
    struct Case {
        const char* what;
        size_t cacheBudget; // bytes (0: as the game has)
        // Builds the scene and returns what changes it for frame n.
        std::function<std::function<void(int)>(SmallScene&)> build;
    };
    const Case cases[] = {
        // The red picture's texture is dropped to make room for the blue one's, which the
        // allocator may well make at the same address: the blue one must still be drawn.
        {"a picture evicted for another in its place under a tiny texture budget", 150000,
         [](SmallScene& s) -> std::function<void(int)> {
             GameObject* top = s.Add("t/red", Color{}, 0, 100, 60, 200, 150);
             return [top](int n) { top->sprite->picture = n < 3 ? "t/red" : "t/blue"; };
         }},
        // The backdrop's right edge falls inside pixel 600, which it does not fill; a change beside
        // it must still clear that pixel before the translucent square over it is drawn again.
        {"an opaque backdrop at a fractional position", 0,
         [grey, halfWhite](SmallScene& s) -> std::function<void(int)> {
             s.Add("", grey, 0, 39.2f, 18, 561.6f, 324);
             GameObject* changing = s.Add("", Color::Red(), 1, 580, 170, 19.5f, 20);
             s.Add("", halfWhite, 2, 590, 150, 30, 60);
             return [changing](int n) { changing->sprite->color = n % 2 ? Color::Green() : Color::Red(); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmallScene scene;
        std::function<void(int)> change = c.build(scene);
        auto open = [&](Target& t) {
            t.Open(SmallScene::kW, SmallScene::kH, content);
            t.painter->SetCacheBudget(c.cacheBudget);
        };
        Target partial, whole;
        open(partial);
        open(whole);
        for (int n = 0; n < 6; ++n) {
            change(n);
            partial.Draw(scene.engine);
            partial.Present();
            whole.painter->Invalidate();
            whole.Draw(scene.engine);
            int x = 0, y = 0;
            size_t bad = Differences(partial.surface, whole.surface, x, y);
            EXPECT_EQ(bad, 0u) << "frame " << n << ": the first at " << x << "," << y;
            bad = Differences(partial.screen, whole.surface, x, y);
            EXPECT_EQ(bad, 0u) << "presented, frame " << n << ": the first at " << x << "," << y;
        }
    }
}

// What a window sends to the display: nothing for a frame that changed nothing; for the others,
// areas that take in every pixel the frame changed, an overlay drawn over the scene included.
TEST(PartialRedraw, PresentedAreasAreWhatChanged) {
    ASSERT_EQ(SDL_Init(0), 0);
    TempDir dir;
    const std::string content = FlatPictures(dir);
    SmallScene scene;
    scene.Add("", Color{0.4f, 0.4f, 0.4f, 1}, 0, 0, 0, 640, 360);
    GameObject* moving = scene.Add("t/red", Color{}, 1, 100, 60, 50, 50);
    BandOverlay overlay;

    Target partial, whole;
    partial.Open(SmallScene::kW, SmallScene::kH, content);
    whole.Open(SmallScene::kW, SmallScene::kH, content);
    struct Frame {
        const char* what;
        float x;          // of the moving picture, in pixels from the left
        bool withOverlay; // the band drawn over the scene
        bool still;       // nothing differs from the frame before
    };
    const Frame frames[] = {
        {"the first frame", 100, false, false},        {"nothing changed", 100, false, true},
        {"a picture moved", 180, false, false},        {"nothing changed again", 180, false, true},
        {"an overlay came", 180, true, false},         {"the overlay went", 180, false, false},
        {"nothing changed at last", 180, false, true},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        moving->localPosition.x = (f.x + 25 - SmallScene::kW / 2.0f) / 36;
        partial.Draw(scene.engine);
        if (f.withOverlay) partial.painter->DrawOverlay(overlay.scene, SmallScene::kW, SmallScene::kH);
        SDL_RenderFlush(partial.renderer);
        partial.Present();
        whole.painter->Invalidate();
        whole.Draw(scene.engine);
        if (f.withOverlay) whole.painter->DrawOverlay(overlay.scene, SmallScene::kW, SmallScene::kH);
        SDL_RenderFlush(whole.renderer);
        if (f.still) {
            EXPECT_FALSE(partial.painter->ChangedWhole());
            EXPECT_EQ(partial.presentedAreas, 0u);
        } else if (&f != &frames[0]) {
            EXPECT_FALSE(partial.painter->ChangedWhole());
            EXPECT_GT(partial.presentedAreas, 0u);
        }
        int x = 0, y = 0;
        size_t bad = Differences(partial.screen, whole.surface, x, y);
        EXPECT_EQ(bad, 0u) << "the first at " << x << "," << y;
    }
}

// A target that keeps no pixels from frame to frame (an accelerated renderer's back buffer; here
// a render target texture, which the painter treats so) is drawn whole when anything changed and
// not at all when nothing did, an overlay coming over a still scene included.
TEST(PartialRedraw, ATargetKeepingNoPixelsIsDrawnWholeOrNotAtAll) {
    ASSERT_EQ(SDL_Init(0), 0);
    TempDir dir;
    const std::string content = FlatPictures(dir);
    SmallScene scene;
    scene.Add("", Color{0.4f, 0.4f, 0.4f, 1}, 0, 0, 0, 640, 360);
    GameObject* moving = scene.Add("t/red", Color{}, 1, 100, 60, 50, 50);
    BandOverlay overlay;

    const int w = SmallScene::kW, h = SmallScene::kH;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    ASSERT_NE(target, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_SetRenderTarget(renderer, target), 0);
    auto painter = std::make_unique<sdl::Painter>(renderer, content);
    ASSERT_FALSE(painter->KeepsPixels());
    SDL_Surface* drawn = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* magenta = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(magenta, nullptr, SDL_MapRGB(magenta->format, 255, 0, 255));

    Target whole;
    whole.Open(w, h, content);
    struct Frame {
        const char* what;
        float x;
        bool withOverlay;
        bool drawn; // anything changed since the frame before
    };
    const Frame frames[] = {
        {"the first frame", 100, false, true},
        {"nothing changed", 100, false, false},
        {"a picture moved", 180, false, true},
        {"nothing changed again", 180, false, false},
        {"an overlay came over a still scene", 180, true, true},
        {"the overlay stays", 180, true, true},
        {"the overlay went", 180, false, true},
        {"nothing changed at last", 180, false, false},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        // What the target held is lost, as a back buffer's is after a present.
        SDL_SetRenderDrawColor(renderer, 255, 0, 255, 255);
        SDL_RenderClear(renderer);
        moving->localPosition.x = (f.x + 25 - SmallScene::kW / 2.0f) / 36;
        painter->DrawScene(scene.engine, static_cast<float>(w), static_cast<float>(h));
        if (f.withOverlay) painter->DrawOverlay(overlay.scene, static_cast<float>(w), static_cast<float>(h));
        SDL_RenderFlush(renderer);
        ASSERT_EQ(
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, drawn->pixels, drawn->pitch),
            0);
        EXPECT_TRUE(painter->ChangedAreas().empty());
        EXPECT_EQ(painter->ChangedWhole(), f.drawn);
        whole.painter->Invalidate();
        whole.Draw(scene.engine);
        if (f.withOverlay)
            whole.painter->DrawOverlay(overlay.scene, static_cast<float>(w), static_cast<float>(h));
        SDL_RenderFlush(whole.renderer);
        int x = 0, y = 0;
        size_t bad = Differences(drawn, f.drawn ? whole.surface : magenta, x, y);
        EXPECT_EQ(bad, 0u) << (f.drawn ? "not the whole frame" : "drawn although nothing changed")
                           << ", the first at " << x << "," << y;
    }
    painter.reset();
    SDL_FreeSurface(magenta);
    SDL_FreeSurface(drawn);
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// A clock's texts are all of one size: a new value fills the texture a value dropped from the cache
// left, and shows its own digits, as a painter that never dropped a text draws them.
TEST(PartialRedraw, AClockFillsTheTexturesItsDroppedValuesLeft) {
    ASSERT_EQ(SDL_Init(0), 0);
    SmallScene scene;
    GameObject* canvas = scene.engine.scene().CreateObject("Canvas");
    canvas->isUI = true;
    GameObject* clock = scene.engine.scene().CreateObject("Clock", canvas);
    clock->isUI = true;
    clock->rectSize = {200, 60};
    clock->text = std::make_unique<UIText>();
    clock->text->outline = {0, 0, 0, 1};
    clock->text->color = {1, 1, 1, 1};
    LayOutCanvas(canvas, SmallScene::kW, SmallScene::kH);
    Target reusing;
    reusing.Open(SmallScene::kW, SmallScene::kH);
    reusing.painter->SetCacheBudget(1); // every text not drawn in a frame is dropped after it
    for (int n = 0; n < 8; ++n) {
        clock->text->text = " 01:1" + std::to_string(9 - n);
        reusing.Draw(scene.engine);
        Target fresh;
        fresh.Open(SmallScene::kW, SmallScene::kH);
        fresh.Draw(scene.engine);
        int x = 0, y = 0;
        EXPECT_EQ(Differences(reusing.surface, fresh.surface, x, y), 0u)
            << clock->text->text << ": the first difference at " << x << "," << y;
    }
}
