// Collecting a frame: the scene's drawable objects in drawing order (world sprites by sorting
// order, then the UI in scene order), with pressed buttons and the masks they lie in; and the
// screens about to open, whose pictures are made ready before they show.
#include "platform/sdl/Painter.h"

#include "platform/View.h"
#include "platform/sdl/PainterParts.h"

#include <algorithm>
#include <cmath>

namespace sdl {
using namespace painter;

namespace {

constexpr float kPressedScale = 0.94f;
constexpr float kPressedTint = 0.8f;

Affine Scaling(float sx, float sy, float cx, float cy) { return {sx, 0, 0, sy, cx - sx * cx, cy - sy * cy}; }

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
    // Its texts too, rendered as drawing will render them, while there is time.
    auto prepareText = [&](const GameObject* obj, const Affine& m) {
        if (!obj->text || secondsLeft() <= 0) return;
        TextRendering how;
        const LocalRect r = RectOf(obj);
        if (RenderingOf(*obj->text, ColumnLength(m.c, m.d), canvasScale_, r.x1 - r.x0, how))
            FittedText(*obj->text, how, r.x1 - r.x0, r.y1 - r.y0);
    };
    for (const Item& it : world) prepare(it.obj, view * it.obj->WorldMatrix());
    for (const Item& it : ui) {
        const Affine m = flip * it.pre * it.obj->WorldMatrix();
        prepare(it.obj, m);
        prepareText(it.obj, m);
    }
    world.clear();
    ui.clear();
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

Affine Painter::ViewOf(const GameObject* cam, float w, float h) {
    const Affine flip{1, 0, 0, -1, 0, h};
    float ppu = PixelsPerUnit(cam, h);
    Vec3 c = cam ? cam->position() : Vec3{};
    return flip * Affine{ppu, 0, 0, ppu, w / 2 - c.x * ppu, h / 2 - c.y * ppu};
}

} // namespace sdl
