// Internal to the SDL binding: blended copies that are scaled, on SDL's software renderer. It
// scales such a copy through a surface it makes and frees for every copy (four allocations each,
// several times a frame while pictures tween). Here a copy is scaled into a kept target texture
// instead, in the same way (linear, unblended), and that is copied unscaled with the copy's blend
// and modulation: the same pixels, and no allocation once the textures are as large as the largest
// scaled copy.
#pragma once

#include <SDL.h>

#include <array>

namespace sdl {

class ScaledCopies {
public:
    // For the software renderer only; null elsewhere (the others scale without allocating).
    static bool Needed(SDL_Renderer* renderer);
    explicit ScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ScaledCopies();
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;

    // Draws `texture`'s `src` (null: all of it) at `dst` when the copy is scaled and blended or
    // modulated, and true; false when it is none of these, or cannot be drawn so (then the renderer
    // draws it as usual). The renderer's clip rectangle applies, as to any copy.
    bool Copy(SDL_Texture* texture, SDL_BlendMode blend, SDL_Color mod, const SDL_Rect* src,
              const SDL_FRect& dst);
    // Lets go of the textures copies were scaled through (a screen's zoom may have left one as large
    // as the screen); the next copies make them again at the sizes they need.
    void Release();
    // Bytes of the textures held for scaling copies.
    size_t bytes() const;

private:
    // One texture per way of copying it out (blend mode and modulation each change how SDL maps a
    // surface onto the target, and a new mapping allocates).
    struct Scratch {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    SDL_Texture* ScratchFor(size_t kind, int w, int h);

    SDL_Renderer* renderer_;
    std::array<Scratch, 8> scratch_{};
};

} // namespace sdl
