// Internal to the SDL binding: draws a scene with an SDL renderer. World sprites come first, by
// sorting order (ties in scene order), then the UI in scene order. Pictures are SVG files
// rasterised at their on-screen size and kept in a cache sized for the screen; texts are rendered
// with the content fonts and kept likewise. Pictures and texts drawn without rotation are copied
// as rectangles; rotated ones and shapes go in batches of triangles. A frame is recorded first,
// then drawn: on the software renderer, only where it differs from the frame before (DrawList).
// One file per part: the frame (Painter.cpp), collecting (PainterCollect.cpp), drawing
// (PainterDraw.cpp), the triangle batch (PainterBatch.cpp), the picture cache (PainterPictures.cpp)
// and the fonts and text cache (PainterTexts.cpp).
#pragma once

#include "platform/GameObject.h"
#include "platform/View.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/Scene.h"
#include "platform/sdl/BandedPicture.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/GlyphSet.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <unordered_map>
#include <unordered_set>
#include <vector>

class Engine;

namespace sdl {

class Painter {
public:
    // What to draw, collected from the scene tree.
    // The pixels (top-left origin) that the masks an item lies in let through; `on` false: all.
    struct Clip {
        bool on = false;
        SDL_Rect rect{0, 0, 0, 0};
        bool operator==(const Clip& o) const {
            return on == o.on && (!on || (rect.x == o.rect.x && rect.y == o.rect.y && rect.w == o.rect.w &&
                                          rect.h == o.rect.h));
        }
    };
    struct Item {
        const GameObject* obj;
        Affine pre;   // screen-space adjustment (pressed buttons), applied after the object's matrix
        float tint;   // colour multiplier (pressed buttons)
        size_t order; // in scene order
        Clip clip;    // the masks it lies in
    };

    Painter(SDL_Renderer* renderer, std::string contentDir);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Draws the engine's scene on a screen of w x h pixels, over black (see Invalidate).
    void DrawScene(Engine& engine, float w, float h);
    // Draws the UI elements of another scene on top of what is drawn (an overlay of the binding).
    void DrawOverlay(const Scene& overlay, float w, float h);
    // The target lost what it showed (a new window surface): the next frame is drawn whole. On the
    // software renderer a frame otherwise redraws only what changed since the frame before.
    void Invalidate();

    // Where the last frame drawn (its overlays included) may show other pixels than the frame
    // before: everywhere when `ChangedWhole()`, else only within `ChangedAreas()` (none when it
    // shows exactly what the frame before showed). What a window needs to send to the display.
    // A target that keeps no pixels is drawn whole or, when nothing changed, not drawn at all.
    bool ChangedWhole() const { return changedWhole_; }
    const std::vector<SDL_Rect>& ChangedAreas() const { return areas_; }
    // Whether the target keeps its pixels from frame to frame (the software renderer's surface),
    // so that a frame redraws, and needs to show, only what changed.
    bool KeepsPixels() const { return retained_; }

    // What the cache holds, for tests and measurements.
    size_t cachedTextures() const { return pictureTextures_ + textCount_; }
    size_t cachedBytes() const { return cacheBytes_; }
    uint64_t rasterisations() const { return rasterisations_; }
    // Bytes of the textures scaled copies are drawn through (the software renderer's).
    size_t scalingBytes() const;
    // Called with each picture's name and size as it is rasterised (for measurements).
    void OnRasterise(std::function<void(const std::string& picture, int w, int h)> call) {
        onRasterise_ = std::move(call);
    }
    // Texels of pictures rasterised during the last frame drawn (whole, in bands and quick
    // renderings, for the screens coming too): what it spent on rasterising.
    uint64_t texelsLastFrame() const { return texelsThisFrame_; }
    // Quick small renderings made so far (a picture shown blurred until it is rasterised).
    uint64_t previews() const { return previews_; }

    // The texture scale step of a text drawn at `scale` times a size: while a text's size is tweened
    // it is rendered at 1.25^step so that the tween reuses a handful of textures. At most 64 steps
    // either way; 0 for a scale that is not positive.
    static int ScaleStep(float scale);

    // At most this long of rasterising per frame (0: no limit, every picture is drawn complete).
    // Past it, a picture not yet in the cache is drawn from another size of it, or from a quick
    // small rendering, until a following frame has the time to rasterise it at its size.
    void SetRasterBudget(double seconds) { rasterBudget_ = seconds; }

    // The screens about to open (objects shown or hidden, a loading screen's next screen): after
    // drawing each frame, their pictures are rasterised at the size they would be drawn at, for
    // at most `seconds` a frame, and kept while they are coming. Once the
    // screen opens it shows them sharp at once, and while it moves into place (a zoom) it shows
    // them at that size rather than rasterising each step. An empty list ends it.
    void SetComing(std::vector<const GameObject*> roots, double seconds);
    // Whether the last frame showed every picture complete: none drawn from another size or a
    // quick small rendering because its rasterising waited for a later frame.
    bool LastFrameComplete() const { return !deferredThisFrame_; }
    // At most this many bytes of cached textures (0: as the game draws, a few screens' worth).
    void SetCacheBudget(size_t bytes) { fixedCacheBudget_ = bytes; }

    // The segments of a ring of `radiusPx` pixels over `arcDegrees`: enough that no chord strays a
    // quarter of a pixel from the circle.
    static int RingSegments(float radiusPx, float arcDegrees);

    // The size, in its own UI units, of what a UI text shows when drawn at `pixelsPerUnit` screen
    // pixels per UI unit on a canvas of `canvasScale`: rendered and wrapped at its rectangle's width
    // exactly as drawing does. {0, 0} when it shows nothing.
    Vec2 MeasureText(const GameObject* obj, float pixelsPerUnit, float canvasScale);

    struct Quad {
        float x0, y0, x1, y1; // local rectangle
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };
    // Makes `m` upright, about the quad's centre, when it turns the quad by under half a pixel at
    // its corners (a shake settling); false (and `m` unchanged) when it turns or shears it more.
    static bool Upright(Affine& m, const Quad& q);

    // How a turned quad of a texture of texW x texH texels is cut for the triangle batch: into
    // across x down pieces, each small enough for the software renderer's integer arithmetic
    // (one piece at ordinary sizes, dozens for a picture filling a 4K screen).
    struct Pieces {
        int across = 1, down = 1;
    };
    static Pieces PiecesOf(const Affine& m, const Quad& q, int texW, int texH);

private:
    struct PictureSource {
        std::string path; // of the SVG file; empty when missing or broken
        int naturalW = 0, naturalH = 0;
    };
    struct PictureTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        size_t bytes = 0;
        uint64_t lastUsed = 0;
        SDL_Rect solid{};      // the texels with nothing see-through (see SolidTexels)
        bool preview = false;  // a quick small rendering, until the picture is rasterised at its size
        int askedW = 0;        // the width it was rasterised for (w may be a pixel less: see ArtOf)
        bool prepared = false; // rasterised for a screen before it opened (see SetComing)
        bool rest = false;     // rasterised at the size the picture rests at (not one passed on the way)
        // The last two frames it was drawn in (not only made ready), to tell when a screen changes.
        uint64_t shown = 0, shownBefore = 0;
    };
    // One picture: its source and the sizes of it that are rasterised.
    struct Picture {
        PictureSource source;
        std::vector<PictureTexture> textures;
        uint64_t lastRaster = 0;   // the frame it was last rasterised in
        uint64_t sceneFrame = 0;   // the last frame whose scene shows it
        uint64_t comingFrame = 0;  // the last frame that prepared it for a screen coming
        uint64_t overlayFrame = 0; // the last frame whose overlay shows it (drawn after the scene)
        int steadyW = 0;           // the width last asked for, and since when
        uint64_t steadySince = 0;
        bool resizing = false;      // its size has been changing (a tween)
        double secondsPerTexel = 0; // what its last rasterising at its size took (0: not yet)
        // Its texture at a size too costly for one frame, being rasterised in bands.
        std::unique_ptr<BandedPicture> build;
    };
    struct CachedText {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        int w = 0, h = 0;               // fill size in texels; the outline texture is centred on the fill
        int outlineW = 0, outlineH = 0; // outline size in texels
        size_t bytes = 0;
        uint64_t lastUsed = 0;
    };
    using TextBucket = std::vector<std::pair<std::string, CachedText>>;
    using TextMap = std::unordered_map<uint64_t, TextBucket>;

    void DrawRoots(const Scene& scene, const GameObject* cam, float w, float h, bool overlay);
    // The matrix from an object's local space to SDL pixels (top-left origin).
    void DrawObject(const GameObject* obj, const Affine& toPixels, float tint);
    void DrawPicture(const std::string& picture, const Affine& m, const Quad& q, SDL_Color color);
    // A backdrop's fill colours over the screen above and below its quad (unrotated backdrops only).
    static SDL_Surface* ArtOf(SDL_Surface* surface, const PictureSource& src);
    void DrawEdgeFills(const Sprite& s, const Affine& m, const Quad& q, float tint);
    // A textured (or, without a texture, filled) quad: copied as a rectangle when the matrix
    // neither rotates nor shears it, else added to the triangle batch. A copy that shows only
    // `solid` texels of the texture, fully opaque, replaces the pixels under it without blending.
    void DrawQuad(SDL_Texture* texture, int texW, int texH, const Affine& m, const Quad& q, SDL_Color color,
                  const SDL_Rect* solid = nullptr);
    // Draws the frame recorded in `drawn_`: whole, or, on a target that kept the last frame's
    // pixels, only where it differs from `shown_`. A frame is cleared to black first, unless its
    // first drawing covers it with opaque pixels (a backdrop).
    void CarryOut();
    // Draws the first `count` commands of `drawn_` over the whole target, from black unless the
    // first covers it with opaque pixels.
    void DrawWhole(size_t count);
    const SDL_Rect* ClipRect() const { return clip_.on ? &clip_.rect : nullptr; }
    void DrawRing(const Sprite& s, const Affine& m, const LocalRect& r, SDL_Color color);
    void DrawText(const GameObject* obj, const Affine& m, const LocalRect& r, float tint);
    // How a text is rendered at `scale` pixels per UI unit on a canvas of `canvasScale`.
    struct TextRendering {
        int px = 0, wrapPx = 0, align = 0, outlinePx = 0;
        float unitsPerTexel = 1;
        bool exact = false; // at the canvas scale: rendered at its exact size
    };
    static bool RenderingOf(const UIText& t, float scale, float canvasScale, float boxWidth,
                            TextRendering& out);
    // A turned quad in the triangle batch, in as many pieces as PiecesOf says.
    void PushQuad(SDL_Texture* texture, int texW, int texH, const Affine& m, const Quad& q, SDL_Color color);
    void DropPictureTexture(Picture& pic, size_t index);
    // Marks a texture drawn in this frame.
    void Show(PictureTexture& t);
    // After a frame: a new screen begins when the frame drew less than half of the texels the frame
    // before drew (a screen, not a picture of it, was replaced).
    void NoteScreen();
    // Whether a texture was drawn since the screen showing began: it stays, however long unused,
    // until the byte budget needs its room (a station's other states, a customer's other moods).
    bool OfThisScreen(const PictureTexture& t) const { return t.shown >= screenSince_; }
    // Drops the pictures' textures used longest ago until `bytes` more fit in the budget (never one
    // of `keep`, nor of a picture this frame shows).
    void MakeRoom(size_t bytes, const Picture& keep);
    // Destroys a text's textures and takes it out of its bucket, an emptied bucket out of the map.
    void DropText(TextMap::iterator it, size_t index);
    // A dropped text's texture of the given size and format, filled with `pixels` (null: none): a
    // changing text of one size, such as a clock, takes the texture its last value left.
    SDL_Texture* SpareTextTexture(const void* pixels, int pitch, int width, int height, Uint32 pixelFormat);
    // The kept glyphs of a font, as Font keys it.
    GlyphSet& GlyphsOf(bool bold, int px, int outlinePx);
    void KeepSpareTextTexture(SDL_Texture* texture); // or destroys it
    static constexpr size_t kMostSpareTextTextures = 8, kMostSpareTextBytes = 64u << 10;
    // Starts (or continues) the batch of `texture` with room for `vertices` more; returns the index of
    // the first new vertex.
    int Reserve(SDL_Texture* texture, size_t vertices);
    void Flush();

    const PictureTexture* TextureFor(Picture& pic, const std::string& name, float pixelsW, float pixelsH);
    // Rasterises the picture at w x h and caches the texture; nullptr (said once) when it cannot.
    PictureTexture* Rasterise(Picture& pic, const std::string& name, int w, int h, bool preview);
    // Rasterises the next band of the picture at w x h for about `seconds` (beginning it, or again
    // at another size); its texture once the last band is in. Nullptr while it is still being
    // rasterised (`pic.build` then holds it) or when it cannot be rasterised in bands (none).
    PictureTexture* RasteriseBands(Picture& pic, const std::string& name, int w, int h, double seconds);
    void DropBuild(Picture& pic);
    void PrepareComing(const GameObject* cam, float w, float h);
    // Makes sure the picture has a texture for pixelsW x pixelsH, rasterising it when that fits in
    // `seconds`, and marks it prepared.
    void Warm(Picture& pic, const std::string& name, float pixelsW, float pixelsH, double seconds);
    // The world's matrix to SDL pixels for a camera; a picture's quad in its object's rectangle;
    // the size on screen of the whole picture that a quad shows part of (false: none).
    static Affine ViewOf(const GameObject* cam, float w, float h);
    static Quad PictureQuad(const Sprite& s, const LocalRect& r, const PictureSource& src);
    static bool PictureSize(const Affine& m, const Quad& q, float& pixelsW, float& pixelsH);
    Picture& Find(const std::string& picture);
    // Whether a screen coming asked for the picture lately: what was prepared for it is kept.
    bool StillComing(const Picture& pic) const;
    // What rasterising a texel of the picture is expected to take.
    double SecondsPerTexel(const Picture& pic) const;
    double BudgetLeft() const; // seconds of rasterising left in this frame
    // The texture a text is drawn from: wrapped at its rectangle's width, or, for a text that
    // shrinks to fit, on one line made small enough for the width (`how` gets the size used).
    // A text whose lines may shrink to fit comes down in size while they are taller than roomH.
    const CachedText* FittedText(const UIText& t, TextRendering& how, float roomW, float roomH);
    const CachedText* TextTexture(const std::string& text, bool bold, int px, int wrapPx, int align,
                                  int outlinePx);
    // A font of a style and size, drawing outlines `outlinePx` wide (0: none). Each outline has a
    // font of its own: changing a font's outline empties its cache of rendered glyphs.
    TTF_Font* Font(bool bold, int px, int outlinePx);
    // Reads the font file NAME into data, from the content's fonts/ or else the system's font folder.
    bool ReadFontFile(const std::string& name, std::string& data);
    void Evict();

    SDL_Renderer* renderer_;
    std::string contentDir_;
    uint64_t frame_ = 0;
    uint64_t screenSince_ = 0; // the first frame of the screen showing (see NoteScreen)
    uint64_t rasterisations_ = 0;
    std::function<void(const std::string&, int, int)> onRasterise_;
    uint64_t previews_ = 0;
    uint64_t texelsThisFrame_ = 0;
    float canvasScale_ = 1;
    float screenW_ = 0, screenH_ = 0; // the screen being drawn
    double rasterBudget_ = 0;
    std::vector<const GameObject*> coming_; // see SetComing
    double comingSeconds_ = 0;
    uint64_t frameStartTicks_ = 0;    // performance counter at the start of the frame
    bool fullThisFrame_ = false;      // a picture was rasterised at its size in this frame
    bool deferredThisFrame_ = false;  // a picture was drawn from a stand-in, its rasterising deferred
    bool retained_ = false;           // the target keeps its pixels from frame to frame
    bool shownValid_ = false;         // the target shows `shown_`
    bool changedWhole_ = true;        // the last frame was drawn whole (else only in `areas_`)
    double secondsPerPixel_ = 20e-9;  // what rasterising costs, learned as pictures are rasterised
    size_t cacheBudget_ = 0;          // bytes of textures, for the screen being drawn
    size_t fixedCacheBudget_ = 0;     // bytes of textures whatever the screen (0: none)
    float targetW_ = 0, targetH_ = 0; // pixels of what is drawn on
    float screenPixels_ = 1;          // of the screen being drawn

    std::unordered_map<std::string, Picture> pictures_; // by picture name
    size_t pictureTextures_ = 0;
    // Texts by a hash of what they show and how; entries of the same hash are told apart by key.
    TextMap texts_;
    // What dropped texts leave behind, kept for the next texts (a changing clock then allocates
    // nothing): their map entries, each with an empty bucket, and their keys' storage.
    std::vector<TextMap::node_type> spareBuckets_;
    std::vector<std::string> spareKeys_;
    std::vector<SDL_Texture*> spareTextTextures_; // see SpareTextTexture
    struct EvictionCandidate {
        uint64_t lastUsed;
        bool thisScreen; // a picture's texture drawn since the screen began: goes after the others
        bool text;
        const std::string* picture;
        uint64_t hash;
        int w;
    };
    std::vector<EvictionCandidate> candidates_; // kept between evictions
    size_t textCount_ = 0;
    std::string textKey_; // reused to build a text's key without allocating
    size_t cacheBytes_ = 0;
    std::unordered_map<uint64_t, TTF_Font*> fonts_;    // by (bold, px, outline)
    std::unordered_map<uint64_t, GlyphSet> glyphSets_; // likewise
    std::vector<uint32_t> composed_;                   // a text laid out from glyphs, reused
    std::string fontData_[2];                          // regular, bold
    std::unordered_set<std::string> reported_;         // problems already logged

    std::vector<Item> world_, ui_; // this frame's, kept to reuse their memory

    DrawList drawn_, shown_;                     // this frame's drawing, and the last frame's
    std::unique_ptr<ScaledCopies> scaledCopies_; // on the software renderer
    // Where this frame (its overlays included) differs from the last, when not drawn whole; kept to
    // reuse its memory.
    std::vector<SDL_Rect> areas_;
    Clip clip_; // of what is being recorded
    // The batch being collected: consecutive triangles with the same texture.
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// Before the video starts: picks the renderer that suits the system (the software renderer
// drawing straight into the window where there is no graphics device to accelerate with).
void PreferRendererOfThisSystem();

} // namespace sdl
