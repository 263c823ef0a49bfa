#include "platform/sdl/Painter.h"

#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/FileReader.h"
#include "platform/SvgSize.h"
#include "platform/View.h"

#include <SDL_image.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>

namespace sdl {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kStepBase = 1.25f;    // sizes of tweened texts and pictures grow in steps of this factor
constexpr float kMostScaleSteps = 64; // 1.25^64: a factor of 1.6 million
constexpr int kMaxTextureSide = 4096;
// Bytes of cached textures: this many screens' worth of pixels, within bounds.
constexpr size_t kCacheScreens = 2;
constexpr size_t kMinCacheBudget = 8u << 20, kMaxCacheBudget = 64u << 20;
constexpr size_t kMaxTexts = 512;
constexpr uint64_t kSteadyFrames = 20;    // a picture asked for at one size this long is at rest
constexpr uint64_t kIdleFrames = 150;     // a texture unused this long (a closed screen's) goes
constexpr uint64_t kIdleCheckFrames = 30; // how often unused textures are looked for
constexpr float kPreviewScale = 0.125f;   // the smallest quick rendering of a picture, of its size
constexpr float kMovingScreens = 1.25f;   // past this many screens, a picture not at rest is capped
constexpr float kMaxRingError = 0.25f;    // pixels a ring's chords may stray from its circle
constexpr float kPressedScale = 0.94f;
constexpr float kPressedTint = 0.8f;
constexpr float kSliderInset = 0.15f;  // the fill's inset inside the track, in track heights
constexpr float kKnobSize = 1.6f;      // the knob's side, in track heights
constexpr float kOutlineWidth = 0.07f; // text outline thickness, in font sizes
constexpr float kRingStepDegrees = 2;
// The software renderer interpolates a triangle's texture coordinates in 32-bit integers: a texel
// coordinate times eight times the triangle's area in pixels must stay below this, or it reads
// outside the texture (and crashes). A turned picture is drawn in pieces that keep within it.
constexpr int64_t kTriangleTexelArea = int64_t{1} << 31;
constexpr int kMostPiecesAlong = 128;

// A picture's text, read through the bounded reader and refused when absurd (see SvgWithinLimits).
bool ReadPicture(const std::string& path, std::string& svg, std::string& error) {
    return files::ReadRegular(path, files::kMaxPictureBytes, svg, error) && SvgWithinLimits(svg, error);
}

// The texels of a 32-bit surface with alpha that are fully opaque, as one rectangle: the whole
// surface, or all but its outermost texels (the rasteriser may leave a backdrop's last column
// partly covered), or nothing.
SDL_Rect SolidTexels(SDL_Surface* s) {
    if (!s->format->Amask || s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return {};
    const Uint32 mask = s->format->Amask;
    bool rimSeeThrough = false;
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        bool rimRow = y == 0 || y == s->h - 1;
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & mask) != mask) {
                if (!rimRow && x != 0 && x != s->w - 1) { // inside: nothing is solid
                    SDL_UnlockSurface(s);
                    return {};
                }
                rimSeeThrough = true;
            }
    }
    SDL_UnlockSurface(s);
    if (!rimSeeThrough) return {0, 0, s->w, s->h};
    return s->w > 2 && s->h > 2 ? SDL_Rect{1, 1, s->w - 2, s->h - 2} : SDL_Rect{};
}

Affine Scaling(float sx, float sy, float cx, float cy) { return {sx, 0, 0, sy, cx - sx * cx, cy - sy * cy}; }

float ColumnLength(float x, float y) { return std::sqrt(x * x + y * y); }

SDL_Color Tinted(const Color& c, float tint) {
    return {ToByte(c.r * tint), ToByte(c.g * tint), ToByte(c.b * tint), ToByte(c.a)};
}

SDL_FPoint Apply(const Affine& m, float x, float y) {
    return {m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty};
}

// Narrows a copy of src onto dst (flipped as flip says) to the whole texels that show on a target
// of w x h pixels; false when none do. The software renderer scales a copy that crosses the
// target's edge through a surface as large as the whole destination (four screens for a picture
// at twice the screen's size), so a copy is kept to what is on the target.
bool OnTarget(SDL_Rect& src, SDL_FRect& dst, int flip, float w, float h) {
    auto axis = [](int& s0, int& sl, float& d0, float& dl, bool flipped, float limit) {
        const float lo = std::max(d0, 0.0f), hi = std::min(d0 + dl, limit);
        if (!(hi > lo)) return false;
        if (lo == d0 && hi == d0 + dl) return true;
        const float per = dl / static_cast<float>(sl); // pixels a texel covers
        int a = static_cast<int>(std::floor((lo - d0) / per)),
            b = static_cast<int>(std::ceil((hi - d0) / per));
        a = std::clamp(a, 0, sl);
        b = std::clamp(b, a, sl);
        if (b <= a) return false;
        s0 += flipped ? sl - b : a; // flipped, the destination's start shows the source's end
        sl = b - a;
        d0 += static_cast<float>(a) * per;
        dl = static_cast<float>(b - a) * per;
        return true;
    };
    return axis(src.x, src.w, dst.x, dst.w, flip & SDL_FLIP_HORIZONTAL, w) &&
           axis(src.y, src.h, dst.y, dst.h, flip & SDL_FLIP_VERTICAL, h);
}

using Item = Painter::Item;
using Clip = Painter::Clip;

// The clip of a masking UI rectangle drawn with `toPixels`, narrowed by the clip it lies in.
Clip MaskClip(const GameObject* mask, const Affine& toPixels, const Clip& outer) {
    LocalRect r = RectOf(mask);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec3 corner : {Vec3{r.x0, r.y0}, Vec3{r.x1, r.y0}, Vec3{r.x0, r.y1}, Vec3{r.x1, r.y1}}) {
        Vec3 p = toPixels.Apply(corner);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
    int ix1 = static_cast<int>(std::ceil(x1)), iy1 = static_cast<int>(std::ceil(y1));
    if (outer.on) {
        ix0 = std::max(ix0, outer.rect.x), iy0 = std::max(iy0, outer.rect.y);
        ix1 = std::min(ix1, outer.rect.x + outer.rect.w), iy1 = std::min(iy1, outer.rect.y + outer.rect.h);
    }
    Clip c;
    c.on = true;
    c.rect = {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
    return c;
}

void Collect(const GameObject* o, const Affine& pre, float tint, const Clip& clip, float screenH,
             std::vector<Item>& world, std::vector<Item>& ui, bool hiddenToo = false) {
    if ((!hiddenToo && !o->activeSelf()) || o->markedForDestroy()) return;
    Affine p = pre;
    float t = tint;
    if (o->isUI && o->button && o->button->pressed) {
        // Shrink about the rectangle's centre, in the button's own space.
        Affine w = o->WorldMatrix();
        LocalRect r = RectOf(o);
        Affine s = Scaling(kPressedScale, kPressedScale, (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
        p = pre * (w * s * w.Inverse());
        t *= kPressedTint;
    }
    if (o->isUI) {
        if (o->sprite || o->text || o->slider) ui.push_back({o, p, t, ui.size(), clip});
    } else if (o->sprite) {
        world.push_back({o, Affine{}, 1, world.size(), Clip{}});
    }
    Clip inner = clip;
    if (o->isUI && o->masksChildren) {
        const Affine flip{1, 0, 0, -1, 0, screenH};
        inner = MaskClip(o, flip * p * o->WorldMatrix(), clip);
    }
    for (size_t i = 0; i < o->childCount(); ++i)
        Collect(o->child(i), p, t, inner, screenH, world, ui, hiddenToo);
}

} // namespace

int Painter::ScaleStep(float scale) {
    if (!(scale > 0)) return 0;
    // Within a factor of over a million either way (an infinite scale has no step of its own).
    const float step = std::ceil(std::log(scale) / std::log(kStepBase) - 1e-3f);
    return static_cast<int>(std::clamp(step, -kMostScaleSteps, kMostScaleSteps));
}

Painter::Painter(SDL_Renderer* renderer, std::string contentDir)
    : renderer_(renderer), contentDir_(std::move(contentDir)) {
    TTF_Init(); // counted: each painter pairs it with TTF_Quit
    // The software renderer draws into memory that keeps its pixels between frames; other
    // renderers' screens do not (each frame is drawn whole there).
    SDL_RendererInfo info{};
    retained_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
                SDL_GetRenderTarget(renderer_) == nullptr;
}

Painter::~Painter() {
    for (auto& [name, pic] : pictures_)
        for (PictureTexture& t : pic.textures) SDL_DestroyTexture(t.texture);
    for (auto& [hash, bucket] : texts_)
        for (auto& [key, t] : bucket) {
            SDL_DestroyTexture(t.fill);
            if (t.outline) SDL_DestroyTexture(t.outline);
        }
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    TTF_Quit();
}

void Painter::DrawScene(Engine& engine, float w, float h) {
    ++frame_;
    frameStartTicks_ = SDL_GetPerformanceCounter();
    fullThisFrame_ = false;
    deferredThisFrame_ = false;
    size_t screenBytes = static_cast<size_t>(std::max(0.0f, w)) * static_cast<size_t>(std::max(0.0f, h)) * 4;
    cacheBudget_ = fixedCacheBudget_
                       ? fixedCacheBudget_
                       : std::clamp(screenBytes * kCacheScreens, kMinCacheBudget, kMaxCacheBudget);
    targetW_ = w;
    targetH_ = h;
    screenPixels_ = std::max(1.0f, std::max(0.0f, w) * std::max(0.0f, h));
    GameObject* canvas = engine.canvas();
    canvasScale_ = canvas ? std::fabs(canvas->localScale.x) : 1;
    if (!(canvasScale_ > 0)) canvasScale_ = 1;

    std::swap(shown_, drawn_);
    drawn_.Begin(static_cast<int>(std::max(0.0f, w)), static_cast<int>(std::max(0.0f, h)));
    DrawRoots(engine.scene(), engine.mainCamera(), w, h, false);
    CarryOut();
    if (!coming_.empty()) PrepareComing(engine.mainCamera(), w, h);
    Evict();
}

void Painter::SetComing(std::vector<const GameObject*> roots, double seconds) {
    coming_ = std::move(roots);
    comingSeconds_ = seconds;
}

void Painter::PrepareComing(const GameObject* cam, float w, float h) {
    std::vector<Item>& world = world_;
    std::vector<Item>& ui = ui_;
    world.clear();
    ui.clear();
    for (const GameObject* root : coming_)
        if (root) Collect(root, Affine{}, 1, Clip{}, h, world, ui, true);
    const Affine flip{1, 0, 0, -1, 0, h};
    const Affine view = ViewOf(cam, w, h);
    const uint64_t begun = SDL_GetPerformanceCounter();
    auto secondsLeft = [&] {
        return comingSeconds_ - static_cast<double>(SDL_GetPerformanceCounter() - begun) /
                                    static_cast<double>(SDL_GetPerformanceFrequency());
    };
    auto prepare = [&](const GameObject* obj, const Affine& m) {
        const Sprite* s = obj->sprite.get();
        if (!s || s->shape != SpriteShape::Picture || s->picture.empty() || s->color.a == 0) return;
        Picture& pic = Find(s->picture);
        if (pic.source.path.empty()) return;
        float pw = 0, ph = 0;
        if (PictureSize(m, PictureQuad(*s, RectOf(obj), pic.source), pw, ph))
            Warm(pic, s->picture, pw, ph, secondsLeft());
    };
    for (const Item& it : world) prepare(it.obj, view * it.obj->WorldMatrix());
    for (const Item& it : ui) prepare(it.obj, flip * it.pre * it.obj->WorldMatrix());
    world.clear();
    ui.clear();
}

void Painter::Warm(Picture& pic, const std::string& name, float pixelsW, float pixelsH, double seconds) {
    const PictureSource& src = pic.source;
    float scale =
        std::max(pixelsW / static_cast<float>(src.naturalW), pixelsH / static_cast<float>(src.naturalH));
    if (!(scale > 0) || !std::isfinite(scale)) return;
    float natMax = static_cast<float>(std::max(src.naturalW, src.naturalH));
    if (natMax * scale > kMaxTextureSide) scale = kMaxTextureSide / natMax;
    int w = std::max(1, static_cast<int>(std::ceil(static_cast<float>(src.naturalW) * scale - 0.01f)));
    int h = std::max(1, static_cast<int>(std::ceil(static_cast<float>(src.naturalH) * scale - 0.01f)));
    pic.sceneFrame = frame_; // kept while the screen is coming, as if shown
    PictureTexture* have = nullptr;
    for (PictureTexture& t : pic.textures)
        if (!t.preview && t.askedW >= w && t.askedW <= w + 1) have = &t;
    // What it would cost is estimated from the pictures rasterised so far; one that does not fit
    // in the time left waits for a later frame (one costlier than a whole frame's time, for the
    // screen itself).
    double cost = static_cast<double>(w) * static_cast<double>(h) * secondsPerPixel_;
    if (!have && cost <= seconds) have = Rasterise(pic, name, w, h, false);
    if (!have) return;
    have->lastUsed = frame_;
    have->prepared = true;
    // At rest at that size, as if it had been shown there for a while.
    pic.steadyW = w;
    pic.steadySince = frame_ > kSteadyFrames ? frame_ - kSteadyFrames : 0;
    pic.resizing = false;
}

void Painter::DrawOverlay(const Scene& overlay, float w, float h) {
    for (const auto& r : overlay.roots())
        if (r->isUI) canvasScale_ = std::fabs(r->localScale.x) > 0 ? std::fabs(r->localScale.x) : 1;
    targetW_ = w;
    targetH_ = h;
    size_t first = drawn_.commands().size();
    DrawRoots(overlay, nullptr, w, h, true);
    if (!retained_ && !changedWhole_) {
        // The scene was left as the target showed it, but the target keeps nothing to draw over.
        DrawWhole(first);
        changedWhole_ = true;
    }
    // Over whatever the scene changed: drawn whole, and recorded so that the next frame repairs
    // what it covered if it goes.
    for (size_t i = first; i < drawn_.commands().size(); ++i) {
        drawn_.Run(renderer_, i, nullptr);
        if (!changedWhole_) AddChangedArea(areas_, drawn_.commands()[i].bounds);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Painter::Invalidate() { shownValid_ = false; }

void Painter::CarryOut() {
    const bool comparable = shownValid_ && drawn_.ChangesSince(shown_, areas_);
    shownValid_ = true;
    // A target that keeps nothing from frame to frame (an accelerated renderer's back buffer) is
    // drawn whole when anything changed, and not at all when nothing did: the display keeps
    // showing the frame presented last.
    if (!retained_ && comparable && areas_.empty()) {
        changedWhole_ = false;
        return;
    }
    const bool partial = retained_ && comparable;
    changedWhole_ = !partial;
    if (!partial) {
        areas_.clear();
        DrawWhole(drawn_.commands().size());
    } else {
        // Each changed area is drawn again from black, by every command reaching into it.
        const std::vector<DrawCommand>& commands = drawn_.commands();
        for (const SDL_Rect& area : areas_) {
            if (!drawn_.CoversWithFirst(area)) {
                SDL_RenderSetClipRect(renderer_, &area);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
                SDL_RenderFillRect(renderer_, &area);
            }
            for (size_t i = 0; i < commands.size(); ++i)
                if (SDL_HasIntersection(&commands[i].bounds, &area)) drawn_.Run(renderer_, i, &area);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Painter::DrawWhole(size_t count) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!drawn_.CoversWithFirst({0, 0, drawn_.width(), drawn_.height()})) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    for (size_t i = 0; i < count; ++i) drawn_.Run(renderer_, i, nullptr);
}

void Painter::DrawRoots(const Scene& scene, const GameObject* cam, float w, float h, bool overlay) {
    // The lists are kept from frame to frame so that collecting allocates nothing.
    std::vector<Item>& world = world_;
    std::vector<Item>& ui = ui_;
    screenW_ = w, screenH_ = h;
    world.clear();
    ui.clear();
    for (const auto& root : scene.roots()) Collect(root.get(), Affine{}, 1, Clip{}, h, world, ui);
    // The pictures this frame shows, known before any is rasterised: room for a new texture is
    // made from the others' (a screen that has just closed) rather than from pictures still to come.
    auto wanted = [&](const std::string& picture) {
        if (picture.empty()) return;
        Picture& pic = Find(picture);
        (overlay ? pic.overlayFrame : pic.sceneFrame) = frame_;
    };
    for (const std::vector<Item>* list : {&world, &ui})
        for (const Item& it : *list) {
            if (it.obj->sprite && it.obj->sprite->shape == SpriteShape::Picture)
                wanted(it.obj->sprite->picture);
            if (it.obj->isUI && it.obj->slider) {
                wanted(it.obj->slider->track);
                wanted(it.obj->slider->fill);
                wanted(it.obj->slider->knob);
            }
        }
    std::sort(world.begin(), world.end(), [](const Item& a, const Item& b) {
        int oa = a.obj->sprite->sortingOrder, ob = b.obj->sprite->sortingOrder;
        return oa != ob ? oa < ob : a.order < b.order; // ties keep scene order
    });

    const Affine flip{1, 0, 0, -1, 0, h};
    const Affine view = ViewOf(cam, w, h);

    for (const Item& it : world) DrawObject(it.obj, view * it.obj->WorldMatrix(), 1);
    for (const Item& it : ui) {
        if (!(it.clip == clip_)) {
            Flush(); // what was batched so far is drawn under the clip it was collected with
            clip_ = it.clip;
        }
        DrawObject(it.obj, flip * it.pre * it.obj->WorldMatrix(), it.tint);
    }
    Flush();
    clip_ = Clip{};
}

void Painter::DrawObject(const GameObject* obj, const Affine& m, float tint) {
    LocalRect r = RectOf(obj);
    if (const Sprite* s = obj->sprite.get(); s && s->color.a > 0) {
        SDL_Color color = Tinted(s->color, tint);
        switch (s->shape) {
        case SpriteShape::Picture: {
            if (s->picture.empty()) break;
            Quad q = PictureQuad(*s, r, Find(s->picture).source);
            if (!obj->isUI && (s->fillAbove.a > 0 || s->fillBelow.a > 0)) DrawEdgeFills(*s, m, q, tint);
            DrawPicture(s->picture, m, q, color);
            break;
        }
        case SpriteShape::Rect:
            DrawQuad(nullptr, 0, 0, m, {r.x0, r.y0, r.x1, r.y1}, color);
            break;
        case SpriteShape::Ring:
            DrawRing(*s, m, r, color);
            break;
        }
    }
    if (obj->isUI && obj->slider) {
        const Slider& sl = *obj->slider;
        SDL_Color white = Tinted(Color{}, tint);
        float t =
            sl.maxValue > sl.minValue ? Clamp01((sl.value - sl.minValue) / (sl.maxValue - sl.minValue)) : 0;
        float h = r.y1 - r.y0, inset = kSliderInset * h;
        float fx0 = r.x0 + inset, fx1 = r.x1 - inset, end = fx0 + t * (fx1 - fx0);
        DrawPicture(sl.track, m, {r.x0, r.y0, r.x1, r.y1}, white);
        if (t > 0) DrawPicture(sl.fill, m, {fx0, r.y0 + inset, end, r.y1 - inset, 0, 0, t, 1}, white);
        float half = kKnobSize * h / 2, cy = (r.y0 + r.y1) / 2;
        DrawPicture(sl.knob, m, {end - half, cy - half, end + half, cy + half}, white);
    }
    if (obj->isUI && obj->text) DrawText(obj, m, r, tint);
}

Affine Painter::ViewOf(const GameObject* cam, float w, float h) {
    const Affine flip{1, 0, 0, -1, 0, h};
    float ppu = PixelsPerUnit(cam, h);
    Vec3 c = cam ? cam->position() : Vec3{};
    return flip * Affine{ppu, 0, 0, ppu, w / 2 - c.x * ppu, h / 2 - c.y * ppu};
}

Painter::Quad Painter::PictureQuad(const Sprite& s, const LocalRect& r, const PictureSource& src) {
    Quad q{r.x0, r.y0, r.x1, r.y1};
    if (s.preserveAspect && src.naturalW > 0 && src.naturalH > 0 && r.x1 > r.x0 && r.y1 > r.y0) {
        // The largest rectangle of the picture's proportions, centred in the object's.
        float want = static_cast<float>(src.naturalW) / static_cast<float>(src.naturalH);
        float w = r.x1 - r.x0, h = r.y1 - r.y0;
        float fw = w / h > want ? h * want : w, fh = w / h > want ? h : w / want;
        float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
        q = {cx - fw / 2, cy - fh / 2, cx + fw / 2, cy + fh / 2};
    }
    return q;
}

bool Painter::PictureSize(const Affine& m, const Quad& q, float& pixelsW, float& pixelsH) {
    // The whole picture's size on screen (the quad may show only part of it).
    float du = q.u1 - q.u0, dv = q.v1 - q.v0;
    if (du <= 0 || dv <= 0) return false;
    pixelsW = std::fabs(q.x1 - q.x0) / du * ColumnLength(m.a, m.b);
    pixelsH = std::fabs(q.y1 - q.y0) / dv * ColumnLength(m.c, m.d);
    return true;
}

void Painter::DrawPicture(const std::string& picture, const Affine& m, const Quad& q, SDL_Color color) {
    float pw = 0, ph = 0;
    if (!PictureSize(m, q, pw, ph)) return;
    Picture& pic = Find(picture);
    if (pic.source.path
            .empty()) { // missing or unreadable (logged once): a plain magenta stand-in shows where
        DrawQuad(nullptr, 0, 0, m, q, {255, 0, 255, color.a});
        return;
    }
    const PictureTexture* t = TextureFor(pic, picture, pw, ph);
    if (!t) return;
    DrawQuad(t->texture, t->w, t->h, m, q, color, &t->solid);
}

void Painter::DrawEdgeFills(const Sprite& s, const Affine& m, const Quad& q, float tint) {
    if (m.b != 0 || m.c != 0) return;
    float top = std::min(m.d * q.y1 + m.ty, m.d * q.y0 + m.ty);
    float bottom = std::max(m.d * q.y1 + m.ty, m.d * q.y0 + m.ty);
    // The bands overlap the picture by a pixel so that no seam shows between them.
    Quad screen{0, 0, screenW_, 0};
    const Affine identity{};
    if (s.fillAbove.a > 0 && top > 0) {
        screen.y0 = 0, screen.y1 = std::min(top + 1, screenH_);
        DrawQuad(nullptr, 0, 0, identity, screen, Tinted(s.fillAbove, tint));
    }
    if (s.fillBelow.a > 0 && bottom < screenH_) {
        screen.y0 = std::max(bottom - 1, 0.0f), screen.y1 = screenH_;
        DrawQuad(nullptr, 0, 0, identity, screen, Tinted(s.fillBelow, tint));
    }
}

bool Painter::Upright(Affine& m, const Quad& q) {
    float hw = std::fabs(q.x1 - q.x0) / 2, hh = std::fabs(q.y1 - q.y0) / 2;
    // How far a corner strays from where an upright copy puts it, in pixels (at most).
    if (std::fabs(m.b) * hw + std::fabs(m.c) * hh >= 0.5f) return false;
    if (std::fabs(m.a) <= std::fabs(m.b) || std::fabs(m.d) <= std::fabs(m.c)) return false;
    float cx = (q.x0 + q.x1) / 2, cy = (q.y0 + q.y1) / 2;
    SDL_FPoint centre = Apply(m, cx, cy);
    float a = std::copysign(ColumnLength(m.a, m.b), m.a), d = std::copysign(ColumnLength(m.c, m.d), m.d);
    m = Affine{a, 0, 0, d, centre.x - a * cx, centre.y - d * cy}; // about the same centre
    return true;
}

void Painter::DrawQuad(SDL_Texture* texture, int texW, int texH, const Affine& given, const Quad& q,
                       SDL_Color color, const SDL_Rect* solid) {
    Affine m = given;
    // Turned by less than half a pixel at its corners (a shake settling), it is copied upright;
    // really turned or sheared, it goes in the triangle batch.
    if ((m.b != 0 || m.c != 0) && !Upright(m, q)) {
        PushQuad(texture, texW, texH, m, q, color);
        return;
    }
    // Local y points up; the top edge (y1) shows the top of the picture (v0).
    float left = m.a * q.x0 + m.tx, right = m.a * q.x1 + m.tx;
    float top = m.d * q.y1 + m.ty, bottom = m.d * q.y0 + m.ty;
    int flip = (right < left ? SDL_FLIP_HORIZONTAL : 0) | (bottom < top ? SDL_FLIP_VERTICAL : 0);
    SDL_FRect dst{std::min(left, right), std::min(top, bottom), std::fabs(right - left),
                  std::fabs(bottom - top)};
    if (!(dst.w > 0) || !(dst.h > 0)) return;
    Flush(); // what was batched before is drawn first
    if (!texture) {
        drawn_.Fill(dst, color, ClipRect());
        return;
    }
    SDL_Rect src{static_cast<int>(std::lround(q.u0 * static_cast<float>(texW))),
                 static_cast<int>(std::lround(q.v0 * static_cast<float>(texH))), 0, 0};
    src.w = static_cast<int>(std::lround(q.u1 * static_cast<float>(texW))) - src.x;
    src.h = static_cast<int>(std::lround(q.v1 * static_cast<float>(texH))) - src.y;
    if (src.w <= 0 || src.h <= 0) return;
    bool whole = src.x == 0 && src.y == 0 && src.w == texW && src.h == texH;
    if (whole && std::fabs(dst.w - static_cast<float>(texW)) <= 1 &&
        std::fabs(dst.h - static_cast<float>(texH)) <= 1) {
        // A texture made for this size is copied texel for pixel (a plain copy, no scaling).
        dst = {std::round(dst.x + (dst.w - static_cast<float>(texW)) / 2),
               std::round(dst.y + (dst.h - static_cast<float>(texH)) / 2), static_cast<float>(texW),
               static_cast<float>(texH)};
    }
    if (dst.x < 0 || dst.y < 0 || dst.x + dst.w > targetW_ || dst.y + dst.h > targetH_) {
        if (!OnTarget(src, dst, flip, targetW_, targetH_)) return;
        whole = false;
    }
    bool replaces = solid && color.a == 255 && Contains(*solid, src); // src is not empty (above)
    drawn_.Copy(texture, replaces ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, color, whole ? nullptr : &src,
                dst, flip, ClipRect());
}

int Painter::RingSegments(float radiusPx, float arcDegrees) {
    if (!(arcDegrees > 0)) return 0;
    float most = std::ceil(arcDegrees / kRingStepDegrees);
    if (!(radiusPx > kMaxRingError)) return 1;
    // A chord of angle t strays r (1 - cos(t/2)) from the circle.
    float step = 2 * std::acos(1 - kMaxRingError / radiusPx) * 180 / kPi;
    float n = std::ceil(arcDegrees / std::max(step, kRingStepDegrees));
    return static_cast<int>(std::clamp(n, 1.0f, most));
}

void Painter::DrawRing(const Sprite& s, const Affine& m, const LocalRect& r, SDL_Color color) {
    float arc = std::min(s.material ? s.material->Get("_Arc2") : 0.0f, 360.0f);
    if (!(arc > 0)) return;
    float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
    float size = std::min(std::fabs(r.x1 - r.x0), std::fabs(r.y1 - r.y0));
    float outer = size / 2, inner = std::max(0.0f, outer - s.ringWidth * size);
    if (!(outer > 0)) return;
    float radiusPx = outer * std::max(ColumnLength(m.a, m.b), ColumnLength(m.c, m.d));
    int segments = RingSegments(radiusPx, arc);
    int first = Reserve(nullptr, static_cast<size_t>(2 * (segments + 1))); // segments >= 1
    for (int i = 0; i <= segments; ++i) {
        // From 12 o'clock, clockwise (y up locally).
        float a = arc * static_cast<float>(i) / static_cast<float>(segments) * kPi / 180;
        float sx = std::sin(a), sy = std::cos(a);
        vertices_.push_back({Apply(m, cx + outer * sx, cy + outer * sy), color, {0, 0}});
        vertices_.push_back({Apply(m, cx + inner * sx, cy + inner * sy), color, {0, 0}});
        if (i > 0) {
            int o0 = first + 2 * (i - 1), i0 = o0 + 1, o1 = o0 + 2, i1 = o0 + 3;
            indices_.insert(indices_.end(), {o0, i0, o1, o1, i0, i1});
        }
    }
}

bool Painter::RenderingOf(const UIText& t, float scale, float canvasScale, float boxWidth,
                          TextRendering& out) {
    if (t.text.empty() || t.color.a <= 0 || !(t.fontSize > 0)) return false;
    float wanted = t.fontSize * scale;
    if (wanted < 2) return false;
    // At the canvas scale the text is rendered at its exact size, pixel-aligned; while scaled
    // (a tween) it is rendered at a stepped size and scaled, so that tweens reuse textures.
    out.exact = std::fabs(scale - canvasScale) <= 0.01f * canvasScale;
    int px = out.exact ? static_cast<int>(std::lround(t.fontSize * canvasScale))
                       : static_cast<int>(std::ceil(std::pow(kStepBase, ScaleStep(wanted / 8)) * 8));
    out.px = std::clamp(px, 2, 1024);
    out.unitsPerTexel = t.fontSize / static_cast<float>(out.px);
    out.wrapPx = std::max(0, static_cast<int>(std::floor(boxWidth / out.unitsPerTexel)));
    out.outlinePx =
        t.outline.a > 0
            ? std::max(1, static_cast<int>(std::lround(kOutlineWidth * static_cast<float>(out.px))))
            : 0;
    out.align = t.align == UIText::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                : t.align == UIText::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                  : TTF_WRAPPED_ALIGN_CENTER;
    return true;
}

const Painter::CachedText* Painter::FittedText(const UIText& t, TextRendering& how, float roomW) {
    if (t.shrinkToFit) how.wrapPx = 0; // one line, never wrapped
    const CachedText* ct = TextTexture(t.text, t.bold, how.px, how.wrapPx, how.align, how.outlinePx);
    if (!ct || !t.shrinkToFit) return ct;
    // Too wide, outline included: render again at the size that fits the rectangle's width.
    float inkW = static_cast<float>(ct->w + 2 * how.outlinePx) * how.unitsPerTexel;
    if (inkW > roomW && roomW > 0) {
        // Texels keep their size in UI units: fewer of them make a smaller text.
        how.px = std::max(2, static_cast<int>(std::floor(static_cast<float>(how.px) * roomW / inkW)));
        how.outlinePx =
            t.outline.a > 0
                ? std::max(1, static_cast<int>(std::lround(kOutlineWidth * static_cast<float>(how.px))))
                : 0;
        ct = TextTexture(t.text, t.bold, how.px, how.wrapPx, how.align, how.outlinePx);
    }
    return ct;
}

Vec2 Painter::MeasureText(const GameObject* obj, float pixelsPerUnit, float canvasScale) {
    TextRendering how;
    if (!obj || !obj->text) return {0, 0};
    const LocalRect r = RectOf(obj);
    if (!RenderingOf(*obj->text, pixelsPerUnit, canvasScale, r.x1 - r.x0, how)) return {0, 0};
    const CachedText* ct = FittedText(*obj->text, how, r.x1 - r.x0);
    if (!ct) return {0, 0};
    return {static_cast<float>(ct->w) * how.unitsPerTexel, static_cast<float>(ct->h) * how.unitsPerTexel};
}

void Painter::DrawText(const GameObject* obj, const Affine& m, const LocalRect& r, float tint) {
    const UIText& t = *obj->text;
    TextRendering how;
    if (!RenderingOf(t, ColumnLength(m.c, m.d), canvasScale_, r.x1 - r.x0, how)) return;
    const bool exact = how.exact;
    const float k = how.unitsPerTexel; // UI units per texel
    const CachedText* ct = FittedText(t, how, r.x1 - r.x0);
    if (!ct) return;

    float tw = static_cast<float>(ct->w) * k, th = static_cast<float>(ct->h) * k;
    float x0 = t.align == UIText::Align::Left    ? r.x0
               : t.align == UIText::Align::Right ? r.x1 - tw
                                                 : (r.x0 + r.x1 - tw) / 2;
    float y1 = (r.y0 + r.y1 + th) / 2;
    Affine mm = m;
    if (exact && m.b == 0 && m.c == 0) {
        SDL_FPoint corner = Apply(m, x0, y1);
        mm = Affine{1, 0, 0, 1, std::round(corner.x) - corner.x, std::round(corner.y) - corner.y} * m;
    }
    if (ct->outline) {
        float ex = static_cast<float>(ct->outlineW - ct->w) / 2 * k,
              ey = static_cast<float>(ct->outlineH - ct->h) / 2 * k;
        DrawQuad(ct->outline, ct->outlineW, ct->outlineH, mm, {x0 - ex, y1 - th - ey, x0 + tw + ex, y1 + ey},
                 Tinted(t.outline, tint));
    }
    DrawQuad(ct->fill, ct->w, ct->h, mm, {x0, y1 - th, x0 + tw, y1}, Tinted(t.color, tint));
}

int Painter::Reserve(SDL_Texture* texture, size_t vertices) {
    if (texture != batchTexture_ || vertices_.size() + vertices > 60000) Flush();
    batchTexture_ = texture;
    return static_cast<int>(vertices_.size());
}

Painter::Pieces Painter::PiecesOf(const Affine& m, const Quad& q, int texW, int texH) {
    // A piece of at most side x side pixels has triangles of at most side^2 / 2: the largest texel
    // coordinate times 8 times that stays within half the bound.
    int texels = std::max({texW, texH, 1});
    float side = std::sqrt(static_cast<float>(kTriangleTexelArea / 2) / (4.0f * static_cast<float>(texels)));
    auto along = [side](float pixels) {
        float n = std::ceil(pixels / side);
        return n >= 1 ? static_cast<int>(std::min(n, static_cast<float>(kMostPiecesAlong))) : 1;
    };
    return {along(std::fabs(q.x1 - q.x0) * ColumnLength(m.a, m.b)),
            along(std::fabs(q.y1 - q.y0) * ColumnLength(m.c, m.d))};
}

void Painter::PushQuad(SDL_Texture* texture, int texW, int texH, const Affine& m, const Quad& q,
                       SDL_Color color) {
    const Pieces pieces = texture ? PiecesOf(m, q, texW, texH) : Pieces{};
    const int across = pieces.across, down = pieces.down, columns = across + 1;
    int first = Reserve(texture, static_cast<size_t>(columns) * static_cast<size_t>(down + 1));
    // A grid of vertices, row by row from the top: local y points up, and the top edge (y1) shows
    // the top of the picture (v0). Neighbouring pieces share their vertices, so no seam shows.
    for (int row = 0; row <= down; ++row) {
        float t = static_cast<float>(row) / static_cast<float>(down);
        float y = q.y1 + (q.y0 - q.y1) * t, v = q.v0 + (q.v1 - q.v0) * t;
        for (int col = 0; col <= across; ++col) {
            float s = static_cast<float>(col) / static_cast<float>(across);
            vertices_.push_back(
                {Apply(m, q.x0 + (q.x1 - q.x0) * s, y), color, {q.u0 + (q.u1 - q.u0) * s, v}});
        }
    }
    // Pieces wholly off the target are left out.
    for (int row = 0; row < down; ++row)
        for (int col = 0; col < across; ++col) {
            int tl = first + row * columns + col, tr = tl + 1, bl = tl + columns, br = bl + 1;
            if (across * down > 1) {
                bool left = true, right = true, above = true, below = true;
                for (int k : {tl, tr, bl, br}) {
                    const SDL_FPoint& p = vertices_[static_cast<size_t>(k)].position;
                    left = left && p.x < 0, right = right && p.x > targetW_;
                    above = above && p.y < 0, below = below && p.y > targetH_;
                }
                if (left || right || above || below) continue;
            }
            indices_.insert(indices_.end(), {tl, tr, br, tl, br, bl});
        }
}

void Painter::Flush() {
    if (!indices_.empty()) drawn_.Geometry(batchTexture_, vertices_, indices_, ClipRect());
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
}

Painter::Picture& Painter::Find(const std::string& picture) {
    auto it = pictures_.find(picture);
    if (it != pictures_.end()) return it->second;
    Picture pic;
    PictureSource& src = pic.source;
    std::string path = contentDir_ + "/art/" + picture + ".svg";
    std::string error, svg;
    // Only the size is kept: the file is read again when the picture is rasterised, so the text of
    // every picture ever shown does not stay in memory.
    if (!ReadPicture(path, svg, error)) {
        Log::Error("picture cannot be read: " + path + ": " + error);
    } else if (!ReadSvgSize(svg, src.naturalW, src.naturalH, error)) {
        Log::Error("picture cannot be read: " + path + ": " + error);
    } else {
        src.path = std::move(path);
    }
    return pictures_.emplace(picture, std::move(pic)).first->second;
}

double Painter::BudgetLeft() const {
    if (rasterBudget_ <= 0) return 1e9;
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStartTicks_) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
    return rasterBudget_ - spent;
}

const Painter::PictureTexture* Painter::TextureFor(Picture& pic, const std::string& name, float pixelsW,
                                                   float pixelsH) {
    const PictureSource& src = pic.source;
    if (src.path.empty()) return nullptr;
    // Cover both sides at least at screen resolution (a stretched picture needs more of one).
    float scale =
        std::max(pixelsW / static_cast<float>(src.naturalW), pixelsH / static_cast<float>(src.naturalH));
    if (!(scale > 0) || !std::isfinite(scale)) return nullptr;
    float natMax = static_cast<float>(std::max(src.naturalW, src.naturalH));
    if (natMax * scale > kMaxTextureSide) scale = kMaxTextureSide / natMax;
    int wantW = std::max(1, static_cast<int>(std::ceil(static_cast<float>(src.naturalW) * scale - 0.01f)));
    bool resized = pic.steadyW != 0 && pic.steadyW != wantW; // drawn at another size before
    bool shrinking = resized && wantW < pic.steadyW;
    if (pic.steadyW != wantW) {
        pic.steadyW = wantW;
        pic.steadySince = frame_;
    }
    bool steady = frame_ - pic.steadySince >= kSteadyFrames;
    bool animating = !steady && (resized || pic.resizing);
    pic.resizing = animating;
    // Until it is at rest, a picture needs no more texels than the screen has pixels, and one well
    // larger than the screen is rasterised with no more (a zoom through twice the screen's size
    // would otherwise need a surface and a texture of four screens each); at rest it is rasterised
    // at its size.
    const float natPixels = static_cast<float>(src.naturalW) * static_cast<float>(src.naturalH);
    const float screenScale = std::sqrt(screenPixels_ / natPixels);
    const int screenW =
        std::max(1, static_cast<int>(std::ceil(static_cast<float>(src.naturalW) * screenScale - 0.01f)));
    const int needW = steady ? wantW : std::min(wantW, screenW);
    const bool capped = !steady && natPixels * scale * scale > screenPixels_ * kMovingScreens;
    if (capped) scale = screenScale;

    // The smallest texture at least as wide as needed and at most a step wider than wanted (while
    // the size changes, up to twice as wide); any other as a stand-in while rasterising waits for a
    // later frame.
    float widest = static_cast<float>(wantW) * (animating ? 2 : kStepBase) + 1;
    PictureTexture* best = nullptr;
    PictureTexture* standIn = nullptr;
    for (PictureTexture& t : pic.textures) {
        if (t.preview) { // stands in until the picture is rasterised at its size
            if (!standIn) standIn = &t;
            continue;
        }
        if (t.askedW >= needW && static_cast<float>(t.askedW) <= widest && (!best || t.askedW < best->askedW))
            best = &t;
        if (!standIn || std::abs(t.askedW - wantW) < std::abs(standIn->askedW - wantW)) standIn = &t;
    }
    bool exact = best && best->askedW <= wantW + 1;
    if (best && (exact || !steady)) {
        best->lastUsed = frame_;
        return best;
    }
    // A screen that was prepared before it opened shows its pictures at their rest size while it
    // moves into place (a zoom), rather than rasterising each step of the way.
    if (!steady && standIn && standIn->prepared) {
        standIn->lastUsed = frame_;
        return standIn;
    }
    // A picture growing in a tween gets a step of headroom so that the next frames reuse it; one
    // at rest or shrinking is rasterised at exactly its size.
    float s = scale * (animating && !shrinking && !capped ? kStepBase : 1.0f);
    if (!steady && natPixels * s * s > screenPixels_ * kMovingScreens)
        s = std::max(scale, screenScale * std::sqrt(kMovingScreens));
    if (natMax * s > kMaxTextureSide) s = kMaxTextureSide / natMax;
    // Within the frame's budget (what it would cost is estimated from the pictures rasterised so
    // far); past it a picture shows what there is of it, or a quick small rendering of it that a
    // later frame replaces. After the first frame, each frame rasterises at least one picture at
    // its size, so that a picture costlier than the budget comes too.
    double cost =
        static_cast<double>(src.naturalW) * static_cast<double>(src.naturalH) * s * s * secondsPerPixel_;
    double left = BudgetLeft();
    bool preview = false;
    if (cost > left && (frame_ == 1 || fullThisFrame_)) {
        deferredThisFrame_ = true;
        PictureTexture* use = best ? best : standIn;
        if (use) {
            use->lastUsed = frame_;
            return use;
        }
        float f = static_cast<float>(std::sqrt(std::max(left, 0.0) / cost));
        if (f < 1) {
            s *= std::max(f, kPreviewScale);
            preview = true;
        }
    }
    int w = std::max(1, static_cast<int>(std::ceil(static_cast<float>(src.naturalW) * s - 0.01f)));
    int h = std::max(1, static_cast<int>(std::ceil(static_cast<float>(src.naturalH) * s - 0.01f)));
    if (steady && !preview && !capped) {
        // At rest at its size: the sizes it had on the way there go first.
        for (size_t i = pic.textures.size(); i-- > 0;)
            if (pic.textures[i].lastUsed < frame_) DropPictureTexture(pic, i);
    }
    return Rasterise(pic, name, w, h, preview);
}

Painter::PictureTexture* Painter::Rasterise(Picture& pic, const std::string& name, int w, int h,
                                            bool preview) {
    const PictureSource& src = pic.source;
    if (!preview) MakeRoom(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, pic);
    auto started = SDL_GetPerformanceCounter();
    // Read again (it may have changed since it was first read), through the same checks.
    std::string svg, readError;
    SDL_RWops* rw = ReadPicture(src.path, svg, readError)
                        ? SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()))
                        : nullptr;
    if (!readError.empty()) SDL_SetError("%s", readError.c_str());
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    double took = static_cast<double>(SDL_GetPerformanceCounter() - started) /
                  static_cast<double>(SDL_GetPerformanceFrequency());
    secondsPerPixel_ =
        0.8 * secondsPerPixel_ + 0.2 * took / (static_cast<double>(w) * static_cast<double>(h));
    ++rasterisations_;
    pic.lastRaster = frame_;
    if (!preview) fullThisFrame_ = true;
    if (preview) ++previews_;
    SDL_Surface* art = surface ? ArtOf(surface, src) : nullptr;
    SDL_Texture* tex = art ? SDL_CreateTextureFromSurface(renderer_, art) : nullptr;
    if (!tex) {
        if (reported_.insert("raster " + name).second)
            Log::Error("picture " + name + " cannot be drawn: " + SDL_GetError());
        if (art != surface) SDL_FreeSurface(art);
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    // Blended unless a copy shows only its solid texels (a backdrop): see DrawQuad.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    PictureTexture t{
        tex,    art->w,           art->h,  static_cast<size_t>(art->w) * static_cast<size_t>(art->h) * 4,
        frame_, SolidTexels(art), preview, w};
    if (art != surface) SDL_FreeSurface(art);
    SDL_FreeSurface(surface);
    cacheBytes_ += t.bytes;
    ++pictureTextures_;
    pic.textures.push_back(t);
    return &pic.textures.back();
}

SDL_Surface* Painter::ArtOf(SDL_Surface* surface, const PictureSource& src) {
    // The rasteriser keeps the art's proportions inside the size asked for, so the last row or
    // column may be only partly covered; drawn at the edge of the screen (a backdrop) that row shows
    // as a dark line. Such a row or column is left out (the picture loses under a pixel of its art).
    float fit = std::min(static_cast<float>(surface->w) / static_cast<float>(src.naturalW),
                         static_cast<float>(surface->h) / static_cast<float>(src.naturalH));
    int w = std::clamp(static_cast<int>(std::floor(static_cast<float>(src.naturalW) * fit + 0.05f)), 1,
                       surface->w);
    int h = std::clamp(static_cast<int>(std::floor(static_cast<float>(src.naturalH) * fit + 0.05f)), 1,
                       surface->h);
    // The rasteriser's byte order (ABGR) is turned, in place, into the one the software renderer
    // blends from on its fast path (ARGB, as its screens are): a busy frame draws about 14 % faster.
    Uint32 format = surface->format->format;
    if (SDL_BYTEORDER == SDL_LIL_ENDIAN && format == SDL_PIXELFORMAT_ABGR8888 &&
        SDL_LockSurface(surface) == 0) {
        for (int y = 0; y < surface->h; ++y) { // red and blue trade places: bytes 0 and 2 of a texel
            Uint8* texel = static_cast<Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
            for (int x = 0; x < surface->w; ++x, texel += 4) std::swap(texel[0], texel[2]);
        }
        format = SDL_PIXELFORMAT_ARGB8888;
        SDL_UnlockSurface(surface);
    }
    if (w == surface->w && h == surface->h && format == surface->format->format) return surface;
    // A view on the surface's own pixels, freed before the surface.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
        surface->pixels, w, h, surface->format->BitsPerPixel, surface->pitch, format);
    return view ? view : surface;
}

void Painter::MakeRoom(size_t bytes, const Picture& keep) {
    // What a new texture needs comes first from the textures used longest ago among the pictures
    // this frame does not show, so that the cache and the picture being rasterised stay within the
    // budget.
    while (cacheBytes_ + bytes > cacheBudget_) {
        Picture* oldest = nullptr;
        size_t index = 0;
        uint64_t used = frame_;
        for (auto& [name, pic] : pictures_) {
            if (&pic == &keep || pic.sceneFrame == frame_ || pic.overlayFrame + 1 >= frame_) continue;
            for (size_t i = 0; i < pic.textures.size(); ++i)
                if (pic.textures[i].lastUsed < used) {
                    oldest = &pic;
                    index = i;
                    used = pic.textures[i].lastUsed;
                }
        }
        if (!oldest) return;
        DropPictureTexture(*oldest, index);
    }
}

void Painter::DropPictureTexture(Picture& pic, size_t index) {
    SDL_DestroyTexture(pic.textures[index].texture);
    cacheBytes_ -= pic.textures[index].bytes;
    --pictureTextures_;
    pic.textures.erase(pic.textures.begin() + static_cast<std::ptrdiff_t>(index));
}

// The content's own copy of a font (a build tree, the browser build); where the content has none
// (an installed copy, which leaves it to the system's package), the system's.
bool Painter::ReadFontFile(const std::string& name, std::string& data) {
    const std::string path = contentDir_ + "/fonts/" + name;
    files::ReadProblem problem;
    if (files::ReadRegular(path, files::kMaxFontBytes, data, problem) && !data.empty()) return true;
    const std::string why = problem.Describe(files::kMaxFontBytes);
    std::string problems = path + ": " + (why.empty() ? "empty" : why);
    const std::string systemDir = SHORTORDER_SYSTEM_FONT_DIR;
    if (problem.why == files::ReadProblem::Why::Absent && !systemDir.empty()) {
        const std::string systemPath = systemDir + "/" + name;
        std::string error;
        if (files::ReadRegular(systemPath, files::kMaxFontBytes, data, error) && !data.empty()) return true;
        problems += "; " + systemPath + ": " + (error.empty() ? "empty" : error);
    }
    if (reported_.insert(path).second) Log::Error("font cannot be read: " + problems);
    data.clear();
    return false;
}

TTF_Font* Painter::Font(bool bold, int px) {
    uint64_t key = (static_cast<uint64_t>(bold) << 32) | static_cast<uint32_t>(px);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    std::string& data = fontData_[bold ? 1 : 0];
    if (data.empty() && !ReadFontFile(bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf", data)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (!font) {
        if (reported_.insert("font").second)
            Log::Error(std::string("font cannot be opened: ") + TTF_GetError());
        return nullptr;
    }
    if (fonts_.size() >= 24) { // rarely: many sizes during tweens; start over
        for (auto& [k, f] : fonts_) TTF_CloseFont(f);
        fonts_.clear();
    }
    fonts_[key] = font;
    return font;
}

const Painter::CachedText* Painter::TextTexture(const std::string& text, bool bold, int px, int wrapPx,
                                                int align, int outlinePx) {
    // The key is built in a reused string, so a text already rendered costs no allocation.
    textKey_.clear();
    for (int v : {px, wrapPx, align, outlinePx}) {
        textKey_.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    textKey_.push_back(bold ? 'b' : 'r');
    textKey_.append(text);
    uint64_t hash = std::hash<std::string>{}(textKey_);
    if (auto it = texts_.find(hash); it != texts_.end())
        for (auto& [key, ct] : it->second)
            if (key == textKey_) {
                ct.lastUsed = frame_;
                return &ct;
            }
    TTF_Font* font = Font(bold, px);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, align);
    const SDL_Color white{255, 255, 255, 255};
    auto render = [&]() -> SDL_Texture* {
        SDL_Surface* s =
            TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapPx));
        if (!s) return nullptr;
        SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (tex) {
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        }
        return tex;
    };
    CachedText ct;
    ct.fill = render();
    if (!ct.fill) {
        if (reported_.insert("text").second)
            Log::Error(std::string("text cannot be rendered: ") + TTF_GetError());
        return nullptr;
    }
    SDL_QueryTexture(ct.fill, nullptr, nullptr, &ct.w, &ct.h);
    ct.bytes = static_cast<size_t>(ct.w) * static_cast<size_t>(ct.h) * 4;
    if (outlinePx > 0) {
        TTF_SetFontOutline(font, outlinePx);
        ct.outline = render();
        TTF_SetFontOutline(font, 0);
        if (ct.outline) SDL_QueryTexture(ct.outline, nullptr, nullptr, &ct.outlineW, &ct.outlineH);
        ct.bytes *= 2;
    }
    ++rasterisations_;
    ct.lastUsed = frame_;
    cacheBytes_ += ct.bytes;
    ++textCount_;
    auto it = texts_.find(hash);
    if (it == texts_.end() && !spareBuckets_.empty()) {
        auto node = std::move(spareBuckets_.back());
        spareBuckets_.pop_back();
        node.key() = hash;
        it = texts_.insert(std::move(node)).position;
    } else if (it == texts_.end()) {
        it = texts_.emplace(hash, TextBucket{}).first;
    }
    std::string key;
    if (!spareKeys_.empty()) {
        key = std::move(spareKeys_.back());
        spareKeys_.pop_back();
    }
    key.assign(textKey_);
    it->second.emplace_back(std::move(key), ct);
    return &it->second.back().second;
}

void Painter::DropText(TextMap::iterator it, size_t index) {
    // The text's map entry (its bucket emptied) and its key's storage are kept for the next texts.
    TextBucket& bucket = it->second;
    CachedText& t = bucket[index].second;
    SDL_DestroyTexture(t.fill);
    if (t.outline) SDL_DestroyTexture(t.outline);
    cacheBytes_ -= t.bytes;
    --textCount_;
    if (spareKeys_.size() < kMaxTexts) spareKeys_.push_back(std::move(bucket[index].first));
    bucket.erase(bucket.begin() + static_cast<std::ptrdiff_t>(index));
    if (!bucket.empty()) return;
    if (spareBuckets_.size() < kMaxTexts)
        spareBuckets_.push_back(texts_.extract(it));
    else
        texts_.erase(it);
}

void Painter::Evict() {
    // What a closed screen showed goes once it has been unused for a while; past the budget, what
    // was used longest ago goes too (never what this frame used), down to three quarters of it.
    bool over = cacheBytes_ > cacheBudget_ || textCount_ > kMaxTexts;
    if (!over && frame_ % kIdleCheckFrames != 0) return;
    [[maybe_unused]] const size_t held = pictureTextures_ + textCount_; // glibc only, below
    for (auto& [name, pic] : pictures_)
        for (size_t i = pic.textures.size(); i-- > 0;)
            if (frame_ - pic.textures[i].lastUsed > kIdleFrames) DropPictureTexture(pic, i);
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A bucket's texts go from the last; dropping its last text takes the bucket out of the map.
        auto next = std::next(it);
        for (size_t i = it->second.size(); i-- > 0;) {
            if (frame_ - it->second[i].second.lastUsed <= kIdleFrames) continue;
            bool emptiesBucket = it->second.size() == 1;
            DropText(it, i);
            if (emptiesBucket) break;
        }
        it = next;
    }
#ifdef __GLIBC__
    // A closed screen's textures went, and with them, by now, the rest of what it held: the pages
    // of the heap that this freed go back to the system (the heap would otherwise only grow).
    if (pictureTextures_ + textCount_ < held) malloc_trim(0);
#endif
    if (cacheBytes_ <= cacheBudget_ && textCount_ <= kMaxTexts) return;
    using Old = EvictionCandidate;
    std::vector<Old>& old = candidates_;
    old.clear();
    // An overlay (the video over the game) is drawn after this: what it showed last frame stays, as
    // it does when room is made for a new texture.
    for (auto& [name, pic] : pictures_)
        for (const PictureTexture& t : pic.textures)
            if (t.lastUsed < frame_ && pic.overlayFrame + 1 < frame_)
                old.push_back({t.lastUsed, false, &name, 0, t.w});
    for (const auto& [hash, bucket] : texts_)
        for (const auto& [key, t] : bucket)
            if (t.lastUsed < frame_) old.push_back({t.lastUsed, true, nullptr, hash, 0});
    std::sort(old.begin(), old.end(), [](const Old& a, const Old& b) { return a.lastUsed < b.lastUsed; });
    for (const Old& o : old) {
        bool bytesOver = cacheBytes_ > cacheBudget_ * 3 / 4, textsOver = textCount_ > kMaxTexts * 3 / 4;
        if (!bytesOver && !textsOver) break;
        if (o.text) {
            auto it = texts_.find(o.hash);
            for (size_t i = 0; i < it->second.size(); ++i)
                if (it->second[i].second.lastUsed == o.lastUsed) {
                    DropText(it, i);
                    break;
                }
        } else if (bytesOver) {
            Picture& pic = pictures_.find(*o.picture)->second;
            for (size_t i = 0; i < pic.textures.size(); ++i)
                if (pic.textures[i].w == o.w && pic.textures[i].lastUsed == o.lastUsed) {
                    DropPictureTexture(pic, i);
                    break;
                }
        }
    }
}

} // namespace sdl
