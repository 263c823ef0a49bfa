// The window, the off-screen screenshot and the per-user data folder.
#include "platform/SimulatedAds.h"
#include "platform/Texts.h"
#include "platform/View.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/SdlPads.h"
#include "platform/sdl/SdlPlatform.h"

#include <SDL_image.h>

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

namespace sdl {

// Whether the system has a graphics device to render with (a render node on Linux); elsewhere
// the accelerated renderer is assumed.
static bool HasGraphicsDevice() {
#ifdef __linux__
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

void PreferRendererOfThisSystem() {
    if (HasGraphicsDevice()) return;
    // Without a graphics device OpenGL would rasterise on the processor too, at the cost of a
    // shader compiler in memory (tens of MB) and a copy per frame; the software renderer draws
    // straight into the window. (The environment's SDL settings still win.)
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

namespace {
std::string WithoutTrailingSlash(std::string dir) {
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    return dir;
}
} // namespace

std::string ExecutableDir() {
    char* path = SDL_GetBasePath();
    if (!path) return {};
    std::string dir = path;
    SDL_free(path);
    return WithoutTrailingSlash(dir);
}

std::string UserDataDir() {
    char* path = SDL_GetPrefPath("ShortOrder", "ShortOrder");
    if (!path) return {};
    std::string dir = path;
    SDL_free(path);
    return WithoutTrailingSlash(dir);
}

namespace {

// The engine's notice (a problem the player should know of): a short line of text at the top of
// the screen, on a dark band, kept as a small UI scene of its own and drawn over the game.
struct NoticeOverlay {
    Scene scene;
    GameObject* canvas = nullptr;
    GameObject* band = nullptr;
    GameObject* line = nullptr;

    NoticeOverlay() {
        canvas = scene.CreateObject("Canvas");
        canvas->isUI = true;
        band = scene.CreateObject("Band", canvas);
        band->isUI = true;
        band->anchor = {0.5f, 1};
        band->rectSize = {1920, 110};
        band->stretchWidth = true;
        band->localPosition = {0, -55, 0};
        band->sprite = std::make_unique<Sprite>();
        band->sprite->shape = SpriteShape::Rect;
        band->sprite->color = {0.23f, 0.16f, 0.13f, 0.92f};
        line = scene.CreateObject("Text", band);
        line->isUI = true;
        line->rectSize = {1880, 104};
        line->stretchWidth = true;
        line->text = std::make_unique<UIText>();
        line->text->fontSize = 40;
        line->text->color = {1, 0.96f, 0.88f, 1};
    }

    // Over what the painter has drawn of the engine's scene, while the engine shows a notice.
    void DrawOver(Painter& painter, const Engine& engine, float w, float h) {
        const std::string* text = engine.notice();
        if (!text) return;
        line->text->text = *text;
        LayOutCanvas(canvas, w, h);
        painter.DrawOverlay(scene, w, h);
    }
};

// The off-screen target of screenshots, kept while the size and the content stay the same so
// that a run taking many screenshots rasterises its pictures once.
class Offscreen {
public:
    ~Offscreen() { Close(); }

    bool Prepare(int w, int h, const std::string& contentDir, std::string& error) {
        if (renderer_ && w == w_ && h == h_ && contentDir == contentDir_) return true;
        Close();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!renderer_) {
            error = std::string("no software renderer: ") + SDL_GetError();
            Close();
            return false;
        }
        w_ = w, h_ = h, contentDir_ = contentDir;
        painter_ = std::make_unique<Painter>(renderer_, contentDir);
        return true;
    }

    bool Save(Engine& engine, const std::string& pngPath, std::string& error) {
        Draw(engine);
        // Screenshots are opaque: saved without an alpha channel.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGB24, 0);
        bool saved = rgb && IMG_SavePNG(rgb, pngPath.c_str()) == 0;
        if (rgb) SDL_FreeSurface(rgb);
        if (saved) return true;
        error = "cannot save " + pngPath + ": " + IMG_GetError();
        return false;
    }

    void Draw(Engine& engine) {
        painter_->DrawScene(engine, static_cast<float>(w_), static_cast<float>(h_));
        notice_.DrawOver(*painter_, engine, static_cast<float>(w_), static_cast<float>(h_));
        SDL_RenderFlush(renderer_);
    }
    const Painter& painter() const { return *painter_; }
    Painter& painter() { return *painter_; }

private:
    void Close() {
        painter_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        renderer_ = nullptr;
        surface_ = nullptr;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    NoticeOverlay notice_;
    int w_ = 0, h_ = 0;
    std::string contentDir_;
};

class SoftwareCanvas final : public OffscreenCanvas {
public:
    Offscreen offscreen;
    void Draw(Engine& engine) override {
        engine.LayOutIfChanged();
        offscreen.Draw(engine);
    }
    size_t cachedBytes() const override { return offscreen.painter().cachedBytes(); }
    uint64_t rasterisations() const override { return offscreen.painter().rasterisations(); }
    void DrawWholeNextFrame() override { offscreen.painter().Invalidate(); }
    void OnRasterise(std::function<void(const std::string&, int, int)> call) override {
        offscreen.painter().OnRasterise(std::move(call));
    }
};

} // namespace

OffscreenCanvas::~OffscreenCanvas() = default;

std::unique_ptr<OffscreenCanvas> OffscreenCanvas::Create(int w, int h, const std::string& contentDir,
                                                         std::string& error) {
    auto canvas = std::make_unique<SoftwareCanvas>();
    if (w <= 0 || h <= 0 || !canvas->offscreen.Prepare(w, h, contentDir, error)) return nullptr;
    return canvas;
}

bool SaveScreenshot(Engine& engine, const std::string& contentDir, const std::string& pngPath,
                    std::string& error) {
    static Offscreen offscreen;
    int w = static_cast<int>(std::lround(engine.screenWidth)),
        h = static_cast<int>(std::lround(engine.screenHeight));
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        error = "bad screen size " + std::to_string(w) + "x" + std::to_string(h);
        return false;
    }
    if (!offscreen.Prepare(w, h, contentDir, error)) return false;
    engine.ApplyScreen(); // the layout of this screen size, as a frame step would make it
    return offscreen.Save(engine, pngPath, error);
}

Window::~Window() = default;

namespace {

// The full-screen "video" of the simulated advertising service: a dark screen, the video frame,
// a countdown and a close button, kept as a small UI scene of its own.
struct AdOverlay {
    Scene scene;
    GameObject* canvas = nullptr;
    GameObject* countdown = nullptr;
    GameObject* close = nullptr;

    AdOverlay() {
        canvas = scene.CreateObject("Canvas");
        canvas->isUI = true;
        auto add = [&](const char* name, Vec3 pos, Vec2 size, GameObject* parent) {
            GameObject* o = scene.CreateObject(name, parent);
            o->isUI = true;
            o->localPosition = pos;
            o->rectSize = size;
            return o;
        };
        GameObject* dim = add("Dim", {0, 0, 0}, {6000, 3000}, canvas);
        dim->stretchWidth = dim->stretchHeight = true; // the whole screen, whatever its shape
        dim->sprite = std::make_unique<Sprite>();
        dim->sprite->shape = SpriteShape::Rect;
        dim->sprite->color = {0, 0, 0, 0.94f};
        GameObject* frame = add("Frame", {0, 40, 0}, {1280, 720}, canvas);
        frame->sprite = std::make_unique<Sprite>();
        frame->sprite->picture = "ui/video_frame";
        countdown = add("Countdown", {0, -420, 0}, {1900, 90}, canvas);
        countdown->text = std::make_unique<UIText>();
        countdown->text->fontSize = 54;
        countdown->text->bold = true;
        countdown->text->color = {1, 1, 1, 1};
        countdown->text->outline = {0.23f, 0.16f, 0.13f, 1};
        close = add("Close", {0, 0, 0}, {120, 120}, canvas);
        close->anchor = {1, 1};
        close->localPosition = {-90, -90, 0};
        close->sprite = std::make_unique<Sprite>();
        close->sprite->picture = "ui/button_round";
        GameObject* icon = add("Icon", {0, 4, 0}, {72, 72}, close);
        icon->sprite = std::make_unique<Sprite>();
        icon->sprite->picture = "ui/icon_close";
    }

    void Layout(const SimulatedAds& ads, float w, float h) {
        LayOutCanvas(canvas, w, h);
        int left = static_cast<int>(std::ceil(ads.SecondsLeft()));
        countdown->text->text =
            ads.RewardEarned() || left <= 0
                ? texts::Tr("Reward earned! Close the video to collect it.")
                : texts::Tr("Your reward in {seconds} s  -  closing now earns nothing", {{"seconds", left}});
    }

    bool HitsClose(float x, float y) const { return RectangleContainsScreenPoint(close, x, y); }
};

// Blocks of at least this many bytes get a mapping of their own (see Window::Open).
[[maybe_unused]] constexpr int kOwnMappingBytes = 256 * 1024;

// The browser calls each frame at the display's refresh: a frame that presents nothing needs no
// holding back there.
#ifdef __EMSCRIPTEN__
constexpr bool kBrowserPacesFrames = true;
#else
constexpr bool kBrowserPacesFrames = false;
#endif

// How long a window frame may spend rasterising pictures.
constexpr double kRasterBudgetSeconds = 0.006;

class SdlWindow final : public Window {
public:
    ~SdlWindow() override {
        painter_.reset(); // its textures go before the renderer
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Create(const std::string& contentDir, int width, int height, const std::string& title,
                std::string& error) {
        // Touches come as finger events only, so a tap is not seen twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        PreferRendererOfThisSystem();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot start video: ") + SDL_GetError();
            return false;
        }
        videoStarted_ = true;
        pads_.Start();
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width > 0 ? width : 1280, height > 0 ? height : 720,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
        if (!window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            error = std::string("cannot create a renderer: ") + SDL_GetError();
            return false;
        }
        SDL_RendererInfo info{};
        paced_ = SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_PRESENTVSYNC) ||
                 (info.flags & SDL_RENDERER_SOFTWARE);
        SDL_DisplayMode mode{};
        if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
            mode.refresh_rate > 0)
            frameSeconds_ = 1.0 / mode.refresh_rate;
        painter_ = std::make_unique<Painter>(renderer_, contentDir);
        // A frame shows at once; pictures it has no texture for yet are rasterised over the next frames.
        painter_->SetRasterBudget(kRasterBudgetSeconds);
        return true;
    }

    void PumpEvents(Engine& engine, const WindowEvents& events) override {
        auto call = [](const std::function<void()>& fn) {
            if (fn) fn();
        };
        // While a rewarded video plays it takes every press; only its close button acts.
        if (auto* ads = dynamic_cast<SimulatedAds*>(engine.ads); ads && ads->Showing()) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT ||
                    (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
                    call(events.onClose);
                else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
                    ScreenTap at = FromWindow(e.button.x, e.button.y);
                    if (adOverlay_.HitsClose(at.x, engine.screenHeight - at.y)) ads->PressClose();
                } else if (ClosesVideo(e)) {
                    // Keys and pads press the close button too: it is all there is to press.
                    ads->PressClose();
                } else if (e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED) {
                    pads_.Handle(e, engine);
                }
            }
            UpdateSize(engine);
            return;
        }
        UpdateSize(engine);
        if (!engine.rumble)
            engine.rumble = [this](float strength, float seconds) { pads_.Rumble(strength, seconds); };
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (pads_.Handle(e, engine)) continue;
            switch (e.type) {
            case SDL_QUIT:
                call(events.onClose);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                call(events.onFocusLost);
                break;
            case SDL_WINDOWEVENT:
                // The window's surface may have been made anew (a new size, shown again): the
                // next frame is drawn whole rather than only where it changed.
                if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST &&
                    e.window.event != SDL_WINDOWEVENT_FOCUS_GAINED &&
                    e.window.event != SDL_WINDOWEVENT_ENTER && e.window.event != SDL_WINDOWEVENT_LEAVE)
                    if (painter_) painter_->Invalidate();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    call(events.onFocusLost);
                else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    call(events.onClose);
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    UpdateSize(engine);
                else if (e.window.event == SDL_WINDOWEVENT_MOVED)
                    KeepCorner(e.window.data1, e.window.data2);
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) {
                    // A held key repeats: the game lets only moves of the focus repeat.
                    if (const char* name = SDL_GetKeyName(e.key.keysym.sym); name && *name)
                        engine.PressButton({PressDevice::Keyboard, name, true});
                    break;
                }
                if (e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                    call(events.onBack);
                else if (IsFullScreenKey(e.key.keysym))
                    SetFullScreen(!FullScreen());
                else if (const char* name = SDL_GetKeyName(e.key.keysym.sym); name && *name)
                    // Every other key goes to the game by name (Escape is its back key by default).
                    engine.PressButton({PressDevice::Keyboard, name});
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    engine.PointerDown(FromWindow(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    engine.PointerUp(FromWindow(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                    engine.PointerMove(FromWindow(e.motion.x, e.motion.y));
                else if (e.motion.which != SDL_TOUCH_MOUSEID)
                    engine.PointerHover();
                break;
            // One finger at a time drives the pointer; other fingers are ignored.
            case SDL_FINGERDOWN:
                if (!fingerDown_) {
                    fingerDown_ = true;
                    finger_ = e.tfinger.fingerId;
                    engine.PointerDown(FromFinger(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERMOTION:
                if (fingerDown_ && e.tfinger.fingerId == finger_)
                    engine.PointerMove(FromFinger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (fingerDown_ && e.tfinger.fingerId == finger_) {
                    fingerDown_ = false;
                    engine.PointerUp(FromFinger(e.tfinger.x, e.tfinger.y));
                }
                break;
            default:
                break;
            }
        }
    }

    void Draw(Engine& engine) override {
        auto start = std::chrono::steady_clock::now();
        painter_->DrawScene(engine, engine.screenWidth, engine.screenHeight);
        if (auto* ads = dynamic_cast<SimulatedAds*>(engine.ads); ads && ads->Showing()) {
            adOverlay_.Layout(*ads, engine.screenWidth, engine.screenHeight);
            painter_->DrawOverlay(adOverlay_.scene, engine.screenWidth, engine.screenHeight);
        }
        if (!pendingNotice_.empty()) engine.ShowNotice(std::move(pendingNotice_), pendingNoticeSeconds_);
        pendingNotice_.clear();
        notice_.DrawOver(*painter_, engine, engine.screenWidth, engine.screenHeight);
        auto painted = std::chrono::steady_clock::now();
        const bool shown = Present();
        auto presented = std::chrono::steady_clock::now();
        paintSeconds_ = std::chrono::duration<double>(painted - start).count();
        presentSeconds_ = std::chrono::duration<double>(presented - painted).count();
        if (shown && !paced_) {
            lastPresent_ = presented; // the present waited for the display
        } else if (paced_ || !kBrowserPacesFrames) {
            // A renderer that does not wait for the display, or a frame that sent it nothing, is
            // held to the refresh rate, so that the game does not spin the processor drawing
            // frames nobody sees.
            auto due = lastPresent_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(frameSeconds_));
            if (presented < due) std::this_thread::sleep_until(due);
            lastPresent_ = std::max(due, presented);
        }
    }

    void SetComing(std::vector<const GameObject*> roots, double secondsPerFrame) override {
        if (roots == coming_) return;
        coming_ = roots;
        if (painter_) painter_->SetComing(std::move(roots), secondsPerFrame);
    }

    void ShowNotice(const std::string& text, float seconds) override {
        pendingNotice_ = text; // the engine shows it from the next frame drawn
        pendingNoticeSeconds_ = seconds;
    }
    double lastPaintSeconds() const override { return paintSeconds_; }
    double lastPresentSeconds() const override { return presentSeconds_; }
    bool lastFrameComplete() const override { return painter_->LastFrameComplete(); }

    void OpenURL(const std::string& address) override {
        if (SDL_OpenURL(address.c_str()) != 0) Log::Error("cannot open " + address + ": " + SDL_GetError());
    }

    bool FullScreen() const override {
        return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }

    void SetFullScreen(bool on) override {
        if (on == FullScreen()) return;
        if (on) windowed_ = LiveRect(); // to come back to
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            Log::Error(std::string("cannot switch full screen: ") + SDL_GetError());
    }

    void Show(const WindowPlace* remembered) override {
        SDL_SetWindowMinimumSize(window_, kMinWidth, kMinHeight);
        if (remembered) {
            std::vector<DesktopRect> displays;
            for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
                SDL_Rect r;
                if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
                    displays.push_back({r.x, r.y, r.w, r.h});
            }
            WindowPlace place = FitWindowPlace(*remembered, displays, kMinWidth, kMinHeight);
            SDL_SetWindowSize(window_, place.rect.w, place.rect.h);
            SDL_SetWindowPosition(window_, place.rect.x, place.rect.y);
            windowed_ = place.rect;
            SDL_ShowWindow(window_);
            if (place.fullScreen)
                SetFullScreen(true);
            else
                corner_.Begin(place.rect.x, place.rect.y, Seconds());
        } else {
            SDL_ShowWindow(window_);
        }
    }

    WindowPlace Place() const override {
        bool full = FullScreen();
        return {full ? windowed_ : LiveRect(), full};
    }

private:
    static constexpr int kMinWidth = 480, kMinHeight = 270;

    // Shows what was drawn; false when nothing changed, so nothing was sent and the display keeps
    // the frame it shows. The software renderer draws into the window's own surface, which keeps
    // its pixels: only the areas the painter changed are sent to the display. Other renderers
    // present the whole frame when anything changed.
    bool Present() {
        const std::vector<SDL_Rect>& areas = painter_->ChangedAreas();
        if (!painter_->ChangedWhole() && areas.empty()) return false;
        if (!painter_->KeepsPixels()) {
            SDL_RenderPresent(renderer_);
            return true;
        }
        SDL_RenderFlush(renderer_);
        // As SDL's own present: nothing is shown while the window is hidden or minimised (it is
        // drawn whole when it shows again: see the window events).
        if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) return true;
        if (painter_->ChangedWhole())
            SDL_UpdateWindowSurface(window_);
        else
            SDL_UpdateWindowSurfaceRects(window_, areas.data(), static_cast<int>(areas.size()));
        return true;
    }

    static double Seconds() { return static_cast<double>(SDL_GetTicks64()) / 1000; }

    // A restored window whose client area did not land where it was asked is moved again.
    void KeepCorner(int x, int y) {
        int askX = 0, askY = 0;
        if (!FullScreen() && corner_.Moved(x, y, Seconds(), askX, askY))
            SDL_SetWindowPosition(window_, askX, askY);
    }

    DesktopRect LiveRect() const {
        DesktopRect r;
        SDL_GetWindowPosition(window_, &r.x, &r.y);
        SDL_GetWindowSize(window_, &r.w, &r.h);
        return r;
    }

    // The keys and pad buttons that close a rewarded video: back and activate, whatever they are
    // bound to in the game (the video is drawn over it and takes every press).
    static bool ClosesVideo(const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            const SDL_Keycode k = e.key.keysym.sym;
            return k == SDLK_ESCAPE || k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE ||
                   k == SDLK_BACKSPACE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK;
        }
        if (e.type == SDL_CONTROLLERBUTTONDOWN) {
            const auto b = static_cast<SDL_GameControllerButton>(e.cbutton.button);
            return b == SDL_CONTROLLER_BUTTON_A || b == SDL_CONTROLLER_BUTTON_B ||
                   b == SDL_CONTROLLER_BUTTON_BACK || b == SDL_CONTROLLER_BUTTON_START;
        }
        return false;
    }

    static bool IsFullScreenKey(const SDL_Keysym& key) {
        bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
        return key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT) && !(key.mod & (KMOD_CTRL | KMOD_GUI)));
    }

    // The drawable size in pixels (larger than the window's size on high-DPI screens).
    void UpdateSize(Engine& engine) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
        engine.screenWidth = static_cast<float>(w);
        engine.screenHeight = static_cast<float>(h);
    }

    ScreenTap FromWindow(int x, int y) const {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_, &pw, &ph);
        float sx = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1;
        float sy = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1;
        return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
    }

    ScreenTap FromFinger(float x, float y) const {
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(renderer_, &pw, &ph);
        return {x * static_cast<float>(pw), y * static_cast<float>(ph)};
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    AdOverlay adOverlay_;
    NoticeOverlay notice_;
    std::vector<const GameObject*> coming_;
    std::string pendingNotice_;
    float pendingNoticeSeconds_ = 0;
    std::unique_ptr<Painter> painter_;
    bool videoStarted_ = false;
    SdlPads pads_; // after the video: its subsystem is let go after the window
    double paintSeconds_ = 0, presentSeconds_ = 0;
    bool paced_ = false;             // the renderer does not wait for the display's refresh
    double frameSeconds_ = 1.0 / 60; // the display's refresh period
    std::chrono::steady_clock::time_point lastPresent_{};
    bool fingerDown_ = false;
    DesktopRect windowed_;
    WindowCornerKeeper corner_;
    SDL_FingerID finger_ = 0;
};

} // namespace

std::unique_ptr<Window> Window::Open(const std::string& contentDir, int width, int height,
                                     const std::string& title, std::string& error) {
#ifdef __GLIBC__
    // Pictures' pixels come and go in large blocks. By default the C library raises its threshold
    // for giving such blocks their own mapping each time one is freed, after which they come from
    // the heap, which fragments and keeps what was freed: with a fixed threshold every large block
    // goes back to the system when freed (a third off the game's peak memory).
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
    auto window = std::make_unique<SdlWindow>();
    if (!window->Create(contentDir, width, height, title, error)) return nullptr;
    return window;
}

} // namespace sdl
