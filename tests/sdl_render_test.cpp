// The SDL binding: scenes built in code are drawn off-screen, the PNG is read back and the pixels
// where the shapes must be are checked; the mixer-backed audio device is driven on the dummy
// audio driver.
#include "PainterSurface.h"
#include "platform/Engine.h"
#include "platform/SvgSize.h"
#include "platform/headless/TempDir.h"
#include "platform/mix/MixingDevice.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/synth/Synth.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <thread>

#ifndef __EMSCRIPTEN__
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifndef SHORTORDER_SOURCE_DIR
#define SHORTORDER_SOURCE_DIR "."
#endif

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}
bool Near(const Rgb& a, const Rgb& b, int tol = 4) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kGrey{64, 64, 64};

// A screenshot read back from its PNG; pixel coordinates from the top-left.
struct Shot {
    int w = 0, h = 0;
    std::vector<Uint32> px;

    bool Load(const std::string& path) {
        SDL_Surface* raw = IMG_Load(path.c_str());
        if (!raw) return false;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        if (!s) return false;
        w = s->w, h = s->h;
        px.resize(static_cast<size_t>(w * h));
        for (int y = 0; y < h; ++y)
            std::memcpy(&px[static_cast<size_t>(y * w)], static_cast<const Uint8*>(s->pixels) + y * s->pitch,
                        static_cast<size_t>(w) * 4);
        SDL_FreeSurface(s);
        return true;
    }
    Rgb At(int x, int y) const {
        Uint32 p = px[static_cast<size_t>(y * w + x)];
        return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                static_cast<int>(p & 255)};
    }
    // Pixels in [x0,x1) x [y0,y1) that pass the test.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
        return n;
    }
};

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string SvgRects(const std::string& rects) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">" +
           rects + "</svg>";
}

// A content folder of its own: the real fonts and a few plain pictures.
std::string MakeContent(const fs::path& root) {
    fs::path content = root / "content";
    fs::create_directories(content / "fonts");
    for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
        fs::copy_file(fs::path(SHORTORDER_SOURCE_DIR) / "content/fonts" / font, content / "fonts" / font);
    WriteText(content / "art/t/white.svg", SvgRects("<rect width=\"100\" height=\"100\" fill=\"#ffffff\"/>"));
    WriteText(content / "art/t/wide.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2400\" height=\"1300\">"
              "<rect width=\"2400\" height=\"1300\" fill=\"#ffffff\"/></svg>");
    WriteText(content / "art/t/card.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"620\" height=\"420\">"
              "<rect width=\"620\" height=\"420\" fill=\"#ffffff\"/></svg>");
    WriteText(content / "art/t/halves.svg",
              SvgRects("<rect width=\"50\" height=\"100\" fill=\"#ff0000\"/>"
                       "<rect x=\"50\" width=\"50\" height=\"100\" fill=\"#0000ff\"/>"));
    // Edges at many slants and a see-through ring, for pictures put together from bands. (The
    // rasteriser steps along an edge in fixed point: a long slanted one drifts by up to a pixel
    // over a thousand rows whole, and less in bands, which start it anew.)
    WriteText(
        content / "art/t/rings.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"620\" height=\"420\" viewBox=\"0 0 620 420\">"
        "<rect x=\"20\" y=\"20\" width=\"580\" height=\"380\" rx=\"40\" fill=\"#203040\"/>"
        "<circle cx=\"310\" cy=\"210\" r=\"150\" fill=\"none\" stroke=\"#ff8000\" stroke-width=\"9\"/>"
        "<circle cx=\"310\" cy=\"210\" r=\"60\" fill=\"#ffffff\" opacity=\"0.5\"/>"
        "<path d=\"M240,160 L300,200 M380,160 L320,200 M240,260 L300,220 M380,260 L320,220 "
        "M60,200 Q310,100 560,230\" stroke=\"#80ff40\" "
        "stroke-width=\"3\" fill=\"none\"/></svg>");
    WriteText(content / "art/t/track.svg", SvgRects("<rect width=\"100\" height=\"100\" fill=\"#404040\"/>"));
    WriteText(content / "art/t/fill.svg", SvgRects("<rect width=\"100\" height=\"100\" fill=\"#00ff00\"/>"));
    WriteText(content / "art/t/knob.svg", SvgRects("<rect width=\"100\" height=\"100\" fill=\"#ffffff\"/>"));
    return content.string();
}

// Screen 640x360; the camera sees 10 world units of height (36 pixels a unit) around (0, 0), so
// world (x, y) lands on pixel (320 + 36x, 180 - 36y). The canvas scale is 360/1080 = 1/3.
class SdlRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        content = MakeContent(tmp.path());
        engine.screenWidth = 640;
        engine.screenHeight = 360;
        GameObject* cam = scene().CreateObject("Camera");
        cam->camera = std::make_unique<Camera>();
        cam->camera->orthographicSize = 5;
        canvas = scene().CreateObject("Canvas");
        canvas->isUI = true;
    }

    Scene& scene() { return engine.scene(); }

    GameObject* World(float x, float y, float w, float h, SpriteShape shape, Color color, int order = 0,
                      GameObject* parent = nullptr) {
        GameObject* o = scene().CreateObject("w", parent);
        o->localPosition = {x, y, 0};
        o->sprite = std::make_unique<Sprite>();
        o->sprite->size = {w, h};
        o->sprite->shape = shape;
        o->sprite->color = color;
        o->sprite->sortingOrder = order;
        return o;
    }
    GameObject* WorldPicture(const std::string& picture, float x, float y, float w, float h) {
        GameObject* o = World(x, y, w, h, SpriteShape::Picture, Color{});
        o->sprite->picture = picture;
        return o;
    }
    // A UI element at `pos` UI units from the anchor point of the canvas.
    GameObject* Ui(Vec2 anchor, Vec3 pos, Vec2 size) {
        GameObject* o = scene().CreateObject("ui", canvas);
        o->isUI = true;
        o->anchor = anchor;
        o->localPosition = pos;
        o->rectSize = size;
        return o;
    }
    GameObject* UiRect(Vec2 anchor, Vec3 pos, Vec2 size, Color color) {
        GameObject* o = Ui(anchor, pos, size);
        o->sprite = std::make_unique<Sprite>();
        o->sprite->shape = SpriteShape::Rect;
        o->sprite->color = color;
        return o;
    }

    Shot Render() {
        Shot shot;
        std::string path = (fs::path(tmp.path()) / "shot.png").string(), error;
        EXPECT_TRUE(sdl::SaveScreenshot(engine, content, path, error)) << error;
        EXPECT_TRUE(shot.Load(path)) << IMG_GetError();
        return shot;
    }

    TempDir tmp;
    std::string content;
    Engine engine;
    GameObject* canvas = nullptr;
};

struct Probe {
    int x, y;
    Rgb expected;
};

void ExpectProbes(const Shot& shot, const std::vector<Probe>& probes, const std::string& what) {
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(shot.At(p.x, p.y), p.expected)) << what << ": at (" << p.x << "," << p.y << ") "
                                                         << shot.At(p.x, p.y) << ", expected " << p.expected;
}

TEST_F(SdlRenderTest, ShapesLandWhereTheirTransformsPutThem) {
    // World (-3, 1), 2 x 1 units: pixels 176..248 x 126..162.
    World(-3, 1, 2, 1, SpriteShape::Rect, Color::Red());
    // Top-right anchor, 150 UI units in, 120 across: centre (590, 50), 40 pixels across.
    UiRect({1, 1}, {-150, -150, 0}, {120, 120}, {0, 0, 1, 1});
    // Pivot at its bottom-left corner on the canvas's bottom-left corner: pixels 0..20 x 340..360.
    GameObject* corner = UiRect({0, 0}, {0, 0, 0}, {60, 60}, Color::Green());
    corner->sprite->pivot = {0, 0};

    Shot shot = Render();
    ASSERT_EQ(shot.w, 640);
    ASSERT_EQ(shot.h, 360);
    ExpectProbes(shot,
                 {{212, 144, kRed},
                  {178, 128, kRed},
                  {246, 160, kRed},
                  {172, 144, kBlack},
                  {212, 122, kBlack},
                  {212, 166, kBlack},
                  {590, 50, kBlue},
                  {572, 32, kBlue},
                  {566, 50, kBlack},
                  {590, 74, kBlack},
                  {2, 358, kGreen},
                  {18, 342, kGreen},
                  {23, 350, kBlack},
                  {10, 337, kBlack}},
                 "placement");

    // A resized screen lays the canvas out anew: the anchored rectangle follows the corner.
    engine.screenWidth = 480;
    Shot narrow = Render();
    ASSERT_EQ(narrow.w, 480);
    ExpectProbes(narrow, {{430, 50, kBlue}, {590 - 160 - 24, 50, kBlack}}, "resized");
}

TEST_F(SdlRenderTest, DrawOrderIsSortingOrderThenSceneOrderWithUiOnTop) {
    GameObject* first = World(0, 0, 2, 2, SpriteShape::Rect, Color::Red());
    GameObject* second = World(0, 0, 2, 2, SpriteShape::Rect, Color::Green());
    struct Case {
        int firstOrder, secondOrder;
        Rgb expected;
    };
    for (const Case& c : std::vector<Case>{{5, 1, kRed}, {1, 5, kGreen}, {0, 0, kGreen}, {-3, -3, kGreen}}) {
        first->sprite->sortingOrder = c.firstOrder;
        second->sprite->sortingOrder = c.secondOrder;
        ExpectProbes(Render(), {{320, 180, c.expected}},
                     "orders " + std::to_string(c.firstOrder) + "/" + std::to_string(c.secondOrder));
    }
    // The UI covers the world whatever the sorting order; a later UI element covers an earlier one.
    first->sprite->sortingOrder = 1000;
    UiRect({0.5f, 0.5f}, {0, 0, 0}, {120, 120}, {0, 0, 1, 1});
    UiRect({0.5f, 0.5f}, {30, 0, 0}, {60, 60}, Color{1, 1, 1, 1});
    ExpectProbes(Render(), {{312, 180, kBlue}, {336, 180, kWhite}, {348, 180, kRed}}, "ui over world");
}

TEST_F(SdlRenderTest, RingCoversItsArcClockwiseFromTwelve) {
    // 4 units across (72 pixels radius), ring width 0.2: the band runs from radius 43 to 72.
    GameObject* ring = World(0, 0, 4, 4, SpriteShape::Ring, Color::Green());
    auto at = [](float degrees, float radius) {
        float a = degrees * 3.14159265f / 180;
        return std::pair<int, int>{static_cast<int>(std::lround(320 + radius * std::sin(a))),
                                   static_cast<int>(std::lround(180 - radius * std::cos(a)))};
    };
    struct Case {
        float arc;
        std::vector<float> covered; // of the directions 45, 135, 225, 315 (clockwise from 12)
    };
    for (const Case& c :
         std::vector<Case>{{0, {}}, {90, {45}}, {270, {45, 135, 225}}, {360, {45, 135, 225, 315}}}) {
        ring->sprite->material->Set("_Arc2", c.arc);
        Shot shot = Render();
        std::vector<Probe> probes;
        for (float dir : {45.0f, 135.0f, 225.0f, 315.0f}) {
            bool covered = std::find(c.covered.begin(), c.covered.end(), dir) != c.covered.end();
            auto [x, y] = at(dir, 58);
            probes.push_back({x, y, covered ? kGreen : kBlack});
        }
        // The hole and the outside stay clear.
        auto [ix, iy] = at(45, 36);
        auto [ox, oy] = at(45, 78);
        probes.push_back({ix, iy, kBlack});
        probes.push_back({ox, oy, kBlack});
        ExpectProbes(shot, probes, "arc " + std::to_string(c.arc));
    }
}

TEST_F(SdlRenderTest, PicturesFollowRotationScaleAndFlips) {
    // Left half red, right half blue; 2 x 2 units: pixels 284..356 x 144..216.
    GameObject* pic = WorldPicture("t/halves", 0, 0, 2, 2);
    struct Case {
        const char* what;
        Vec3 scale;
        float rotation;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {"plain", {1, 1, 1}, 0, {{300, 180, kRed}, {340, 180, kBlue}, {280, 180, kBlack}}},
        {"flipped", {-1, 1, 1}, 0, {{300, 180, kBlue}, {340, 180, kRed}}},
        {"upside down", {1, -1, 1}, 0, {{300, 180, kRed}, {340, 180, kBlue}}},
        {"turned a quarter", {1, 1, 1}, 90, {{320, 200, kRed}, {320, 160, kBlue}}},
        {"stretched", {2, 0.5f, 1}, 0, {{256, 180, kRed}, {384, 180, kBlue}, {320, 155, kBlack}}},
        // Turned 45 degrees: the top vertex pokes above the square, its old corner is empty.
        {"turned an eighth", {1, 1, 1}, 45, {{320, 135, kBlue}, {320, 225, kRed}, {288, 148, kBlack}}},
    };
    for (const Case& c : cases) {
        pic->localScale = c.scale;
        pic->localRotation = {0, 0, c.rotation};
        ExpectProbes(Render(), c.probes, c.what);
    }
}

TEST_F(SdlRenderTest, ColourTintsAndAlphaMultiplyWhatIsDrawn) {
    World(0, 0, 4, 4, SpriteShape::Rect, Color{1, 1, 1, 1}, 0); // a white backdrop
    GameObject* front = WorldPicture("t/white", 0, 0, 2, 2);
    front->sprite->sortingOrder = 1;
    struct Case {
        SpriteShape shape;
        Color color;
        Rgb expected;
    };
    const std::vector<Case> cases = {
        {SpriteShape::Picture, {1, 0, 0, 1}, kRed},
        {SpriteShape::Picture, {0, 0, 1, 0.5f}, {128, 128, 255}},
        {SpriteShape::Picture, {0, 0, 0, 0}, kWhite},
        {SpriteShape::Rect, {0, 1, 0, 0.5f}, {128, 255, 128}},
    };
    for (const Case& c : cases) {
        front->sprite->shape = c.shape;
        front->sprite->color = c.color;
        ExpectProbes(Render(), {{320, 180, c.expected}, {260, 155, kWhite}}, "tint");
    }
}

TEST_F(SdlRenderTest, TextHonoursAlignmentSizeBoldAndOutline) {
    // 1500 x 150 UI units at the centre: pixels 70..570 x 155..205; 90 UI units = 30 pixels.
    GameObject* label = Ui({0.5f, 0.5f}, {0, 0, 0}, {1500, 150});
    label->text = std::make_unique<UIText>();
    label->text->text = "Hello";
    label->text->fontSize = 90;
    label->text->color = {1, 1, 0, 1};
    auto yellow = [](Rgb c) { return c.r > 180 && c.g > 180 && c.b < 90; };
    auto red = [](Rgb c) { return c.r > 180 && c.g < 90 && c.b < 90; };

    struct Case {
        UIText::Align align;
        bool left, middle, right; // which third of the rectangle holds ink
    };
    for (const Case& c : std::vector<Case>{{UIText::Align::Left, true, false, false},
                                           {UIText::Align::Center, false, true, false},
                                           {UIText::Align::Right, false, false, true}}) {
        label->text->align = c.align;
        Shot shot = Render();
        EXPECT_EQ(shot.Count(70, 150, 236, 210, yellow) > 0, c.left) << static_cast<int>(c.align);
        EXPECT_EQ(shot.Count(236, 150, 403, 210, yellow) > 0, c.middle) << static_cast<int>(c.align);
        EXPECT_EQ(shot.Count(403, 150, 570, 210, yellow) > 0, c.right) << static_cast<int>(c.align);
        EXPECT_EQ(shot.Count(0, 0, 640, 150, yellow) + shot.Count(0, 210, 640, 360, yellow), 0);
    }

    // The ink of "Hello" is about a cap height and a bit of a 30-pixel font tall, centred on the rect.
    label->text->align = UIText::Align::Center;
    Shot regular = Render();
    int top = -1, bottom = -1;
    for (int y = 0; y < 360; ++y)
        if (regular.Count(0, y, 640, y + 1, yellow) > 0) (top < 0 ? top : bottom) = y;
    EXPECT_GE(bottom - top, 18);
    EXPECT_LE(bottom - top, 30);
    EXPECT_NEAR((top + bottom) / 2.0, 180, 4);

    label->text->bold = true;
    Shot bold = Render();
    EXPECT_GT(bold.Count(0, 0, 640, 360, yellow), regular.Count(0, 0, 640, 360, yellow) * 6 / 5);
    EXPECT_EQ(bold.Count(0, 0, 640, 360, red), 0);

    label->text->outline = {1, 0, 0, 1};
    Shot outlined = Render();
    EXPECT_GT(outlined.Count(0, 0, 640, 360, red), 50);
    EXPECT_GT(outlined.Count(0, 0, 640, 360, yellow), 50); // the fill stays on top
}

TEST_F(SdlRenderTest, AShrinkingTextStaysInsideItsRectangleWhateverItsLength) {
    // 300 x 150 UI units at the centre: pixels 270..370 x 155..205; 90 UI units = 30 pixels.
    GameObject* label = Ui({0.5f, 0.5f}, {0, 0, 0}, {300, 150});
    label->text = std::make_unique<UIText>();
    label->text->fontSize = 90;
    label->text->bold = true;
    label->text->color = {1, 1, 0, 1};
    label->text->outline = {1, 0, 0, 1};
    auto ink = [](Rgb c) { return c.r > 180 && c.b < 90; };
    auto height = [&](const Shot& shot) {
        int top = -1, bottom = -1;
        for (int y = 0; y < 360; ++y)
            if (shot.Count(0, y, 640, y + 1, ink) > 0) (top < 0 ? top : bottom) = y;
        return bottom - top;
    };
    struct Case {
        const char* text;
        bool shrink, inside, fullSize;
    };
    for (const Case& c : std::vector<Case>{{"42", true, true, true},
                                           {"2147483647", true, true, false},
                                           {"2147483647", false, false, false}}) {
        label->text->text = c.text;
        label->text->shrinkToFit = c.shrink;
        Shot shot = Render();
        int outside = shot.Count(0, 0, 640, 360, ink) - shot.Count(270, 155, 370, 205, ink);
        EXPECT_EQ(outside == 0, c.inside) << c.text << " shrink " << c.shrink << ": " << outside;
        EXPECT_GT(shot.Count(270, 155, 370, 205, ink), 0) << c.text;
        // A short count keeps its size; a long one gets smaller but stays readable, on one line (without
        // shrinking it breaks into lines that spill out of the rectangle).
        EXPECT_EQ(height(shot) >= 20 && height(shot) <= 30, c.fullSize)
            << c.text << " shrink " << c.shrink << ": " << height(shot);
        EXPECT_GE(height(shot), 6) << c.text;
    }
}

TEST_F(SdlRenderTest, AnOutlineBreaksIntoTheSameLinesAsItsText) {
    // A wrapped, outlined label in boxes from a little wider than the word to a little narrower:
    // somewhere the word alone fits its line but the word with its outline would not. The outline
    // must still follow the text line for line, never a line of its own above or below it.
    GameObject* label = Ui({0.5f, 0.5f}, {0, 0, 0}, {400, 300});
    label->text = std::make_unique<UIText>();
    label->text->text = "Payer";
    label->text->fontSize = 90;
    label->text->bold = true;
    label->text->color = {1, 1, 0, 1};
    label->text->outline = {1, 0, 0, 1};
    auto yellow = [](Rgb c) { return c.r > 180 && c.g > 180 && c.b < 90; };
    auto red = [](Rgb c) { return c.r > 180 && c.g < 90 && c.b < 90; };
    auto rows = [](const Shot& shot, auto ink) {
        int top = -1, bottom = -1;
        for (int y = 0; y < 360; ++y)
            if (shot.Count(0, y, 640, y + 1, ink) > 0) (top < 0 ? top : bottom) = y;
        return std::pair<int, int>{top, bottom};
    };
    for (float width = 330; width >= 240; width -= 6) {
        label->rectSize = {width, 300};
        Shot shot = Render();
        const auto [fillTop, fillBottom] = rows(shot, yellow);
        const auto [outlineTop, outlineBottom] = rows(shot, red);
        ASSERT_GE(fillTop, 0) << width;
        // The outline is a few pixels thick around the ink (30-pixel font, 7% of it).
        EXPECT_GE(outlineTop, fillTop - 5) << width;
        EXPECT_LE(outlineBottom, fillBottom + 5) << width;
    }
}

TEST_F(SdlRenderTest, AShrunkTextIsNeverWiderThanItsRectangle) {
    // Fonts do not narrow in proportion to their size: the size that should just fit a long line
    // may come out a few texels too wide, at one scale and not another.
    GameObject* label = Ui({0.5f, 0.5f}, {0, 0, 0}, {420, 56});
    label->text = std::make_unique<UIText>();
    label->text->fontSize = 26;
    label->text->shrinkToFit = true;
    PainterSurface surface;
    surface.Open(64, 64, content);
    ASSERT_NE(surface.painter, nullptr);
    for (const char* text :
         {"Attese più lunghe, il cibo brucia più tardi", "Sem tremidas, trajetos mais curtos",
          "Plus de patience, aliments plus lents à brûler", "Longer waits, later burning"})
        for (bool bold : {false, true})
            for (float scale : {0.4f, 0.5333f, 0.6667f, 0.75f, 0.9259f, 1.0f, 1.5f}) {
                label->text->text = text;
                label->text->bold = bold;
                const Vec2 size = surface.painter->MeasureText(label, scale, scale);
                EXPECT_LE(size.x, 420.0f) << text << (bold ? " bold" : "") << " at " << scale;
                EXPECT_GT(size.x, 300.0f) << "no smaller than it needs: " << text << " at " << scale;
            }
}

TEST_F(SdlRenderTest, WrappedLinesShrinkToFitTheirRectangleButNotBelowThreeQuarters) {
    // 420 UI units wide: this sentence takes three lines at 36, and two fit 100 units at three
    // quarters of that size; eight lines' worth never fits 100 units, shrunk or not.
    GameObject* label = Ui({0.5f, 0.5f}, {0, 0, 0}, {420, 100});
    label->text = std::make_unique<UIText>();
    label->text->fontSize = 36;
    PainterSurface surface;
    surface.Open(64, 64, content);
    ASSERT_NE(surface.painter, nullptr);
    struct Case {
        const char* text;
        bool shrink;
        bool fits;
    } cases[] = {
        {"Plus de patience, aliments plus lents à brûler, et encore", false, false},
        {"Plus de patience, aliments plus lents à brûler, et encore", true, true},
        {"Short", true, true},
        {"One two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen "
         "seventeen eighteen nineteen twenty twenty-one twenty-two twenty-three twenty-four",
         true, false},
    };
    for (const Case& c : cases)
        for (float scale : {0.5333f, 0.6667f, 1.0f}) {
            label->text->text = c.text;
            label->text->shrinkLinesToFit = c.shrink;
            const Vec2 size = surface.painter->MeasureText(label, scale, scale);
            EXPECT_EQ(size.y <= 101.0f, c.fits)
                << c.text << " shrink " << c.shrink << " at " << scale << ": " << size.y;
            EXPECT_LE(size.x, 421.0f) << c.text;
            if (std::string(c.text) == "Short") {
                EXPECT_GT(size.y, 36.0f) << "a text that fits keeps its size";
            }
        }
}

TEST_F(SdlRenderTest, PressedButtonIsDrawnSmallerAndDarker) {
    // 300 UI units = 100 pixels: 270..370; pressed it shrinks to 94 pixels: 273..367.
    GameObject* button = UiRect({0.5f, 0.5f}, {0, 0, 0}, {300, 300}, Color{1, 1, 1, 1});
    button->button = std::make_unique<Button>();
    ExpectProbes(Render(), {{271, 180, kWhite}, {320, 180, kWhite}}, "released");
    button->button->pressed = true;
    ExpectProbes(Render(), {{271, 180, kBlack}, {320, 180, {204, 204, 204}}, {275, 180, {204, 204, 204}}},
                 "pressed");
}

TEST_F(SdlRenderTest, SliderShowsTrackFillAndKnobAtItsValue) {
    // 1200 x 60 UI units: pixels 120..520 x 170..190; the fill is inset 3 pixels and the knob is a
    // 32-pixel square centred on the fill's end.
    GameObject* o = Ui({0.5f, 0.5f}, {0, 0, 0}, {1200, 60});
    o->slider = std::make_unique<Slider>();
    o->slider->track = "t/track";
    o->slider->fill = "t/fill";
    o->slider->knob = "t/knob";
    o->slider->minValue = 10;
    o->slider->maxValue = 20;
    struct Case {
        float value;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {10, {{140, 180, kGrey}, {123, 180, kWhite}, {300, 180, kGrey}, {300, 171, kGrey}}},
        {12.5f,
         {{150, 180, kGreen},
          {221, 180, kWhite},
          {300, 180, kGrey},
          {221, 166, kWhite},
          {221, 161, kBlack},
          {150, 171, kGrey}}},
        {17.5f, {{300, 180, kGreen}, {418, 180, kWhite}, {480, 180, kGrey}}},
        {20, {{300, 180, kGreen}, {517, 180, kWhite}}},
    };
    for (const Case& c : cases) {
        o->slider->value = c.value;
        ExpectProbes(Render(), c.probes, "value " + std::to_string(c.value));
    }
}

TEST_F(SdlRenderTest, HiddenObjectsAreNotDrawn) {
    GameObject* parent = scene().CreateObject("parent");
    World(-3, 0, 1, 1, SpriteShape::Rect, Color::Red(), 0, parent); // under an inactive parent
    GameObject* doomed = World(0, 0, 1, 1, SpriteShape::Rect, Color::Red());
    GameObject* shown = World(3, 0, 1, 1, SpriteShape::Rect, Color::Green());
    GameObject* hiddenUi = UiRect({0.5f, 0.5f}, {0, 300, 0}, {60, 60}, Color::Red());
    parent->SetActive(false);
    hiddenUi->SetActive(false);
    scene().Destroy(doomed);
    (void)shown;
    ExpectProbes(Render(), {{212, 180, kBlack}, {320, 180, kBlack}, {428, 180, kGreen}, {320, 80, kBlack}},
                 "hidden");
}

TEST_F(SdlRenderTest, AMissingOrUnreadablePictureShowsAPlaceholderAndIsReportedOnce) {
    WriteText(fs::path(content) / "art/t/broken.svg", "<svg this is not");
    WorldPicture("t/nowhere", 0, 0, 2, 2);
    WorldPicture("t/nowhere", 1, 0, 2, 2);
    WorldPicture("t/broken", -5, 0, 2, 2);
    engine.events.Clear();
    const Rgb kMagenta{255, 0, 255};
    ExpectProbes(Render(), {{320, 180, kMagenta}, {320 - 180, 180, kMagenta}, {320 + 150, 180, kBlack}},
                 "placeholders");
    int reports = 0, broken = 0;
    for (const std::string& line : engine.events.lines()) {
        reports += line.find("t/nowhere") != std::string::npos;
        broken += line.find("t/broken") != std::string::npos;
    }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(broken, 1);
}

TEST_F(SdlRenderTest, PicturesAndFontsThatAreNoFilesOrAbsurdAreRefusedAtOnce) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser's file system has no FIFOs or devices";
#else
    // A FIFO, a link to an endless device and a folder in a picture's place, a picture of 100,000
    // gradient stops, and a FIFO in the font's place. Each shows as missing (a magenta stand-in, no
    // text) with one line, and the frame is drawn at once (a hang ends the test process).
    const fs::path art = fs::path(content) / "art/t";
    ASSERT_EQ(mkfifo((art / "fifo.svg").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", (art / "zero.svg").c_str()), 0);
    fs::create_directory(art / "folder.svg");
    std::string stops;
    for (int i = 0; i < 100000; ++i) stops += "<stop offset=\"0\" stop-color=\"#fff\"/>";
    WriteText(art / "stops.svg",
              SvgRects("<linearGradient id=\"g\">" + stops +
                       "</linearGradient><rect width=\"100\" height=\"100\" fill=\"url(#g)\"/>"));
    const fs::path font = fs::path(content) / "fonts/DejaVuSans.ttf";
    fs::remove(font);
    ASSERT_EQ(mkfifo(font.c_str(), 0600), 0);
    const char* names[] = {"t/fifo", "t/zero", "t/folder", "t/stops"};
    for (int i = 0; i < 4; ++i) WorldPicture(names[i], -6.0f + 4 * static_cast<float>(i), 0, 2, 2);
    GameObject* label = Ui({0.5f, 0.5f}, {0, -400, 0}, {600, 150});
    label->text = std::make_unique<UIText>();
    label->text->text = "Hello";
    label->text->fontSize = 90;
    engine.events.Clear();
    alarm(20);
    auto started = std::chrono::steady_clock::now();
    Shot shot = Render();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    alarm(0);
    const Rgb kMagenta{255, 0, 255};
    ExpectProbes(shot,
                 {{104, 180, kMagenta}, {248, 180, kMagenta}, {392, 180, kMagenta}, {536, 180, kMagenta}},
                 "stand-ins");
    for (const char* name : {"fifo.svg", "zero.svg", "folder.svg", "stops.svg", "DejaVuSans.ttf"}) {
        int lines = 0;
        for (const std::string& line : engine.events.lines()) lines += line.find(name) != std::string::npos;
        EXPECT_EQ(lines, 1) << name;
    }
#endif
}

TEST_F(SdlRenderTest, ContentWithoutFontsDrawsWithTheSystemsFonts) {
    // An installed copy leaves the fonts to the system's package: texts are drawn all the same.
    const std::string systemFonts = SHORTORDER_SYSTEM_FONT_DIR;
    if (systemFonts.empty() || !fs::exists(fs::path(systemFonts) / "DejaVuSans.ttf"))
        GTEST_SKIP() << "this build uses no system fonts";
    fs::remove_all(fs::path(content) / "fonts");
    GameObject* label = Ui({0.5f, 0.5f}, {0, 0, 0}, {1500, 150});
    label->text = std::make_unique<UIText>();
    label->text->text = "Hello";
    label->text->fontSize = 90;
    label->text->color = {1, 1, 0, 1};
    engine.events.Clear();
    Shot shot = Render();
    EXPECT_GT(shot.Count(70, 150, 570, 210, [](Rgb c) { return c.r > 180 && c.g > 180 && c.b < 90; }), 0);
    for (const std::string& line : engine.events.lines())
        EXPECT_EQ(line.find("font"), std::string::npos) << line;
}

TEST_F(SdlRenderTest, ScaleTweensReuseAFewTextures) {
    GameObject* pic = WorldPicture("t/halves", 0, 0, 2, 2);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        sdl::Painter painter(renderer, content);
        engine.ApplyScreen();
        for (int frame = 0; frame <= 60; ++frame) {
            float s = 1 + 0.5f * static_cast<float>(frame) / 60; // a pop from 1 to 1.5 times
            pic->localScale = {s, s, 1};
            painter.DrawScene(engine, 640, 360);
        }
        // 72 to 108 pixels: a few 1.25 steps, not one texture a frame.
        EXPECT_LE(painter.rasterisations(), 3u);
        EXPECT_GE(painter.rasterisations(), 2u);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST_F(SdlRenderTest, ScreenshotReportsWhatGoesWrong) {
    std::string error;
    EXPECT_FALSE(sdl::SaveScreenshot(engine, content, tmp.path() + "/no/such/folder/shot.png", error));
    EXPECT_FALSE(error.empty());
    error.clear();
    engine.screenWidth = 0;
    EXPECT_FALSE(sdl::SaveScreenshot(engine, content, tmp.path() + "/shot.png", error));
    EXPECT_FALSE(error.empty());
}

TEST(SdlUserData, IsCreatedUnderTheUsersDataFolderWithoutATrailingSlash) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser keeps the settings in its own storage, not in a per-user folder";
#endif
    TempDir tmp;
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", tmp.path().c_str(), 1);
    std::string dir = sdl::UserDataDir();
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.rfind(tmp.path(), 0), 0u) << dir;
    EXPECT_NE(dir.back(), '/');
    EXPECT_TRUE(fs::is_directory(dir));
}

// Sounds the device plays right now (its mixer's voices), and how many of them at a volume.
so::mix::MixingDevice* g_device = nullptr;
int Playing() { return static_cast<int>(g_device->sounding()); }
int PlayingAt(float volume) { return static_cast<int>(g_device->sounding(volume)); }
// Makes the device's mixer the one Playing counts.
void Watch(const std::unique_ptr<AudioDevice>& audio) {
    g_device = dynamic_cast<so::mix::MixingDevice*>(audio.get());
    ASSERT_NE(g_device, nullptr);
}
// Calls done until it returns true, for up to 10 seconds.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 1000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(SdlAudio, ChannelsLoopOverlapFollowTheirVolumeAndStop) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "Node has no audio device; the browser test plays sound in a real page";
#endif
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempDir tmp;
    fs::path content = fs::path(tmp.path()) / "content";
    const std::string tone = R"({"length": 30, "voices": [{"dur": 30, "wave": "sine", "freq": 440}]})";
    WriteText(content / "audio/tone.json", tone);
    WriteText(content / "audio/music/theme.json", tone);
    WriteText(content / "audio/broken.json", R"({"voices": 3})");
    Engine engine; // collects what the device logs
    std::string error;
    std::unique_ptr<AudioDevice> audio = sdl::CreateAudio(content.string(), error);
    ASSERT_NE(audio, nullptr) << error;
    Watch(audio);

    struct Has {
        const char* clip;
        bool expected;
    };
    for (const Has& h :
         std::vector<Has>{{"tone", true}, {"music/theme", true}, {"broken", true}, {"none", false}})
        EXPECT_EQ(audio->HasClip(h.clip), h.expected) << h.clip;

    // A loop asked for at once starts when its clip is ready.
    audio->Play(0, "music/theme", 1, true);
    ASSERT_TRUE(WaitFor([] { return Playing() == 1; }));
    // One-shots overlap each other and the loop; they wait for nothing.
    audio->Play(1, "tone", 1, false); // makes sure "tone" is rendered
    audio->Stop(1);
    ASSERT_TRUE(WaitFor([&] {
        audio->PlayOneShot(1, "tone", 0.5f);
        return Playing() >= 2;
    }));
    audio->PlayOneShot(1, "tone", 0.5f);
    EXPECT_EQ(Playing(), 3);
    audio->PlayOneShot(2, "none", 1); // unknown: nothing
    EXPECT_EQ(Playing(), 3);

    audio->SetVolume(1, 0.25f);
    EXPECT_EQ(PlayingAt(0.25f), 2);
    EXPECT_EQ(PlayingAt(1), 1);
    audio->Stop(1);
    EXPECT_EQ(Playing(), 1);
    audio->Play(0, "tone", 1, false); // replaces the loop
    EXPECT_EQ(Playing(), 1);
    audio->Stop(0);
    EXPECT_EQ(Playing(), 0);

    // The broken clip is reported on the engine's log.
    ASSERT_TRUE(WaitFor([&] {
        audio->Stop(3);
        for (const std::string& line : engine.events.lines())
            if (line.find("broken") != std::string::npos) return true;
        return false;
    }));
}

TEST(SdlAudio, EffectsNeverCutEachOtherAndClosedChannelsFallSilent) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "Node has no audio device; the browser test plays sound in a real page";
#endif
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempDir tmp;
    fs::path content = fs::path(tmp.path()) / "content";
    WriteText(content / "audio/tone.json",
              R"({"length": 30, "voices": [{"dur": 30, "wave": "sine", "freq": 440}]})");
    Engine engine;
    std::string error;
    std::unique_ptr<AudioDevice> audio = sdl::CreateAudio(content.string(), error);
    ASSERT_NE(audio, nullptr) << error;
    Watch(audio);
    int music = audio->OpenChannel(), effects = audio->OpenChannel();
    ASSERT_TRUE(WaitFor([&] {
        audio->Play(music, "tone", 1, true);
        return Playing() == 1;
    }));
    // More effects at once than the pool first holds: every one keeps sounding.
    for (int i = 0; i < 24; ++i) audio->PlayOneShot(effects, "tone", 1);
    EXPECT_EQ(Playing(), 25);
    // The channel's own clip changing stops that clip only.
    audio->Play(effects, "tone", 1, false);
    EXPECT_EQ(Playing(), 26);
    audio->StopClip(effects);
    EXPECT_EQ(Playing(), 25);
    // A closed channel stops everything it sounded; its id is given out again.
    audio->CloseChannel(effects);
    EXPECT_EQ(Playing(), 1);
    EXPECT_EQ(audio->OpenChannel(), effects);
    audio->CloseChannel(music);
    EXPECT_EQ(Playing(), 0);
}

// Music is synthesised as it plays through the mixer's music hook: SDL's disk driver records what
// the device plays, which must be the rendered clip going round and round without a seam, at the
// channel's volume, and silence once the channel stops.
TEST(SdlAudio, MusicPlaysAsItIsSynthesisedAndLoopsSeamlessly) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "Node has no audio device; the browser test plays sound in a real page";
#endif
    TempDir tmp;
    fs::path content = fs::path(tmp.path()) / "content";
    const std::string music = R"({"loop": true, "bpm": 240, "instruments": {"tone": [
        {"wave": "triangle", "env": {"a": 0.01, "d": 0.05, "s": 0.6, "r": 0.3}}]},
        "tracks": [{"instrument": "tone", "notes": "C4:1 E4:1 G4:1 C5:1"}]})";
    WriteText(content / "audio/music.json", music);
    so::synth::Clip clip;
    std::string error;
    ASSERT_TRUE(so::synth::RenderClip(music, 44100, clip, error)) << error;
    const size_t total = clip.samples.size(); // one second

    const fs::path recording = fs::path(tmp.path()) / "played.raw";
    struct Env {
        std::string name, old;
        bool had;
    };
    std::vector<Env> saved;
    for (auto [name, value] :
         std::vector<std::pair<const char*, std::string>>{{"SDL_AUDIODRIVER", "disk"},
                                                          {"SDL_DISKAUDIOFILE", recording.string()},
                                                          {"SDL_DISKAUDIODELAY", "1"}}) {
        const char* old = std::getenv(name);
        saved.push_back({name, old ? old : "", old != nullptr});
        setenv(name, value.c_str(), 1);
    }
    {
        Engine engine;
        std::unique_ptr<AudioDevice> audio = sdl::CreateAudio(content.string(), error);
        ASSERT_NE(audio, nullptr) << error;
        audio->Play(0, "music", 0.5f, true); // asked for before it is ready: it starts once it is
        // Four passes after the first sound (the disk driver plays faster than real time, and on
        // a loaded machine the music may start late), then a stop.
        ASSERT_TRUE(WaitFor([&] {
            std::ifstream part(recording, std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(part)), std::istreambuf_iterator<char>());
            size_t first = 0;
            while (first + 1 < bytes.size() && bytes[first] == 0 && bytes[first + 1] == 0) first += 2;
            return bytes.size() > first + total * 2 * 4;
        }));
        audio->Stop(0);
        const uintmax_t stoppedAt = fs::file_size(recording);
        ASSERT_TRUE(WaitFor([&] { return fs::file_size(recording) > stoppedAt + 44100; }));
    }
    for (const Env& e : saved) {
        if (e.had)
            setenv(e.name.c_str(), e.old.c_str(), 1);
        else
            unsetenv(e.name.c_str());
    }

    std::ifstream raw(recording, std::ios::binary);
    std::vector<int16_t> pcm(static_cast<size_t>(fs::file_size(recording)) / 2);
    raw.read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
    // What the mixer makes of a sample at half volume (64 of 128).
    auto expected = [&](size_t i) {
        const float v = std::clamp(clip.samples[i % total] * 64.0f / 128.0f, -1.0f, 1.0f);
        return static_cast<int>(std::lround(v * 32767.0f));
    };
    size_t start = 0;
    while (start < pcm.size() && pcm[start] == 0) ++start;
    ASSERT_LT(start, pcm.size()) << "nothing was played";
    // The music began at the start of a block of the device's: find where its first sample lies.
    size_t best = pcm.size(), bestWrong = 3 * total;
    for (size_t o = start > 1024 ? start - 1024 : 0; o <= start && o + 3 * total < pcm.size(); ++o) {
        size_t wrong = 0;
        for (size_t i = 0; i < 3 * total && wrong < bestWrong; ++i)
            wrong += std::abs(pcm[o + i] - expected(i)) > 1;
        if (wrong < bestWrong) best = o, bestWrong = wrong;
    }
    ASSERT_LT(best, pcm.size()) << "three passes of the music were not played";
    EXPECT_EQ(bestWrong, 0u) << "played samples differ from the clip over three passes";
    // After the stop: silence.
    EXPECT_TRUE(std::all_of(pcm.end() - 4096, pcm.end(), [](int16_t s) { return s == 0; }));
}

} // namespace

TEST_F(SdlRenderTest, APictureKeepingItsAspectFitsInsideItsRectangle) {
    // A square picture in a 4 x 2 unit rectangle: stretched it fills 248..392, fitted it keeps to
    // the middle 2 x 2 units (284..356) and leaves the sides empty.
    GameObject* pic = WorldPicture("t/white", 0, 0, 4, 2);
    ExpectProbes(Render(), {{260, 180, kWhite}, {380, 180, kWhite}}, "stretched");
    pic->sprite->preserveAspect = true;
    ExpectProbes(
        Render(),
        {{260, 180, kBlack}, {380, 180, kBlack}, {300, 180, kWhite}, {340, 180, kWhite}, {320, 150, kWhite}},
        "fitted");
}

// Every shipped picture's size read from its header is the size the rasteriser gives it.
TEST(SdlPictures, HeaderSizesMatchTheRasterisersNaturalSizes) {
    int checked = 0;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(SHORTORDER_SOURCE_DIR) / "content/art")) {
        if (entry.path().extension() != ".svg") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int w = 0, h = 0;
        std::string error;
        ASSERT_TRUE(ReadSvgSize(svg, w, h, error)) << entry.path() << ": " << error;
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        SDL_Surface* natural = IMG_LoadSizedSVG_RW(rw, 0, 0);
        SDL_RWclose(rw);
        ASSERT_NE(natural, nullptr) << entry.path();
        EXPECT_EQ(w, natural->w) << entry.path();
        EXPECT_EQ(h, natural->h) << entry.path();
        SDL_FreeSurface(natural);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(SdlPictures, TextScaleStepsAreWholeStepsOfAQuarterWithinBounds) {
    struct Case {
        float scale;
        int step;
    };
    const Case cases[] = {
        {1, 0},
        {1.25f, 1},
        {1.2f, 1},
        {1.5625f, 2},
        {0.8f, -1},
        {0.7f, -1},
        {1e30f, 64},
        {1e-30f, -64},
        {0, 0},
        {-2, 0},
        {std::numeric_limits<float>::infinity(), 64},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::denorm_min(), -64},
    };
    for (const Case& c : cases) EXPECT_EQ(sdl::Painter::ScaleStep(c.scale), c.step) << c.scale;
}

TEST(SdlPictures, RingsHaveAsManySegmentsAsTheirSizeNeeds) {
    // A full ring never needs more than the old fixed 2-degree segments, and small rings far fewer.
    EXPECT_EQ(sdl::Painter::RingSegments(0.1f, 360), 1);
    EXPECT_LT(sdl::Painter::RingSegments(10, 360), sdl::Painter::RingSegments(100, 360));
    EXPECT_LE(sdl::Painter::RingSegments(100000, 360), 180);
    EXPECT_EQ(sdl::Painter::RingSegments(50, 0), 0);
    for (float r : {2.0f, 12.0f, 40.0f, 150.0f, 600.0f}) {
        for (float arc : {30.0f, 180.0f, 360.0f}) {
            int n = sdl::Painter::RingSegments(r, arc);
            ASSERT_GE(n, 1);
            // No chord strays more than a quarter pixel from the circle (unless capped at 2 degrees).
            float half = arc / static_cast<float>(n) / 2 * 3.14159265f / 180;
            if (arc / static_cast<float>(n) > 2.0f + 1e-3f) {
                EXPECT_LE(r * (1 - std::cos(half)), 0.25f + 1e-3f) << r << " " << arc;
            }
            EXPECT_LE(n, static_cast<int>(std::ceil(arc / 2)));
        }
    }
}

TEST(SdlPictures, APictureTurnedByUnderHalfAPixelIsCopiedUprightAboutItsCentre) {
    // A 100 x 60 quad centred on the origin, put at (300, 200) on screen, turned by `degrees`.
    const sdl::Painter::Quad q{-50, -30, 50, 30};
    struct Case {
        float degrees, scale;
        bool upright;
    } cases[] = {
        {0.1f, 1, true},   // corners stray 0.14 px
        {-0.25f, 1, true}, // 0.35 px
        {0.5f, 1, false},  // 0.70 px: really turned
        {0.1f, 4, false},  // the same turn, four times as large on screen
        {90, 1, false},
    };
    for (const Case& c : cases) {
        float t = c.degrees * 3.14159265f / 180;
        Affine m{c.scale * std::cos(t),
                 c.scale * std::sin(t),
                 -c.scale * std::sin(t),
                 c.scale * std::cos(t),
                 300,
                 200};
        Affine turned = m;
        EXPECT_EQ(sdl::Painter::Upright(m, q), c.upright) << c.degrees << " x" << c.scale;
        if (!c.upright) {
            EXPECT_EQ(m.b, turned.b);
            continue;
        }
        EXPECT_EQ(m.b, 0);
        EXPECT_EQ(m.c, 0);
        EXPECT_NEAR(m.a, c.scale, 1e-5f);
        EXPECT_NEAR(m.d, c.scale, 1e-5f);
        EXPECT_NEAR(m.tx, 300, 1e-4f); // the same centre
        EXPECT_NEAR(m.ty, 200, 1e-4f);
    }
    // Flipped (the screen's y points down) it stays flipped.
    Affine flipped{1, 0.001f, 0.001f, -1, 10, 20};
    ASSERT_TRUE(sdl::Painter::Upright(flipped, q));
    EXPECT_LT(flipped.d, 0);
}

// The painter drawing into a surface of its own, frame after frame.
class PainterFrames : public SdlRenderTest {
protected:
    void SetUp() override {
        SdlRenderTest::SetUp();
        target = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        painter = std::make_unique<sdl::Painter>(renderer, content);
        engine.ApplyScreen();
    }
    void TearDown() override {
        painter.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    Rgb Draw(int x, int y) {
        painter->DrawScene(engine, 640, 360);
        SDL_RenderFlush(renderer);
        Uint32 p = static_cast<const Uint32*>(target->pixels)[y * (target->pitch / 4) + x];
        return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                static_cast<int>(p & 255)};
    }
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdl::Painter> painter;
};

TEST_F(PainterFrames, AnOverlaysPicturesStaySharpOverASceneThatFillsTheCache) {
    // The scene holds more texels than the cache's budget in one frame (a picture of 1620 x 1620
    // pixels at rest), and an overlay over it (the video's close button) shows two pictures, 40
    // pixels wide, centred on (560, 60); the second one is drawn last.
    WorldPicture("t/white", 0, 0, 45, 45);
    Scene overlay;
    GameObject* top = overlay.CreateObject("Canvas");
    top->isUI = true;
    GameObject* button = overlay.CreateObject("Button", top);
    button->isUI = true;
    button->anchor = {1, 1};
    button->localPosition = {-240, -180, 0};
    button->rectSize = {150, 150};
    button->sprite = std::make_unique<Sprite>();
    button->sprite->picture = "t/card";
    GameObject* mark = overlay.CreateObject("Mark", button);
    mark->isUI = true;
    mark->rectSize = {120, 120};
    mark->sprite = std::make_unique<Sprite>();
    mark->sprite->picture = "t/halves";
    auto pixel = [this](int x, int y) {
        Uint32 p = static_cast<const Uint32*>(target->pixels)[y * (target->pitch / 4) + x];
        return Rgb{static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                   static_cast<int>(p & 255)};
    };
    auto frame = [&] {
        painter->DrawScene(engine, 640, 360);
        LayOutCanvas(top, 640, 360);
        painter->DrawOverlay(overlay, 640, 360);
        SDL_RenderFlush(renderer);
    };
    for (int i = 0; i < 40; ++i) frame(); // until every picture is at rest at its size
    painter->SetRasterBudget(1e-9);       // from now on, no time to rasterise more than one picture a frame
    ASSERT_GT(painter->cachedBytes(), size_t{8} << 20) << "the scene fills the cache";
    const uint64_t settled = painter->rasterisations();
    for (int i = 0; i < 40; ++i) {
        frame();
        // Sharp: pure red and pure blue three pixels either side of the edge between its halves.
        EXPECT_TRUE(Near(pixel(556, 60), kRed, 8)) << "frame " << i << ": " << pixel(556, 60);
        EXPECT_TRUE(Near(pixel(563, 60), kBlue, 8)) << "frame " << i << ": " << pixel(563, 60);
    }
    EXPECT_EQ(painter->rasterisations(), settled) << "the overlay's pictures were rasterised again";
}

TEST_F(PainterFrames, AClosedScreensTexturesAreDroppedOnceUnused) {
    GameObject* screen = WorldPicture("t/halves", 0, 0, 4, 4);
    GameObject* stays = WorldPicture("t/white", 6, 0, 1, 1);
    (void)stays;
    for (int i = 0; i < 5; ++i) Draw(0, 0);
    size_t open = painter->cachedBytes();
    ASSERT_GT(open, 0u);
    screen->SetActive(false);
    for (int i = 0; i < 400; ++i) Draw(0, 0);
    EXPECT_LT(painter->cachedBytes(), open);
    EXPECT_EQ(painter->cachedTextures(), 1u); // only what is still shown
}

TEST_F(PainterFrames, AScreensPicturesAreRasterisedOnceHoweverSeldomTheyShow) {
    // A kitchen: a backdrop that stays; a station that changes look (each look shown for longer
    // than an unused texture of a closed screen is kept) and bounces at each change; a cart that
    // shrinks away and comes back.
    WorldPicture("t/wide", 0, 0, 10 * 2400.0f / 1300.0f, 10);
    GameObject* station = WorldPicture("t/halves", -5, 0, 2, 2);
    GameObject* cart = WorldPicture("t/card", 5, 0, 3, 2);
    auto cycle = [&] {
        for (const char* look : {"t/halves", "t/white"}) {
            station->sprite->picture = look;
            for (int i = 0; i < 200; ++i) {
                float bounce = i < 10 ? 1 + 0.3f * std::sin(3.14159f * static_cast<float>(i) / 10) : 1;
                station->localScale = {bounce, bounce, 1};
                float shrink = i < 30 ? 1 - static_cast<float>(i) / 30 : 1;
                cart->localScale = {shrink, shrink, 1};
                cart->SetActive(i < 30 || i >= 60);
                Draw(0, 0);
            }
        }
    };
    cycle();
    const uint64_t settled = painter->rasterisations();
    for (int round = 0; round < 3; ++round) {
        cycle();
        EXPECT_EQ(painter->rasterisations(), settled) << "round " << round;
    }
    // Shrinking away, the cart was drawn from the texture it had: one size of it was rasterised
    // at rest, and a step larger on its way back.
    EXPECT_LE(settled, 7u);
}

TEST_F(PainterFrames, AZoomsScalingTextureGoesWithItsScreen) {
    // A picture as large as the screen zooming in (scaled, blended copies), then another screen.
    GameObject* zoom = WorldPicture("t/halves", 0, 0, 17, 10);
    for (int i = 0; i < 10; ++i) {
        float s = 1.2f - 0.02f * static_cast<float>(i);
        zoom->localScale = {s, s, 1};
        Draw(0, 0);
    }
    const size_t screenBytes = 640 * 360 * 4;
    ASSERT_GE(painter->scalingBytes(), screenBytes / 2) << "the zoom was drawn through scaled copies";
    zoom->SetActive(false);
    WorldPicture("t/white", 0, 0, 1, 1);
    for (int i = 0; i < 3; ++i) Draw(0, 0);
    EXPECT_LT(painter->scalingBytes(), screenBytes / 16);
}

TEST_F(PainterFrames, AFrameShowsAtOnceAndPicturesSharpenWithinAFewFrames) {
    // Left half red, right half blue, 144 pixels wide around the centre.
    WorldPicture("t/halves", 0, 0, 4, 4);
    painter->SetRasterBudget(1e-9); // no time at all to rasterise
    // The first frame already shows the picture (a quick small rendering of it).
    EXPECT_TRUE(Near(Draw(280, 180), kRed, 60)) << "first frame";
    uint64_t first = painter->rasterisations();
    EXPECT_GE(first, 1u);
    // Then it is rasterised at its size, once, and stays.
    for (int i = 0; i < 5; ++i) Draw(0, 0);
    EXPECT_EQ(painter->rasterisations(), first + 1);
    EXPECT_EQ(Draw(300, 180), kRed);
    EXPECT_EQ(Draw(340, 180), kBlue);
}

TEST_F(PainterFrames, ALargePictureRasterisedInBandsShowsAsItDoesRasterisedWhole) {
    // 1240 x 840 pixels of edges, more than a frame with no time to rasterise draws whole: once at
    // rest at that size it comes in bands, a band a frame (a smaller rendering
    // shown meanwhile), the screen showing some of their seams.
    WorldPicture("t/rings", 0, 0, 1240.0f / 36, 840.0f / 36);
    painter->SetRasterBudget(1e-9);
    int waited = 0;
    uint64_t mostTexels = 0;
    for (int frame = 0; frame < 200; ++frame) {
        Draw(0, 0);
        mostTexels = std::max(mostTexels, painter->texelsLastFrame());
        if (!painter->LastFrameComplete())
            ++waited;
        else if (frame > 30)
            break;
    }
    ASSERT_TRUE(painter->LastFrameComplete());
    // Never the whole picture in one frame.
    EXPECT_GE(waited, 2);
    EXPECT_LT(mostTexels, uint64_t{1240} * 840 / 2);
    std::vector<Uint32> banded(static_cast<const Uint32*>(target->pixels),
                               static_cast<const Uint32*>(target->pixels) + 640 * 360);
    // The same picture rasterised whole by a painter with all the time it needs.
    painter = std::make_unique<sdl::Painter>(renderer, content);
    for (int frame = 0; frame < 30; ++frame) Draw(0, 0); // at rest at its size
    ASSERT_TRUE(painter->LastFrameComplete());
    int largest = 0;
    long unlike = 0;
    for (int i = 0; i < 640 * 360; ++i) {
        Uint32 a = banded[static_cast<size_t>(i)], b = static_cast<const Uint32*>(target->pixels)[i];
        int most = 0;
        for (int shift = 0; shift < 24; shift += 8)
            most = std::max(
                most, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
        largest = std::max(largest, most);
        unlike += most > 2;
    }
    // Rounding moves an edge lying on one of the rasteriser's samples, at most a fifth of a colour.
    EXPECT_LE(largest, 52);
    EXPECT_LT(unlike, 640 * 360 / 500) << "pixels unlike the whole picture's";
}

// A frame that draws a picture from a quick small rendering is not complete; the frame that
// draws it at its size is. Without a limit on rasterising, the first frame is complete.
TEST_F(PainterFrames, AFrameIsCompleteOnceNoPictureWaitsToBeRasterised) {
    GameObject* picture = WorldPicture("t/halves", 0, 0, 4, 4);
    painter->SetRasterBudget(1e-9);
    Draw(0, 0);
    EXPECT_FALSE(painter->LastFrameComplete()) << "drawn from a quick small rendering";
    Draw(0, 0);
    EXPECT_TRUE(painter->LastFrameComplete()) << "rasterised at its size in the second frame";
    // A new size comes to rest and is rasterised at it: complete again.
    picture->sprite->size = {3, 3};
    for (int i = 0; i < 30; ++i) Draw(0, 0);
    EXPECT_TRUE(painter->LastFrameComplete());
    painter->SetRasterBudget(0);
    picture->sprite->size = {2, 2};
    for (int i = 0; i < 30; ++i) {
        Draw(0, 0);
        EXPECT_TRUE(painter->LastFrameComplete()) << "frame " << i << " with no limit on rasterising";
    }
}

TEST_F(PainterFrames, ABackdropReachingTheScreensEdgesShowsNoDarkLineAndIsRasterisedOnce) {
    // A 620x420 picture drawn 413.3 x 280 pixels: its last column is only partly covered, so its
    // texture comes out a pixel narrower than asked for, and must still serve the next frames
    // rather than be rasterised again and again.
    GameObject* card = WorldPicture("t/card", 0, 0, 620 * (280.0f / 420) / 36, 280.0f / 36);
    for (int i = 0; i < 3; ++i) Draw(0, 0);
    uint64_t settled = painter->rasterisations();
    for (int i = 0; i < 5; ++i) Draw(0, 0);
    EXPECT_EQ(painter->rasterisations(), settled) << "rasterised again at rest";
    card->SetActive(false);
    // A backdrop of a 2400x1300 picture as tall as the screen (rows 0..359), drawn a little larger
    // first (a camera zoom settling): the texture made then is reused at rest and must not bring a
    // partly covered row to the screen's last row.
    const float w = 10 * 2400.0f / 1300.0f;
    GameObject* zoomed = WorldPicture("t/wide", 0, 0, w * 1.001f, 10 * 1.001f);
    for (int i = 0; i < 3; ++i) Draw(0, 0);
    zoomed->sprite->size = {w, 10};
    for (int i = 0; i < 3; ++i) Draw(0, 0);
    for (int x : {5, 320, 635}) {
        EXPECT_TRUE(Near(Draw(x, 359), kWhite)) << "bottom row at " << x << ": " << Draw(x, 359);
        EXPECT_TRUE(Near(Draw(x, 0), kWhite)) << "top row at " << x << ": " << Draw(x, 0);
    }
}

TEST_F(PainterFrames, APictureLargerThanTheScreenShowsTheRightPartWhateverItsFlip) {
    // The halves picture 40 units (1440 pixels) wide, its red/blue edge at world x = 2 (pixel 392),
    // copied in part: while its size changes (scaled copies) and at rest (texel for pixel).
    struct Case {
        float flipX;
        bool moving;
        Rgb left, right; // at pixels 380 and 404
    };
    for (const Case& c : std::vector<Case>{{1, true, kRed, kBlue},
                                           {-1, true, kBlue, kRed},
                                           {1, false, kRed, kBlue},
                                           {-1, false, kBlue, kRed}}) {
        GameObject* pic = WorldPicture("t/halves", 2, 0, 40, 12);
        pic->localScale = {c.flipX, 1, 1};
        Rgb left{}, right{}, top{};
        for (int i = 0; i < 30; ++i) {
            if (c.moving) pic->localScale.y = 1 + 0.01f * static_cast<float>(i % 3);
            left = Draw(380, 180);
            right = Draw(404, 180);
            top = Draw(380, 2);
        }
        EXPECT_TRUE(Near(left, c.left, 8)) << c.flipX << " moving " << c.moving << " " << left;
        EXPECT_TRUE(Near(right, c.right, 8)) << c.flipX << " moving " << c.moving << " " << right;
        EXPECT_TRUE(Near(top, c.left, 8)) << c.flipX << " moving " << c.moving << " " << top;
        pic->SetActive(false);
    }
}

TEST_F(PainterFrames, APictureZoomingPastTheScreenHoldsNoMoreTexelsThanTheScreenUntilAtRest) {
    const size_t screenBytes = 640 * 360 * 4;
    // Three times the screen's size (1920x1080 pixels), growing a little every frame.
    GameObject* pic = WorldPicture("t/halves", 0, 0, 53, 30);
    for (int i = 0; i < 15; ++i) {
        pic->localScale = {1 + 0.02f * static_cast<float>(i), 1 + 0.02f * static_cast<float>(i), 1};
        Draw(0, 0);
        EXPECT_LE(painter->cachedBytes(), screenBytes * 5 / 4) << "frame " << i;
    }
    // At rest it is rasterised at its size, sharp, and the smaller rendering goes.
    for (int i = 0; i < 25; ++i) Draw(0, 0);
    EXPECT_GE(painter->cachedBytes(), screenBytes * 9);
    EXPECT_EQ(painter->cachedTextures(), 1u);
    EXPECT_EQ(Draw(318, 180), kRed);
    EXPECT_EQ(Draw(322, 180), kBlue);
}

TEST_F(PainterFrames, ANewScreensPicturesTakeTheRoomOfAClosedScreensAtOnce) {
    // Three screens, one after the other, each a picture of about 6 MB: the cache (8 MB here)
    // never holds more than its budget, though a closed screen's textures would stay for seconds.
    const size_t budget = 8u << 20;
    for (int screen = 0; screen < 3; ++screen) {
        GameObject* pic = WorldPicture(screen % 2 ? "t/white" : "t/halves", 0, 0, 35, 20);
        for (int i = 0; i < 25; ++i) {
            Draw(0, 0);
            EXPECT_LE(painter->cachedBytes(), budget) << "screen " << screen << " frame " << i;
        }
        pic->SetActive(false);
        Draw(0, 0);
    }
}

TEST_F(PainterFrames, TextsAlreadyRenderedAreReusedWhateverTheirNeighbours) {
    GameObject* a = Ui({0.5f, 0.5f}, {0, 200, 0}, {600, 100});
    a->text = std::make_unique<UIText>();
    a->text->text = "Hello";
    a->text->fontSize = 60;
    a->text->color = {1, 1, 1, 1};
    GameObject* b = Ui({0.5f, 0.5f}, {0, -200, 0}, {600, 100});
    b->text = std::make_unique<UIText>();
    b->text->text = "Hello";
    b->text->fontSize = 60;
    b->text->bold = true;
    b->text->color = {1, 1, 1, 1};
    for (int i = 0; i < 10; ++i) Draw(0, 0);
    EXPECT_EQ(painter->rasterisations(), 2u); // a regular and a bold one, rendered once each
    b->text->text = "Hello!";
    for (int i = 0; i < 10; ++i) Draw(0, 0);
    EXPECT_EQ(painter->rasterisations(), 3u);
}

TEST_F(SdlRenderTest, AMaskingRectangleClipsWhatItsChildrenDraw) {
    // A 300x300 UI-unit mask (100 pixels) in the middle of the screen, with a child twice as wide
    // sliding across it; a nested mask narrows the clip further, and what follows the mask in
    // the tree is drawn whole again.
    GameObject* mask = UiRect({0.5f, 0.5f}, {0, 0, 0}, {300, 300}, Color::Green());
    mask->masksChildren = true;
    GameObject* strip = scene().CreateObject("strip", mask);
    strip->isUI = true;
    strip->localPosition = {150, 0, 0};
    strip->rectSize = {600, 150};
    strip->sprite = std::make_unique<Sprite>();
    strip->sprite->shape = SpriteShape::Rect;
    strip->sprite->color = Color::Red();
    GameObject* after = UiRect({0.5f, 0.5f}, {0, -450, 0}, {900, 60}, {0, 0, 1, 1});
    (void)after;
    Shot shot = Render();
    // The mask covers pixels 270..370 x 130..230; the strip 220..420 across its middle rows.
    ExpectProbes(shot,
                 {{300, 180, kRed},
                  {365, 180, kRed},
                  {375, 180, kBlack}, // outside the mask: clipped
                  {410, 180, kBlack},
                  {300, 140, kGreen},
                  {320, 330, kBlue},
                  {180, 330, kBlue}}, // drawn after the mask: not clipped
                 "clipped");

    GameObject* inner = scene().CreateObject("inner", mask);
    inner->isUI = true;
    inner->localPosition = {-75, 0, 0};
    inner->rectSize = {150, 300};
    inner->masksChildren = true;
    GameObject* wide = scene().CreateObject("wide", inner);
    wide->isUI = true;
    wide->rectSize = {900, 30};
    wide->sprite = std::make_unique<Sprite>();
    wide->sprite->shape = SpriteShape::Rect;
    wide->sprite->color = Color{1, 1, 1, 1};
    ExpectProbes(Render(), {{280, 180, kWhite}, {330, 180, kRed}, {250, 180, kBlack}}, "nested");
}

TEST_F(SdlRenderTest, ABackdropFillsTheScreenAboveAndBelowItWithItsEdgeColours) {
    // A 4 x 2 unit backdrop at (0, 1) covers rows 108..180; above it the screen is red, below it blue,
    // across the whole width; its sides stay as they are, and a rotated backdrop draws no bands.
    GameObject* back = WorldPicture("t/white", 0, 1, 4, 2);
    back->sprite->fillAbove = {1, 0, 0, 1};
    back->sprite->fillBelow = {0, 0, 1, 1};
    ExpectProbes(Render(),
                 {{5, 2, kRed},
                  {635, 100, kRed},
                  {320, 140, kWhite},
                  {20, 140, kBlack},
                  {5, 190, kBlue},
                  {635, 357, kBlue}},
                 "bands");
    back->sprite->fillBelow.a = 0;
    back->localRotation = {0, 0, 45};
    ExpectProbes(Render(), {{5, 2, kBlack}, {5, 357, kBlack}}, "rotated or without a colour");
}

TEST_F(SdlRenderTest, ALargeTurnedPictureIsDrawnWholeOnVeryLargeScreens) {
    // Left half red, right half blue; 12 x 8 units turned by 10 degrees, on a screen 10 units high:
    // about 2600 x 1700 pixels at 3840x2160 and twice that at 7680x4320, from one texture of up to
    // 4096 texels a side.
    GameObject* pic = WorldPicture("t/halves", 0, 0, 12, 8);
    const float turn = 10 * 3.14159265f / 180;
    pic->localRotation = {0, 0, 10};
    for (int height : {2160, 4320}) {
        engine.screenWidth = static_cast<float>(height) * 16 / 9;
        engine.screenHeight = static_cast<float>(height);
        const float ppu = static_cast<float>(height) / 10;
        // Where a point of the picture (in units from its centre) lands on the screen.
        auto at = [&](float x, float y, Rgb expected) {
            float sx = x * std::cos(turn) - y * std::sin(turn), sy = x * std::sin(turn) + y * std::cos(turn);
            return Probe{static_cast<int>(std::lround(engine.screenWidth / 2 + sx * ppu)),
                         static_cast<int>(std::lround(engine.screenHeight / 2 - sy * ppu)), expected};
        };
        std::vector<Probe> probes;
        for (float y : {-3.8f, -2.0f, 0.0f, 2.0f, 3.8f})
            for (float x : {-5.8f, -3.0f, -0.3f, 0.3f, 3.0f, 5.8f})
                probes.push_back(at(x, y, x < 0 ? kRed : kBlue));
        for (Vec2 outside : std::vector<Vec2>{{-6.3f, 0}, {6.3f, 0}, {0, 4.3f}, {0, -4.3f}})
            probes.push_back(at(outside.x, outside.y, kBlack));
        ExpectProbes(Render(), probes, std::to_string(height) + " rows");
    }
}
