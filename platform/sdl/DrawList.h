// Internal to the SDL binding: one frame's drawing, recorded before it is carried out. On a
// target that keeps its pixels from frame to frame (the software renderer's window surface or
// off-screen surface), a frame then redraws only the rectangles where it differs from the frame
// before: in a busy kitchen that is a ring, a patience bar or a customer, not the whole screen.
#pragma once

#include "platform/sdl/ScaledCopies.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace sdl {

struct DrawCommand {
    enum class Kind : uint8_t { Fill, Copy, Geometry };
    Kind kind = Kind::Fill;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND; // the texture's, or the fill's
    int flip = 0;                              // SDL_RendererFlip of a copy
    bool clipped = false;                      // drawn only within `clip`
    bool wholeTexture = true;                  // a copy of the whole texture (`src` unused)
    // Drawn clipped, the same pixels as drawn whole: a fill, or a copy neither scaled nor flipped
    // (SDL samples the part of a scaled or flipped copy that shows anew; triangles likewise).
    bool exactUnderClip = false;
    SDL_Color color{255, 255, 255, 255}; // a fill's colour, a copy's colour and alpha modulation
    SDL_Texture* texture = nullptr;      // drawn by `Run`; compared by its serial
    uintptr_t textureSerial = 0;         // see TextureSerial (0: no texture)
    SDL_Rect src{};
    SDL_FRect dst{};
    SDL_Rect clip{};
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0; // a geometry's, in its list
    SDL_Rect bounds{}; // every pixel it may change (its clip and the target's edges applied)
    uint64_t hash = 0; // of all the above but `bounds`: commands of different hashes differ
};

class DrawList {
public:
    // Starts a frame on a target of w x h pixels.
    void Begin(int w, int h);
    void Fill(const SDL_FRect& dst, SDL_Color color, const SDL_Rect* clip);
    void Copy(SDL_Texture* texture, SDL_BlendMode blend, SDL_Color mod, const SDL_Rect* src,
              const SDL_FRect& dst, int flip, const SDL_Rect* clip);
    void Geometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                  const std::vector<int>& indices, const SDL_Rect* clip);
    const std::vector<DrawCommand>& commands() const { return commands_; }
    int width() const { return w_; }
    int height() const { return h_; }

    // Draws command `i`, within `area` as well as its own clip when `area` is given; scaled
    // blended copies through `scaled` when given (the software renderer).
    void Run(SDL_Renderer* renderer, size_t i, const SDL_Rect* area, ScaledCopies* scaled = nullptr) const;
    // Whether the first command drawn in `area` replaces every pixel of it, so that the area
    // needs no clearing first.
    bool CoversWithFirst(const SDL_Rect& area) const;

    // The rectangles of the target where this frame may show other pixels than `before` showed,
    // in `areas`. False when the whole target is better redrawn (a new size, much changed).
    bool ChangesSince(const DrawList& before, std::vector<SDL_Rect>& areas);

private:
    void Add(DrawCommand& c, const SDL_Rect* clip);
    bool Same(const DrawCommand& a, const DrawList& other, const DrawCommand& b) const;

    int w_ = 0, h_ = 0;
    std::vector<DrawCommand> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// A texture's serial, given the first time it is recorded and kept in its user data: a texture
// made later has another, even at the address of one destroyed since, so a frame is compared with
// the one before by what it drew, never by where a texture happened to live.
uintptr_t TextureSerial(SDL_Texture* texture);

// Whether `inner` lies wholly within `outer`.
bool Contains(const SDL_Rect& outer, const SDL_Rect& inner);

// Adds `r` to the changed areas: merged with those it overlaps or nearly touches; past a few
// dozen areas, the two whose union costs the fewest extra pixels are merged.
void AddChangedArea(std::vector<SDL_Rect>& areas, SDL_Rect r);

} // namespace sdl
