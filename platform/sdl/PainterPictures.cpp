// The picture cache: SVG art rasterised at the size it is drawn, within a per-frame time budget
// and a byte budget, and the eviction of what the cache holds (pictures and texts) when it is
// unused or over the budget.
#include "platform/sdl/Painter.h"

#include "platform/Events.h"
#include "platform/FileReader.h"
#include "platform/SvgSize.h"
#include "platform/sdl/PainterParts.h"
#include "platform/sdl/PictureArt.h"
#include "platform/sdl/ScaledCopies.h"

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
// What was prepared for a screen coming stays this long after, for the screen to open (a level's
// target dialog opens a third of a second after its kitchen).
constexpr uint64_t kComingKeepFrames = 60;
constexpr float kPreviewScale = 0.125f; // the smallest quick rendering of a picture, of its size
constexpr float kMovingScreens = 1.25f; // past this many screens, a picture not at rest is capped
// Pictures of more texels than this are rasterised in bands when a frame has not the time for them
// whole; smaller ones whole (at most this many texels in a frame past its budget).
constexpr size_t kMinBandedTexels = size_t{1} << 18;

// A picture's text, read through the bounded reader and refused when absurd (see SvgWithinLimits).
bool ReadPicture(const std::string& path, std::string& svg, std::string& error) {
    return files::ReadRegular(path, files::kMaxPictureBytes, svg, error) && SvgWithinLimits(svg, error);
}

// The texels of a picture rasterised whole that are fully opaque (see SolidScan).
SDL_Rect SolidTexels(SDL_Surface* s) {
    SolidScan scan;
    scan.Rows(s, 0, s->w, s->h);
    return scan.Result(s->w, s->h);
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
    pic.comingFrame = frame_;
    PictureTexture* have = nullptr;
    for (PictureTexture& t : pic.textures)
        if (!t.preview && t.askedW >= w && t.askedW <= w + 1) have = &t;
    // What it would cost is estimated from the pictures rasterised so far; one that does not fit
    // in the time left waits for a later frame (one costlier than a whole frame's time, for the
    // screen itself).
    double cost = static_cast<double>(w) * static_cast<double>(h) * SecondsPerTexel(pic);
    if (!have && cost <= seconds) have = Rasterise(pic, name, w, h, false);
    // A large one costlier than the time left is rasterised in bands, a share each frame.
    // (Not while the screen shown is rasterising it in bands at another size.)
    else if (!have && seconds > 0 && static_cast<double>(w) * h > static_cast<double>(kMinBandedTexels) &&
             !(pic.build && pic.build->lastUsed == frame_ && pic.build->askedW() != w))
        have = RasteriseBands(pic, name, w, h, seconds);
    if (!have) return;
    have->lastUsed = frame_;
    have->prepared = true;
    have->rest = true;
    // At rest at that size, as if it had been shown there for a while.
    pic.steadyW = w;
    pic.steadySince = frame_ > kSteadyFrames ? frame_ - kSteadyFrames : 0;
    pic.resizing = false;
}

double Painter::SecondsPerTexel(const Picture& pic) const {
    // A picture of many shapes costs more than its size says: what it took before, where known.
    return pic.secondsPerTexel > 0 ? pic.secondsPerTexel : secondsPerPixel_;
}

bool Painter::StillComing(const Picture& pic) const { return pic.comingFrame + kComingKeepFrames >= frame_; }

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
    PictureTexture* prepared = nullptr; // the nearest size rasterised for a screen before it opened
    for (PictureTexture& t : pic.textures) {
        if (t.preview) { // stands in until the picture is rasterised at its size
            if (!standIn) standIn = &t;
            continue;
        }
        if (t.askedW >= needW && static_cast<float>(t.askedW) <= widest && (!best || t.askedW < best->askedW))
            best = &t;
        if (!standIn || std::abs(t.askedW - wantW) < std::abs(standIn->askedW - wantW)) standIn = &t;
        if (t.prepared && (!prepared || std::abs(t.askedW - wantW) < std::abs(prepared->askedW - wantW)))
            prepared = &t;
    }
    bool exact = best && best->askedW <= wantW + 1;
    if (best && (exact || !steady)) {
        Show(*best);
        return best;
    }
    // A screen that was prepared before it opened shows its pictures at their rest size while it
    // moves into place (a zoom), rather than rasterising each step of the way.
    if (!steady && prepared) {
        Show(*prepared);
        return prepared;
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
        static_cast<double>(src.naturalW) * static_cast<double>(src.naturalH) * s * s * SecondsPerTexel(pic);
    double left = BudgetLeft();
    bool preview = false;
    auto standInOrPreview = [&] {
        deferredThisFrame_ = true;
        PictureTexture* use = best ? best : standIn;
        if (use) Show(*use);
        float f = static_cast<float>(std::sqrt(std::max(left, 0.0) / cost));
        if (!use && f < 1) {
            s *= std::max(f, kPreviewScale);
            preview = true;
        }
        return use;
    };
    auto sizeOf = [&](float by, int& w, int& h) {
        w = std::max(1, static_cast<int>(std::ceil(static_cast<float>(src.naturalW) * by - 0.01f)));
        h = std::max(1, static_cast<int>(std::ceil(static_cast<float>(src.naturalH) * by - 0.01f)));
    };
    int w = 0, h = 0;
    const bool atRest = steady && !capped;
    auto dropOtherSizes = [&] {
        // At rest at its size: the sizes it had on the way there go first (not the sizes it rests
        // at elsewhere or at other times, which come back, nor one prepared for a screen still
        // coming).
        const bool coming = StillComing(pic);
        for (size_t i = pic.textures.size(); i-- > 0;) {
            const PictureTexture& t = pic.textures[i];
            if (t.lastUsed < frame_ && !t.rest && !(coming && t.prepared)) DropPictureTexture(pic, i);
        }
    };
    if (cost > left && (frame_ == 1 || fullThisFrame_)) {
        if (PictureTexture* use = standInOrPreview()) return use;
    } else if (rasterBudget_ > 0 && cost > rasterBudget_ &&
               natPixels * s * s > static_cast<float>(kMinBandedTexels)) {
        // A large picture taking more than a frame's time: rasterised in bands over the next
        // frames (a frame's time each), with what there is of it drawn meanwhile.
        sizeOf(s, w, h);
        // While its size changes (a tween), what there is of it stands in until it comes to rest.
        if (animating && (best || standIn))
            if (PictureTexture* use = standInOrPreview()) return use;
        if (PictureTexture* built = RasteriseBands(pic, name, w, h, std::max(left, rasterBudget_))) {
            if (atRest) dropOtherSizes();
            built->rest = atRest;
            Show(*built);
            return built;
        }
        if (pic.build)
            if (PictureTexture* use = standInOrPreview()) return use;
    }
    sizeOf(s, w, h);
    const bool rest = atRest && !preview;
    if (rest) dropOtherSizes();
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
    if (carried * 2 < before) {
        screenSince_ = frame_;
        // What the closed screen's scaled copies needed goes with it (a zoom's, as large as the
        // screen); the new screen's copies make what they need.
        if (scaledCopies_) scaledCopies_->Release();
    }
}

Painter::PictureTexture* Painter::RasteriseBands(Picture& pic, const std::string& name, int w, int h,
                                                 double seconds) {
    if (pic.build && (pic.build->askedW() != w || pic.build->askedH() != h)) DropBuild(pic);
    std::string error;
    if (!pic.build) {
        std::string svg;
        auto build = std::make_unique<BandedPicture>(renderer_);
        if (!ReadPicture(pic.source.path, svg, error) ||
            !build->Begin(std::move(svg), w, h, pic.source.naturalW, pic.source.naturalH,
                          SecondsPerTexel(pic), error))
            return nullptr; // rasterised whole, which tells what is wrong with it
        MakeRoom(build->bytes(), pic);
        cacheBytes_ += build->bytes();
        pic.build = std::move(build);
    }
    BandedPicture& build = *pic.build;
    build.lastUsed = frame_;
    pic.lastRaster = frame_;
    fullThisFrame_ = true;
    const int rowsBefore = build.rowsDone();
    const bool continued = build.Continue(seconds, error);
    texelsThisFrame_ +=
        static_cast<uint64_t>(build.rowsDone() - rowsBefore) * static_cast<uint64_t>(build.width());
    if (!continued) {
        if (reported_.insert("bands " + name).second)
            Log::Error("picture " + name + " cannot be rasterised in parts: " + error);
        DropBuild(pic);
        return nullptr;
    }
    if (!build.Done()) return nullptr;
    SDL_Rect solid{};
    SDL_Texture* texture = build.Take(solid);
    PictureTexture t{texture, build.width(), build.height(), build.bytes(), frame_, solid, false, w};
    pic.build.reset(); // its bytes are the texture's now
    ++rasterisations_;
    ++pictureTextures_;
    pic.textures.push_back(t);
    return &pic.textures.back();
}

void Painter::DropBuild(Picture& pic) {
    if (!pic.build) return;
    cacheBytes_ -= pic.build->bytes();
    pic.build.reset();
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
    const double perTexel = took / (static_cast<double>(w) * static_cast<double>(h));
    secondsPerPixel_ = 0.8 * secondsPerPixel_ + 0.2 * perTexel;
    if (!preview) pic.secondsPerTexel = perTexel;
    ++rasterisations_;
    if (onRasterise_) onRasterise_(name, w, h);
    texelsThisFrame_ += static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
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
    int w = 0, h = 0;
    ArtSize(surface->w, surface->h, src.naturalW, src.naturalH, w, h);
    Uint32 format = ToBlendOrder(surface);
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
            if (&pic == &keep || pic.sceneFrame == frame_ || pic.overlayFrame + 1 >= frame_ ||
                StillComing(pic))
                continue;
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
    for (auto& [name, pic] : pictures_) {
        for (size_t i = pic.textures.size(); i-- > 0;)
            if (frame_ - pic.textures[i].lastUsed > kIdleFrames && !OfThisScreen(pic.textures[i]))
                DropPictureTexture(pic, i);
        if (pic.build && frame_ - pic.build->lastUsed > kIdleFrames) DropBuild(pic);
    }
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
            if (t.lastUsed < frame_ && pic.overlayFrame + 1 < frame_ && !(t.prepared && StillComing(pic)))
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
