/*
 * Draws a scaled copy in two passes, through a scratch texture picked by blend and modulation.
 * Copy first turns away what it does not handle, leaving the renderer's state as it was, then
 * switches the target, scales, switches back and blends. The scratch textures belong to the
 * renderer, so this object must go before the renderer does.
 */
#include "platform/sdl/ScaledCopies.h"

#include <algorithm>
#include <cstring>

namespace sdl {

bool ScaledCopies::Needed(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
           ((info.flags & SDL_RENDERER_SOFTWARE) || (info.name && std::strcmp(info.name, "software") == 0));
}

ScaledCopies::~ScaledCopies() {
    for (Scratch& s : scratch_)
        if (s.texture) SDL_DestroyTexture(s.texture);
}

void ScaledCopies::Release() {
    for (Scratch& s : scratch_) {
        if (s.texture) SDL_DestroyTexture(s.texture);
        // Cleared so that ScratchFor makes a new texture and bytes() stops counting this one.
        s = Scratch{};
    }
}

size_t ScaledCopies::bytes() const {
    size_t total = 0;
    for (const Scratch& s : scratch_) total += static_cast<size_t>(s.w) * static_cast<size_t>(s.h) * 4;
    return total;
}

SDL_Texture* ScaledCopies::ScratchFor(size_t kind, int w, int h) {
    Scratch& s = scratch_[kind];
    if (s.texture && s.w >= w && s.h >= h) return s.texture;
    // Grown to the largest copy so far, so that tweens of growing pictures settle on one size.
    const int nw = std::max(s.w, w), nh = std::max(s.h, h);
    // With 100 x 50 held and 80 x 60 asked for, the new one is 100 x 60. The old one is destroyed
    // only once this succeeds, so a failure leaves the slot usable.
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, nw, nh);
    if (!t) return nullptr;
    if (s.texture) SDL_DestroyTexture(s.texture);
    s = {t, nw, nh};
    return t;
}

bool ScaledCopies::Copy(SDL_Texture* texture, SDL_BlendMode blend, SDL_Color mod, const SDL_Rect* src,
                        const SDL_FRect& dst) {
    // The rectangles as the renderer takes them: the source within the texture, the destination
    // truncated to whole pixels.
    Uint32 format = 0;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, &tw, &th) != 0 || format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    SDL_Rect from{0, 0, tw, th};
    if (src && !SDL_IntersectRect(src, &from, &from)) return false;
    const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                      static_cast<int>(dst.h)};
    const bool modulated = mod.r != 255 || mod.g != 255 || mod.b != 255 || mod.a != 255;
    if ((from.w == to.w && from.h == to.h) || to.w <= 0 || to.h <= 0) return false;
    if (blend == SDL_BLENDMODE_NONE && !modulated) return false; // scaled straight onto the target
    if (blend != SDL_BLENDMODE_NONE && blend != SDL_BLENDMODE_BLEND) return false;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    if (sx != 1 || sy != 1 || to.w > 0xFFFF || to.h > 0xFFFF) return false;

    // One bit per property gives an index from 0 to 7: a tinted, half transparent blended copy
    // uses 1 + 2 + 4 = 7.
    const size_t kind = (blend == SDL_BLENDMODE_BLEND ? 1u : 0u) |
                        (mod.r != 255 || mod.g != 255 || mod.b != 255 ? 2u : 0u) | (mod.a != 255 ? 4u : 0u);
    SDL_Texture* scratch = ScratchFor(kind, to.w, to.h);
    if (!scratch) return false;
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);

    // Scaled into the scratch texture unblended and unmodulated: SDL's direct linear scaling.
    if (SDL_SetRenderTarget(renderer_, scratch) != 0) return false;
    // The clip is meant for the real target; left on, it could cut the scaled picture.
    SDL_RenderSetClipRect(renderer_, nullptr);
    // These settings stay on the texture afterwards, so whoever draws it next must set their own.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    // The scratch may be larger than this copy, so both passes use only its top left corner;
    // unblended, the first pass overwrites what an earlier copy left there.
    const SDL_Rect at{0, 0, to.w, to.h};
    SDL_RenderCopy(renderer_, texture, &from, &at);
    // The target comes back before the clip, which is set on whichever target is current.
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);

    // Then copied texel for pixel with the copy's blend and modulation.
    SDL_SetTextureBlendMode(scratch, blend);
    SDL_SetTextureColorMod(scratch, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(scratch, mod.a);
    SDL_RenderCopy(renderer_, scratch, &at, &to);
    return true;
}

} // namespace sdl
