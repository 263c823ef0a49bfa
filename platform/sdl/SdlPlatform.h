// The SDL2 binding of the engine: a window that shows the scene and feeds it pointer input, an
// off-screen screenshot, sound on the mixer and the per-user data folder. This header stays free
// of SDL headers so the app and the tests can include it.
#pragma once

#include "platform/Audio.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/GameWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace sdl {

// The folder of the running executable, without a trailing slash; "" when the system cannot
// tell. Needs no window or display.
std::string ExecutableDir();

// The per-user folder for saves and settings, created when missing, without a trailing slash;
// "" when the system has none.
std::string UserDataDir();
// The player's language among the game's (texts::Languages()): the first of the system's
// preferred languages (the desktop's locale settings, the browser's navigator.languages) that the
// game is written in; English when none is.
int PreferredLanguage();

// Draws the engine's current scene as the window would, with a software renderer at
// engine.screenWidth x engine.screenHeight, and saves it as a PNG. Needs no window or display.
bool SaveScreenshot(Engine& engine, const std::string& contentDir, const std::string& pngPath,
                    std::string& error);

// Draws the engine's scene off-screen with the software renderer at w x h pixels, as a screenshot
// does, keeping its texture cache from frame to frame (for measurements of the drawing).
class OffscreenCanvas {
public:
    static std::unique_ptr<OffscreenCanvas> Create(int w, int h, const std::string& contentDir,
                                                   std::string& error);
    virtual ~OffscreenCanvas();
    virtual void Draw(Engine& engine) = 0;
    // Bytes of the textures the cache holds, and pictures and texts rasterised so far.
    virtual size_t cachedBytes() const = 0;
    virtual uint64_t rasterisations() const = 0;
    // The next frame is drawn whole, not only where it differs from the one before (for
    // measuring what a whole frame costs).
    virtual void DrawWholeNextFrame() = 0;
    // Called with each picture's name and size as it is rasterised.
    virtual void OnRasterise(std::function<void(const std::string& picture, int w, int h)> call) = 0;
};

// Opens an empty window of w x h with the renderer the game would pick and presents cleared frames
// for `seconds` (what any window costs here, for measurements); false with a message on failure.
bool RunEmptyWindow(int w, int h, double seconds, std::string& error);

// Sound on the mixer, with the clips of <contentDir>/audio synthesised in the background;
// nullptr (and a message) when no audio device can be opened.
std::unique_ptr<AudioDevice> CreateAudio(const std::string& contentDir, std::string& error);

// Rasterises the SVG file at size x size pixels (its proportions kept, centred) and saves it as
// a PNG with its transparency, as the game draws its art. Needs no window or display.
bool RasteriseSvg(const std::string& svgPath, int size, const std::string& pngPath, std::string& error);

// A resizable window with a vsync renderer (or a software one when there is no other). It opens
// hidden; Show puts it on the screen. The main loop drives it through GameWindow.
class Window : public DisplayService, public GameWindow {
public:
    static std::unique_ptr<Window> Open(const std::string& contentDir, int width, int height,
                                        const std::string& title, std::string& error);
    ~Window() override;

    // Shows the window: where it was left (fitted onto the displays there are now, and full
    // screen if it was), or centred at the size it was opened with when `remembered` is null.
    virtual void Show(const WindowPlace* remembered) = 0;
    // Where the window is: its windowed rectangle (the one it had before going full screen, while
    // full screen) and whether it is full screen.
    virtual WindowPlace Place() const = 0;

    virtual void OpenURL(const std::string& address) = 0;

    // FullScreen / SetFullScreen: full screen at the desktop's resolution, or back to the window
    // at its place. F11 and Alt+Enter toggle it.

    // Shows a short line of text at the top of the window for `seconds`, above the game (taps go
    // on to the game beneath it): the engine's notice (Engine::ShowNotice), from the next frame
    // drawn. Screenshots show the engine's notice too.
    virtual void ShowNotice(const std::string& text, float seconds) = 0;
};

} // namespace sdl
