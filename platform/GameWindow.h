// What the main loop needs of a window: its events handed to the engine, the frame drawn and
// presented, what drawing took, and the screens to make ready. The window binding provides it; the loop
// (app/WindowLoop) depends on this interface only.
#pragma once

#include <functional>
#include <vector>

class Engine;
class GameObject;

// What the window's own controls ask of the game.
struct WindowEvents {
    std::function<void()> onBack, onFocusLost, onClose;
};

class GameWindow {
public:
    virtual ~GameWindow() = default;
    // Handles the pending events: mouse buttons and motion and touch fingers become pointer
    // presses, moves and releases (pixels from the top-left, in drawable pixels on high-DPI
    // screens); a size change sets engine.screenWidth/Height; Escape or the back key calls
    // onBack, losing focus onFocusLost, closing the window onClose; F11 and Alt+Enter switch
    // full screen.
    virtual void PumpEvents(Engine& engine, const WindowEvents& events) = 0;
    // Draws the scene and presents the frame.
    virtual void Draw(Engine& engine) = 0;
    // What the last Draw took, in seconds: drawing the scene, and presenting it.
    virtual double lastPaintSeconds() const = 0;
    virtual double lastPresentSeconds() const = 0;
    // Whether the last frame drawn showed every picture complete (none drawn from another size or
    // a quick small rendering while it waits to be rasterised).
    virtual bool lastFrameComplete() const = 0;
    // The screens about to open (a loading screen's next one): their pictures are rasterised at
    // full size while they are coming, for at most `secondsPerFrame` a frame, so that they show
    // sharp at once (see Painter::SetComing). An empty list ends it.
    virtual void SetComing(std::vector<const GameObject*> roots, double secondsPerFrame) = 0;
};
