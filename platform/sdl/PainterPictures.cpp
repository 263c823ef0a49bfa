// The picture cache: SVG art rasterised at the size it is drawn, within a per-frame time budget
// and a byte budget, and the eviction of what the cache holds (pictures and texts) when it is
// unused or over the budget.
#include "platform/sdl/Painter.h"

#include "platform/Events.h"
#include "platform/FileReader.h"
#include "platform/SvgSize.h"
#include "platform/sdl/PainterParts.h"

#include <SDL_image.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>

namespace sdl {
using namespace painter;

namespace {

constexpr int kMaxTextureSide = 4096;
constexpr uint64_t kSteadyFrames = 20;    // a picture asked for at one size this long is at rest
constexpr uint64_t kIdleFrames = 150;     // a texture unused this long (a closed screen's) goes
constexpr uint64_t kIdleCheckFrames = 30; // how often unused textures are looked for
constexpr float kPreviewScale = 0.125f;   // the smallest quick rendering of a picture, of its size
constexpr float kMovingScreens = 1.25f;   // past this many screens, a picture not at rest is capped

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

} // namespace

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
    have->rest = true;
    // At rest at that size, as if it had been shown there for a while.
    pic.steadyW = w;
    pic.steadySince = frame_ > kSteadyFrames ? frame_ - kSteadyFrames : 0;
    pic.resizing = false;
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
    // the size changes, up to twice as wide; while it shrinks, any wider one: a picture shrinking
    // away needs no new texture on the way); any other as a stand-in while rasterising waits for a
    // later frame.
    float widest = shrinking ? static_cast<float>(kMaxTextureSide) + 1
                             : static_cast<float>(wantW) * (animating ? 2 : kStepBase) + 1;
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
        Show(*best);
        return best;
    }
    // A screen that was prepared before it opened shows its pictures at their rest size while it
    // moves into place (a zoom), rather than rasterising each step of the way.
    if (!steady && standIn && standIn->prepared) {
        Show(*standIn);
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
            Show(*use);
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
    const bool rest = steady && !preview && !capped;
    if (rest) {
        // At rest at its size: the sizes it had on the way there go first (not the sizes it rests
        // at elsewhere or at other times, which come back).
        for (size_t i = pic.textures.size(); i-- > 0;)
            if (pic.textures[i].lastUsed < frame_ && !pic.textures[i].rest) DropPictureTexture(pic, i);
    }
    PictureTexture* made = Rasterise(pic, name, w, h, preview);
    if (made) made->rest = rest;
    if (made) Show(*made);
    return made;
}

void Painter::Show(PictureTexture& t) {
    t.lastUsed = frame_;
    if (t.shown == frame_) return;
    t.shownBefore = t.shown;
    t.shown = frame_;
}

void Painter::NoteScreen() {
    size_t before = 0, carried = 0;
    for (const auto& [name, pic] : pictures_)
        for (const PictureTexture& t : pic.textures) {
            bool now = t.shown == frame_;
            bool last = now ? t.shownBefore + 1 == frame_ : t.shown + 1 == frame_;
            if (last) before += t.bytes;
            if (last && now) carried += t.bytes;
        }
    if (carried * 2 < before) screenSince_ = frame_;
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
    if (onRasterise_) onRasterise_(name, w, h);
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
    // A closed screen's go before the current screen's.
    while (cacheBytes_ + bytes > cacheBudget_) {
        Picture* oldest = nullptr;
        size_t index = 0;
        bool oldestOfThisScreen = true;
        uint64_t used = frame_;
        for (auto& [name, pic] : pictures_) {
            if (&pic == &keep || pic.sceneFrame == frame_ || pic.overlayFrame + 1 >= frame_) continue;
            for (size_t i = 0; i < pic.textures.size(); ++i) {
                const PictureTexture& t = pic.textures[i];
                const bool ofThisScreen = OfThisScreen(t);
                if (t.lastUsed >= frame_ || (ofThisScreen && !oldestOfThisScreen) ||
                    (ofThisScreen == oldestOfThisScreen && t.lastUsed >= used))
                    continue;
                oldest = &pic;
                index = i;
                oldestOfThisScreen = ofThisScreen;
                used = t.lastUsed;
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

void Painter::Evict() {
    // What a closed screen showed goes once it has been unused for a while (the current screen's
    // pictures stay: they come back); past the budget, what was used longest ago goes too, a closed
    // screen's first (never what this frame used), down to three quarters of it.
    bool over = cacheBytes_ > cacheBudget_ || textCount_ > kMaxTexts;
    if (!over && frame_ % kIdleCheckFrames != 0) return;
    [[maybe_unused]] const size_t held = pictureTextures_ + textCount_; // glibc only, below
    for (auto& [name, pic] : pictures_)
        for (size_t i = pic.textures.size(); i-- > 0;)
            if (frame_ - pic.textures[i].lastUsed > kIdleFrames && !OfThisScreen(pic.textures[i]))
                DropPictureTexture(pic, i);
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
                old.push_back({t.lastUsed, OfThisScreen(t), false, &name, 0, t.w});
    for (const auto& [hash, bucket] : texts_)
        for (const auto& [key, t] : bucket)
            if (t.lastUsed < frame_) old.push_back({t.lastUsed, false, true, nullptr, hash, 0});
    std::sort(old.begin(), old.end(), [](const Old& a, const Old& b) {
        return a.thisScreen != b.thisScreen ? b.thisScreen : a.lastUsed < b.lastUsed;
    });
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
