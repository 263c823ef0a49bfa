#include "platform/sdl/Painter.h"

#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/View.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace sdl {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kStepBase = 1.25f; // texture sizes grow in steps of this factor
constexpr int kMaxTextureSide = 4096;
constexpr size_t kCacheBudget = 128u << 20; // bytes of cached textures kept around
constexpr size_t kMaxTexts = 512;
constexpr float kPressedScale = 0.94f;
constexpr float kPressedTint = 0.8f;
constexpr float kSliderInset = 0.15f;  // the fill's inset inside the track, in track heights
constexpr float kKnobSize = 1.6f;      // the knob's side, in track heights
constexpr float kOutlineWidth = 0.07f; // text outline thickness, in font sizes
constexpr float kRingStepDegrees = 2;

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

Affine Scaling(float sx, float sy, float cx, float cy) { return {sx, 0, 0, sy, cx - sx * cx, cy - sy * cy}; }

float ColumnLength(float x, float y) { return std::sqrt(x * x + y * y); }

SDL_Color Tinted(const Color& c, float tint) {
    return {ToByte(c.r * tint), ToByte(c.g * tint), ToByte(c.b * tint), ToByte(c.a)};
}

SDL_FPoint Apply(const Affine& m, float x, float y) {
    return {m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty};
}

// What to draw, collected from the scene tree.
struct Item {
    const GameObject* obj;
    Affine pre; // screen-space adjustment (pressed buttons), applied after the object's matrix
    float tint; // colour multiplier (pressed buttons)
};

void Collect(const GameObject* o, const Affine& pre, float tint, std::vector<Item>& world,
             std::vector<Item>& ui) {
    if (!o->activeSelf() || o->markedForDestroy()) return;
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
        if (o->sprite || o->text || o->slider) ui.push_back({o, p, t});
    } else if (o->sprite) {
        world.push_back({o, Affine{}, 1});
    }
    for (size_t i = 0; i < o->childCount(); ++i) Collect(o->child(i), p, t, world, ui);
}

} // namespace

int Painter::ScaleStep(float scale) {
    if (!(scale > 0)) return 0;
    return static_cast<int>(std::ceil(std::log(scale) / std::log(kStepBase) - 1e-3f));
}

Painter::Painter(SDL_Renderer* renderer, std::string contentDir)
    : renderer_(renderer), contentDir_(std::move(contentDir)) {
    TTF_Init(); // counted: each painter pairs it with TTF_Quit
}

Painter::~Painter() {
    for (auto& [key, p] : pictures_) SDL_DestroyTexture(p.texture);
    for (auto& [key, t] : texts_) {
        SDL_DestroyTexture(t.fill);
        if (t.outline) SDL_DestroyTexture(t.outline);
    }
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    TTF_Quit();
}

void Painter::DrawScene(Engine& engine, float w, float h) {
    ++frame_;
    GameObject* canvas = engine.canvas();
    canvasScale_ = canvas ? std::fabs(canvas->localScale.x) : 1;
    if (!(canvasScale_ > 0)) canvasScale_ = 1;

    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    DrawRoots(engine.scene(), engine.mainCamera(), w, h);
    Evict();
}

void Painter::DrawOverlay(const Scene& overlay, float w, float h) {
    for (const auto& r : overlay.roots())
        if (r->isUI) canvasScale_ = std::fabs(r->localScale.x) > 0 ? std::fabs(r->localScale.x) : 1;
    DrawRoots(overlay, nullptr, w, h);
}

void Painter::DrawRoots(const Scene& scene, const GameObject* cam, float w, float h) {
    std::vector<Item> world, ui;
    for (const auto& root : scene.roots()) Collect(root.get(), Affine{}, 1, world, ui);
    std::stable_sort(world.begin(), world.end(), [](const Item& a, const Item& b) {
        return a.obj->sprite->sortingOrder < b.obj->sprite->sortingOrder;
    });

    const Affine flip{1, 0, 0, -1, 0, h};
    float ppu = PixelsPerUnit(cam, h);
    Vec3 c = cam ? cam->position() : Vec3{};
    const Affine view = flip * Affine{ppu, 0, 0, ppu, w / 2 - c.x * ppu, h / 2 - c.y * ppu};

    for (const Item& it : world) DrawObject(it.obj, view * it.obj->WorldMatrix(), 1);
    for (const Item& it : ui) DrawObject(it.obj, flip * it.pre * it.obj->WorldMatrix(), it.tint);
    Flush();
}

void Painter::DrawObject(const GameObject* obj, const Affine& m, float tint) {
    LocalRect r = RectOf(obj);
    if (const Sprite* s = obj->sprite.get(); s && s->color.a > 0) {
        SDL_Color color = Tinted(s->color, tint);
        switch (s->shape) {
        case SpriteShape::Picture: {
            if (s->picture.empty()) break;
            Quad q{r.x0, r.y0, r.x1, r.y1};
            const PictureSource& src = Source(s->picture);
            if (s->preserveAspect && src.naturalW > 0 && src.naturalH > 0 && r.x1 > r.x0 && r.y1 > r.y0) {
                // The largest rectangle of the picture's proportions, centred in the object's.
                float want = static_cast<float>(src.naturalW) / static_cast<float>(src.naturalH);
                float w = r.x1 - r.x0, h = r.y1 - r.y0;
                float fw = w / h > want ? h * want : w, fh = w / h > want ? h : w / want;
                float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
                q = {cx - fw / 2, cy - fh / 2, cx + fw / 2, cy + fh / 2};
            }
            DrawPicture(s->picture, m, q, color);
            break;
        }
        case SpriteShape::Rect:
            PushQuad(nullptr, m, {r.x0, r.y0, r.x1, r.y1}, color);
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

void Painter::DrawPicture(const std::string& picture, const Affine& m, const Quad& q, SDL_Color color) {
    // The whole picture's size on screen (the quad may show only part of it).
    float du = q.u1 - q.u0, dv = q.v1 - q.v0;
    if (du <= 0 || dv <= 0) return;
    float pw = std::fabs(q.x1 - q.x0) / du * ColumnLength(m.a, m.b);
    float ph = std::fabs(q.y1 - q.y0) / dv * ColumnLength(m.c, m.d);
    if (SDL_Texture* tex = PictureTexture(picture, pw, ph)) PushQuad(tex, m, q, color);
}

void Painter::DrawRing(const Sprite& s, const Affine& m, const LocalRect& r, SDL_Color color) {
    float arc = std::min(s.material ? s.material->Get("_Arc2") : 0.0f, 360.0f);
    if (!(arc > 0)) return;
    float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
    float size = std::min(std::fabs(r.x1 - r.x0), std::fabs(r.y1 - r.y0));
    float outer = size / 2, inner = std::max(0.0f, outer - s.ringWidth * size);
    if (!(outer > 0)) return;
    int segments = std::max(1, static_cast<int>(std::ceil(arc / kRingStepDegrees)));
    int first = Reserve(nullptr, 2 * (segments + 1));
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
    if (t.text.empty() || t.color.a <= 0 || !(t.fontSize > 0)) return;
    float scale = ColumnLength(m.c, m.d); // pixels per UI unit, vertically
    float wanted = t.fontSize * scale;
    if (wanted < 2) return;
    // At the canvas scale the text is rendered at its exact size, pixel-aligned; while scaled
    // (a tween) it is rendered at a stepped size and scaled, so that tweens reuse textures.
    bool exact = std::fabs(scale - canvasScale_) <= 0.01f * canvasScale_;
    int px = exact ? static_cast<int>(std::lround(t.fontSize * canvasScale_))
                   : static_cast<int>(std::ceil(std::pow(kStepBase, ScaleStep(wanted / 8)) * 8));
    px = std::clamp(px, 2, 1024);
    float k = t.fontSize / static_cast<float>(px); // UI units per texel
    int wrap = std::max(0, static_cast<int>(std::floor((r.x1 - r.x0) / k)));
    int outlinePx = t.outline.a > 0 ? std::max(1, static_cast<int>(std::lround(kOutlineWidth * px))) : 0;
    int align = t.align == UIText::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                : t.align == UIText::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                  : TTF_WRAPPED_ALIGN_CENTER;
    const CachedText* ct = TextTexture(t.text, t.bold, px, wrap, align, outlinePx);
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
        int ow = 0, oh = 0;
        SDL_QueryTexture(ct->outline, nullptr, nullptr, &ow, &oh);
        float ex = static_cast<float>(ow - ct->w) / 2 * k, ey = static_cast<float>(oh - ct->h) / 2 * k;
        PushQuad(ct->outline, mm, {x0 - ex, y1 - th - ey, x0 + tw + ex, y1 + ey}, Tinted(t.outline, tint));
    }
    PushQuad(ct->fill, mm, {x0, y1 - th, x0 + tw, y1}, Tinted(t.color, tint));
}

int Painter::Reserve(SDL_Texture* texture, size_t vertices) {
    if (texture != batchTexture_ || vertices_.size() + vertices > 60000) Flush();
    batchTexture_ = texture;
    return static_cast<int>(vertices_.size());
}

void Painter::PushQuad(SDL_Texture* texture, const Affine& m, const Quad& q, SDL_Color color) {
    int i = Reserve(texture, 4);
    // Local y points up; the top edge (y1) shows the top of the picture (v0).
    vertices_.push_back({Apply(m, q.x0, q.y1), color, {q.u0, q.v0}});
    vertices_.push_back({Apply(m, q.x1, q.y1), color, {q.u1, q.v0}});
    vertices_.push_back({Apply(m, q.x1, q.y0), color, {q.u1, q.v1}});
    vertices_.push_back({Apply(m, q.x0, q.y0), color, {q.u0, q.v1}});
    indices_.insert(indices_.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void Painter::Flush() {
    if (!indices_.empty())
        SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
}

const Painter::PictureSource& Painter::Source(const std::string& picture) {
    auto it = sources_.find(picture);
    if (it != sources_.end()) return it->second;
    PictureSource src;
    std::string path = contentDir_ + "/art/" + picture + ".svg";
    if (!ReadFile(path, src.svg)) {
        Log::Error("picture not found: " + path);
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(src.svg.data(), static_cast<int>(src.svg.size()));
        SDL_Surface* natural = rw ? IMG_LoadSizedSVG_RW(rw, 0, 0) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (natural && natural->w > 0 && natural->h > 0) {
            src.naturalW = natural->w;
            src.naturalH = natural->h;
        } else {
            Log::Error("picture cannot be read: " + path + ": " + IMG_GetError());
            src.svg.clear();
        }
        if (natural) SDL_FreeSurface(natural);
    }
    return sources_.emplace(picture, std::move(src)).first->second;
}

SDL_Texture* Painter::PictureTexture(const std::string& picture, float pixelsW, float pixelsH) {
    const PictureSource& src = Source(picture);
    if (src.svg.empty()) return nullptr;
    // Cover both sides at least at screen resolution (a stretched picture needs more of one).
    float scale =
        std::max(pixelsW / static_cast<float>(src.naturalW), pixelsH / static_cast<float>(src.naturalH));
    if (!(scale > 0) || !std::isfinite(scale)) return nullptr;
    int step = ScaleStep(scale);
    float natMax = static_cast<float>(std::max(src.naturalW, src.naturalH));
    while (step > -40 && natMax * std::pow(kStepBase, static_cast<float>(step)) > kMaxTextureSide) --step;
    std::string key = picture + '#' + std::to_string(step);
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    float s = std::pow(kStepBase, static_cast<float>(step));
    int w = std::max(1, static_cast<int>(std::ceil(static_cast<float>(src.naturalW) * s - 0.01f)));
    int h = std::max(1, static_cast<int>(std::ceil(static_cast<float>(src.naturalH) * s - 0.01f)));
    SDL_RWops* rw = SDL_RWFromConstMem(src.svg.data(), static_cast<int>(src.svg.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    ++rasterisations_;
    SDL_Texture* tex = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (!tex) {
        if (reported_.insert("raster " + picture).second)
            Log::Error("picture " + picture + " cannot be drawn: " + SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    size_t bytes = static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4;
    SDL_FreeSurface(surface);
    pictures_[key] = {tex, bytes, frame_};
    cacheBytes_ += bytes;
    return tex;
}

TTF_Font* Painter::Font(bool bold, int px) {
    uint64_t key = (static_cast<uint64_t>(bold) << 32) | static_cast<uint32_t>(px);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    std::string& data = fontData_[bold ? 1 : 0];
    if (data.empty()) {
        std::string path = contentDir_ + (bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf");
        if (!ReadFile(path, data) || data.empty()) {
            if (reported_.insert(path).second) Log::Error("font not found: " + path);
            return nullptr;
        }
    }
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
    std::string key = std::to_string(px) + (bold ? "b" : "r") + std::to_string(wrapPx) + "," +
                      std::to_string(align) + "," + std::to_string(outlinePx) + "|" + text;
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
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
        ct.bytes *= 2;
    }
    ++rasterisations_;
    ct.lastUsed = frame_;
    cacheBytes_ += ct.bytes;
    return &(texts_[key] = ct);
}

void Painter::Evict() {
    if (cacheBytes_ <= kCacheBudget && texts_.size() <= kMaxTexts) return;
    // Drop what was used longest ago (never what this frame used) down to three quarters.
    struct Old {
        uint64_t lastUsed;
        bool text;
        std::string key;
    };
    std::vector<Old> old;
    for (const auto& [key, p] : pictures_)
        if (p.lastUsed < frame_) old.push_back({p.lastUsed, false, key});
    for (const auto& [key, t] : texts_)
        if (t.lastUsed < frame_) old.push_back({t.lastUsed, true, key});
    std::sort(old.begin(), old.end(), [](const Old& a, const Old& b) { return a.lastUsed < b.lastUsed; });
    for (const Old& o : old) {
        bool bytesOver = cacheBytes_ > kCacheBudget * 3 / 4, textsOver = texts_.size() > kMaxTexts * 3 / 4;
        if (!bytesOver && !textsOver) break;
        if (o.text) {
            auto it = texts_.find(o.key);
            SDL_DestroyTexture(it->second.fill);
            if (it->second.outline) SDL_DestroyTexture(it->second.outline);
            cacheBytes_ -= it->second.bytes;
            texts_.erase(it);
        } else if (bytesOver) {
            auto it = pictures_.find(o.key);
            SDL_DestroyTexture(it->second.texture);
            cacheBytes_ -= it->second.bytes;
            pictures_.erase(it);
        }
    }
}

} // namespace sdl
