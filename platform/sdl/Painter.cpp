// A frame of the painter: the budgets for the screen being drawn, the scene collected and
// recorded (PainterCollect, PainterDraw), the recording carried out on the target, whole or only
// where it changed, and what the caches no longer need evicted (PainterPictures, PainterTexts).
#include "platform/sdl/Painter.h"

#include "platform/Engine.h"
#include "platform/sdl/PainterParts.h"

#include <algorithm>
#include <cmath>

namespace sdl {
using namespace painter;

namespace {

// Bytes of cached textures: this many screens' worth of pixels, within bounds.
constexpr size_t kCacheScreens = 2;
constexpr size_t kMinCacheBudget = 8u << 20, kMaxCacheBudget = 64u << 20;

} // namespace

Painter::Painter(SDL_Renderer* renderer, std::string contentDir)
    : renderer_(renderer), contentDir_(std::move(contentDir)) {
    TTF_Init(); // counted: each painter pairs it with TTF_Quit
    // The software renderer draws into memory that keeps its pixels between frames; other
    // renderers' screens do not (each frame is drawn whole there).
    SDL_RendererInfo info{};
    retained_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
                SDL_GetRenderTarget(renderer_) == nullptr;
    if (ScaledCopies::Needed(renderer_)) scaledCopies_ = std::make_unique<ScaledCopies>(renderer_);
    spareTextTextures_.reserve(kMostSpareTextTextures);
}

Painter::~Painter() {
    for (auto& [name, pic] : pictures_)
        for (PictureTexture& t : pic.textures) SDL_DestroyTexture(t.texture);
    for (auto& [hash, bucket] : texts_)
        for (auto& [key, t] : bucket) {
            SDL_DestroyTexture(t.fill);
            if (t.outline) SDL_DestroyTexture(t.outline);
        }
    for (SDL_Texture* t : spareTextTextures_) SDL_DestroyTexture(t);
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    TTF_Quit();
}

void Painter::DrawScene(Engine& engine, float w, float h) {
    ++frame_;
    frameStartTicks_ = SDL_GetPerformanceCounter();
    fullThisFrame_ = false;
    deferredThisFrame_ = false;
    texelsThisFrame_ = 0;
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
    NoteScreen();
    Evict();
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
        drawn_.Run(renderer_, i, nullptr, scaledCopies_.get());
        if (!changedWhole_) AddChangedArea(areas_, drawn_.commands()[i].bounds);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

size_t Painter::scalingBytes() const { return scaledCopies_ ? scaledCopies_->bytes() : 0; }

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
                if (SDL_HasIntersection(&commands[i].bounds, &area))
                    drawn_.Run(renderer_, i, &area, scaledCopies_.get());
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
    for (size_t i = 0; i < count; ++i) drawn_.Run(renderer_, i, nullptr, scaledCopies_.get());
}

} // namespace sdl
