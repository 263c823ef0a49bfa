// The window's display mode as the game sees and sets it, and where a window goes on the screens
// there are. The window binding provides the service; the headless runner has one that only
// remembers the mode, as a window would.
#pragma once

#include <vector>

class DisplayService {
public:
    virtual ~DisplayService() = default;
    // Full screen at the desktop's resolution, or a window.
    virtual bool FullScreen() const = 0;
    virtual void SetFullScreen(bool on) = 0;
};

// A display service without a display: it keeps the mode it is given.
class RememberedDisplay final : public DisplayService {
public:
    bool FullScreen() const override { return fullScreen_; }
    void SetFullScreen(bool on) override { fullScreen_ = on; }

private:
    bool fullScreen_ = false;
};

// A rectangle in desktop coordinates (pixels; a display's top-left need not be 0,0).
struct DesktopRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// A window's place: its windowed rectangle and whether it is full screen.
struct WindowPlace {
    DesktopRect rect;
    bool fullScreen = false;
};

// Fits a remembered window onto the displays there are now (their usable rectangles): on the
// display that holds its centre, else centred on the first; no smaller than minW x minH, no
// larger than that display, and moved so that it lies wholly on it. Without displays, unchanged.
WindowPlace FitWindowPlace(WindowPlace wanted, const std::vector<DesktopRect>& displays, int minW, int minH);

// Keeps a restored window's client area at the corner it was left at. Window systems differ in
// which corner a requested position names: some place the frame's corner there (the client area
// then lands a border lower and to the right of it, and a window saved and restored that way
// creeps at every start), some the client area's, and some change from one to the other once the
// window is on screen. So after asking for the remembered client corner as it is shown, each move
// the shown window reports is compared with it: the first one off asks for the corner again (the
// window now on screen), later ones ask for a position moved by the difference. A few tries in
// the first seconds only, so that a move of the player's later is left alone.
class WindowCornerKeeper {
public:
    // The window was asked to put its client corner at (x, y) as it was shown, at `now` seconds.
    void Begin(int x, int y, double now);
    // The window reports that its client corner moved to (x, y) at `now`. True, with the
    // position to ask for, when it should be moved again.
    bool Moved(int x, int y, double now, int& askX, int& askY);
    bool Pending() const { return pending_; }

    static constexpr int kMaxTries = 3;
    static constexpr double kWatchSeconds = 3;

private:
    bool pending_ = false;
    int wantX_ = 0, wantY_ = 0, askX_ = 0, askY_ = 0;
    int tries_ = 0;
    double until_ = 0;
};
