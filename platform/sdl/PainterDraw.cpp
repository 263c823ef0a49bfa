// Drawing what was collected: sprites (pictures, rectangles, rings), sliders and texts, as
// rectangle copies and fills recorded in the frame's DrawList or as triangles for the batch.
#include "platform/sdl/Painter.h"

#include "platform/View.h"
#include "platform/sdl/PainterParts.h"

#include <algorithm>
#include <cmath>

namespace sdl {
using namespace painter;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kMaxRingError = 0.25f; // pixels a ring's chords may stray from its circle
constexpr float kSliderInset = 0.15f;  // the fill's inset inside the track, in track heights
constexpr float kKnobSize = 1.6f;      // the knob's side, in track heights
constexpr float kRingStepDegrees = 2;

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

} // namespace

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

void Painter::DrawText(const GameObject* obj, const Affine& m, const LocalRect& r, float tint) {
    const UIText& t = *obj->text;
    TextRendering how;
    if (!RenderingOf(t, ColumnLength(m.c, m.d), canvasScale_, r.x1 - r.x0, how)) return;
    const bool exact = how.exact;
    const float k = how.unitsPerTexel; // UI units per texel
    const CachedText* ct = FittedText(t, how, r.x1 - r.x0, r.y1 - r.y0);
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

} // namespace sdl
