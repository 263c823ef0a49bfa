// Internal to the SDL binding: draws a scene with an SDL renderer. World sprites come first, by
// sorting order (ties in scene order), then the UI in scene order. Pictures are SVG files
// rasterised at about their on-screen size and kept in a cache; texts are rendered with the
// content fonts and kept likewise.
#pragma once

#include "platform/GameObject.h"
#include "platform/View.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/Scene.h"
#include <cstdint>
#include <string>

#include <unordered_map>
#include <unordered_set>
#include <vector>

class Engine;

namespace sdl {

class Painter {
public:
    Painter(SDL_Renderer* renderer, std::string contentDir);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears the target and draws the engine's scene on a screen of w x h pixels.
    void DrawScene(Engine& engine, float w, float h);
    // Draws the UI elements of another scene on top of what is drawn (an overlay of the binding).
    void DrawOverlay(const Scene& overlay, float w, float h);

    // What the cache holds, for tests and measurements.
    size_t cachedTextures() const { return pictures_.size() + texts_.size(); }
    uint64_t rasterisations() const { return rasterisations_; }

    // The texture scale step of a picture drawn at `scale` times its natural size: pictures are
    // rasterised at 1.25^step so that scale tweens reuse a handful of textures.
    static int ScaleStep(float scale);

private:
    struct PictureSource {
        std::string svg; // file contents; empty when missing or broken
        int naturalW = 0, naturalH = 0;
    };
    struct CachedPicture {
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        uint64_t lastUsed = 0;
    };
    struct CachedText {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        int w = 0, h = 0; // fill size in texels; the outline texture is centred on the fill
        size_t bytes = 0;
        uint64_t lastUsed = 0;
    };
    struct Quad {
        float x0, y0, x1, y1; // local rectangle
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };

    void DrawRoots(const Scene& scene, const GameObject* cam, float w, float h);
    // The matrix from an object's local space to SDL pixels (top-left origin).
    void DrawObject(const GameObject* obj, const Affine& toPixels, float tint);
    void DrawPicture(const std::string& picture, const Affine& m, const Quad& q, SDL_Color color);
    void DrawRing(const Sprite& s, const Affine& m, const LocalRect& r, SDL_Color color);
    void DrawText(const GameObject* obj, const Affine& m, const LocalRect& r, float tint);
    void PushQuad(SDL_Texture* texture, const Affine& m, const Quad& q, SDL_Color color);
    // Starts (or continues) the batch of `texture` with room for `vertices` more; returns the index of
    // the first new vertex.
    int Reserve(SDL_Texture* texture, size_t vertices);
    void Flush();

    SDL_Texture* PictureTexture(const std::string& picture, float pixelsW, float pixelsH);
    const PictureSource& Source(const std::string& picture);
    const CachedText* TextTexture(const std::string& text, bool bold, int px, int wrapPx, int align,
                                  int outlinePx);
    TTF_Font* Font(bool bold, int px);
    void Evict();

    SDL_Renderer* renderer_;
    std::string contentDir_;
    uint64_t frame_ = 0;
    uint64_t rasterisations_ = 0;
    float canvasScale_ = 1;

    std::unordered_map<std::string, PictureSource> sources_;
    std::unordered_map<std::string, CachedPicture> pictures_;
    std::unordered_map<std::string, CachedText> texts_;
    size_t cacheBytes_ = 0;
    std::unordered_map<uint64_t, TTF_Font*> fonts_; // by (bold, px)
    std::string fontData_[2];                       // regular, bold
    std::unordered_set<std::string> reported_;      // problems already logged

    // The batch being collected: consecutive triangles with the same texture.
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// A colour channel from 0..1 to 0..255.
inline Uint8 ToByte(float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); }

} // namespace sdl
