// Texts: how a UI text is rendered at a scale, the fonts by style and size, and the cache of
// rendered texts (keyed without allocating, their storage kept for the next texts).
#include "platform/sdl/Painter.h"

#include "platform/Events.h"
#include "platform/FileReader.h"
#include "platform/sdl/PainterParts.h"

#include <algorithm>
#include <cmath>

namespace sdl {
using namespace painter;

namespace {

constexpr float kMostScaleSteps = 64;  // 1.25^64: a factor of 1.6 million
constexpr float kOutlineWidth = 0.07f; // text outline thickness, in font sizes

// The outline's thickness in texels for a text rendered at px texels: at least one when it has one.
int OutlinePx(const UIText& t, int px) {
    return t.outline.a > 0
               ? std::max(1, static_cast<int>(std::lround(kOutlineWidth * static_cast<float>(px))))
               : 0;
}

} // namespace

int Painter::ScaleStep(float scale) {
    if (!(scale > 0)) return 0;
    // Within a factor of over a million either way (an infinite scale has no step of its own).
    const float step = std::ceil(std::log(scale) / std::log(kStepBase) - 1e-3f);
    return static_cast<int>(std::clamp(step, -kMostScaleSteps, kMostScaleSteps));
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
    out.outlinePx = OutlinePx(t, out.px);
    out.align = t.align == UIText::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                : t.align == UIText::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                  : TTF_WRAPPED_ALIGN_CENTER;
    return true;
}

const Painter::CachedText* Painter::FittedText(const UIText& t, TextRendering& how, float roomW,
                                               float roomH) {
    if (t.shrinkToFit) how.wrapPx = 0; // one line, never wrapped
    const CachedText* ct = TextTexture(t.text, t.bold, how.px, how.wrapPx, how.align, how.outlinePx);
    if (ct && !t.shrinkToFit && t.shrinkLinesToFit && roomH > 0) {
        // The wrap width stays (texels keep their size in UI units): a smaller size breaks into
        // fewer, lower lines. A few steps, never below three quarters of the size asked for.
        const int least = std::max(2, (how.px * 3 + 3) / 4);
        for (int tries = 0; ct && tries < 6 && how.px > least; ++tries) {
            const float inkH = static_cast<float>(ct->h + 2 * how.outlinePx) * how.unitsPerTexel;
            if (inkH <= roomH) break;
            const int smaller =
                static_cast<int>(std::floor(static_cast<float>(how.px) * std::sqrt(roomH / inkH)));
            how.px = std::max(least, std::min(smaller, how.px - 1));
            how.outlinePx = OutlinePx(t, how.px);
            ct = TextTexture(t.text, t.bold, how.px, how.wrapPx, how.align, how.outlinePx);
        }
        return ct;
    }
    if (!ct || !t.shrinkToFit) return ct;
    // Too wide, outline included: render again at the size that fits the rectangle's width.
    // Texels keep their size in UI units: fewer of them make a smaller text. A font's widths do not
    // shrink quite in proportion (hinting, rounding to whole pixels), so a size that comes out a
    // little too wide steps down again, a few times at most.
    for (int tries = 0; ct && tries < 4 && roomW > 0 && how.px > 2; ++tries) {
        const float inkW = static_cast<float>(ct->w + 2 * how.outlinePx) * how.unitsPerTexel;
        if (inkW <= roomW) break;
        const int smaller = static_cast<int>(std::floor(static_cast<float>(how.px) * roomW / inkW));
        how.px = std::max(2, std::min(smaller, how.px - 1));
        how.outlinePx = OutlinePx(t, how.px);
        ct = TextTexture(t.text, t.bold, how.px, how.wrapPx, how.align, how.outlinePx);
    }
    return ct;
}

Vec2 Painter::MeasureText(const GameObject* obj, float pixelsPerUnit, float canvasScale) {
    TextRendering how;
    if (!obj || !obj->text) return {0, 0};
    const LocalRect r = RectOf(obj);
    if (!RenderingOf(*obj->text, pixelsPerUnit, canvasScale, r.x1 - r.x0, how)) return {0, 0};
    const CachedText* ct = FittedText(*obj->text, how, r.x1 - r.x0, r.y1 - r.y0);
    if (!ct) return {0, 0};
    return {static_cast<float>(ct->w) * how.unitsPerTexel, static_cast<float>(ct->h) * how.unitsPerTexel};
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

TTF_Font* Painter::Font(bool bold, int px, int outlinePx) {
    const uint64_t key = (static_cast<uint64_t>(bold) << 63) |
                         (static_cast<uint64_t>(static_cast<uint32_t>(outlinePx)) << 32) |
                         static_cast<uint32_t>(px);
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
    if (outlinePx > 0) TTF_SetFontOutline(font, outlinePx);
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
    TTF_Font* font = Font(bold, px, 0);
    if (!font) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    auto render = [&](TTF_Font* with, int wrap) -> SDL_Texture* {
        // A text of digits and marks is laid out from glyphs kept per font: the same pixels,
        // and once they are made a changing clock costs no allocation.
        int w = 0, h = 0;
        if (GlyphsOf(bold, px, with == font ? 0 : outlinePx)
                .Compose(with, text, wrap, align, composed_, w, h)) {
            const void* pixels = composed_.data();
            const int pitch = w * 4;
            SDL_Texture* tex = SpareTextTexture(pixels, pitch, w, h, SDL_PIXELFORMAT_ARGB8888);
            if (!tex) {
                tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
                if (tex && SDL_UpdateTexture(tex, nullptr, pixels, pitch) != 0) {
                    SDL_DestroyTexture(tex);
                    tex = nullptr;
                }
            }
            if (tex) {
                SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
                return tex;
            }
        }
        TTF_SetFontWrappedAlign(with, align);
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(with, text.c_str(), white, static_cast<Uint32>(wrap));
        if (!s) return nullptr;
        SDL_Texture* tex = SpareTextTexture(s->pixels, s->pitch, s->w, s->h, s->format->format);
        if (!tex) tex = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (tex) {
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        }
        return tex;
    };
    CachedText ct;
    ct.fill = render(font, wrapPx);
    if (!ct.fill) {
        if (reported_.insert("text").second)
            Log::Error(std::string("text cannot be rendered: ") + TTF_GetError());
        return nullptr;
    }
    SDL_QueryTexture(ct.fill, nullptr, nullptr, &ct.w, &ct.h);
    ct.bytes = static_cast<size_t>(ct.w) * static_cast<size_t>(ct.h) * 4;
    if (outlinePx > 0) {
        // An outlined line measures an outline wider on each side: given as much more room, the
        // outline breaks where the text does (else a word that just fits gets an outline of two lines).
        TTF_Font* outlined = Font(bold, px, outlinePx);
        ct.outline = outlined ? render(outlined, wrapPx > 0 ? wrapPx + 2 * outlinePx : 0) : nullptr;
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

GlyphSet& Painter::GlyphsOf(bool bold, int px, int outlinePx) {
    const uint64_t key = (static_cast<uint64_t>(bold) << 63) |
                         (static_cast<uint64_t>(static_cast<uint32_t>(outlinePx)) << 32) |
                         static_cast<uint32_t>(px);
    if (auto it = glyphSets_.find(key); it != glyphSets_.end()) return it->second;
    if (glyphSets_.size() >= 24) glyphSets_.clear(); // rarely: many sizes during tweens; start over
    return glyphSets_[key];
}

SDL_Texture* Painter::SpareTextTexture(const void* pixels, int pitch, int width, int height,
                                       Uint32 pixelFormat) {
    for (size_t i = 0; i < spareTextTextures_.size(); ++i) {
        SDL_Texture* t = spareTextTextures_[i];
        Uint32 format = 0;
        int w = 0, h = 0;
        if (SDL_QueryTexture(t, &format, nullptr, &w, &h) != 0 || w != width || h != height ||
            format != pixelFormat)
            continue;
        spareTextTextures_.erase(spareTextTextures_.begin() + static_cast<std::ptrdiff_t>(i));
        if (SDL_UpdateTexture(t, nullptr, pixels, pitch) != 0) {
            SDL_DestroyTexture(t);
            return nullptr;
        }
        // Other pixels: the frame's comparison must not take it for the text it showed before.
        SDL_SetTextureUserData(t, nullptr);
        return t;
    }
    return nullptr;
}

void Painter::KeepSpareTextTexture(SDL_Texture* texture) {
    if (!texture) return;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    if (static_cast<size_t>(w) * static_cast<size_t>(h) * 4 > kMostSpareTextBytes) {
        SDL_DestroyTexture(texture);
        return;
    }
    // The latest are kept: the sizes a changing text has now.
    if (spareTextTextures_.size() >= kMostSpareTextTextures) {
        SDL_DestroyTexture(spareTextTextures_.front());
        spareTextTextures_.erase(spareTextTextures_.begin());
    }
    spareTextTextures_.push_back(texture);
}

void Painter::DropText(TextMap::iterator it, size_t index) {
    // The text's map entry (its bucket emptied), its key's storage and its small textures are kept
    // for the next texts.
    TextBucket& bucket = it->second;
    CachedText& t = bucket[index].second;
    KeepSpareTextTexture(t.fill);
    KeepSpareTextTexture(t.outline);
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

} // namespace sdl
