// The engine: one scene, the clock, scheduling, tweens, input, the store, audio and the other
// services, and the frame step that runs them in a fixed order:
//   1. taps received since the last frame, oldest first;
//   2. start steps of components that have not started;
//   3. frame ticks of the active components, in scene order;
//   4. timed routines whose wait is over;
//   5. delayed calls that have come due, in the order they fall due;
//   6. tweens and animators advance; tween completions fire;
//   7. objects marked for destruction are destroyed (and a requested reload happens);
//   8. (the binding draws the frame).
#pragma once

#include "platform/Audio.h"
#include "platform/ButtonPress.h"
#include "platform/Events.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Scheduler.h"
#include "platform/Store.h"
#include "platform/Tween.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AdsService;
class DisplayService;
class Calendar;

struct ScreenTap {
    float x, y; // pixels from the top-left corner of the screen
};

class Engine {
public:
    // Builds the scene content into the scene; returns false with a message on bad content.
    using SceneBuilder = std::function<bool(Scene& scene, std::string& error)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run (one at a time).
    static Engine* Current();

    // Builds the first scene. False with a message when the content is bad.
    bool LoadFirstScene(SceneBuilder builder, std::string& error);
    // Runs one frame of dt seconds (steps 1 to 7).
    void Step(float dt);

    Scene& scene() { return *scene_; }

    // Clock.
    double time = 0;     // seconds since the game started
    float deltaTime = 0; // seconds of the current frame
    uint64_t frameCount = 0;

    Scheduler scheduler;
    TweenManager tweens;
    Random random;
    EventLog events;
    std::unique_ptr<Store> store = std::make_unique<Store>();
    AudioDevice* audio = nullptr;       // may be none
    AdsService* ads = nullptr;          // may be none
    DisplayService* display = nullptr;  // the window's mode; may be none
    const Calendar* calendar = nullptr; // the player's calendar; none: the system's

    // The screen in pixels; sets the camera's aspect ratio and the canvas.
    float screenWidth = 1280, screenHeight = 720;
    static constexpr float kReferenceHeight = 1080; // UI units of the canvas height
    static constexpr float kReferenceWidth = 1920;  // UI units the canvas is at least wide

    // Input. A tap belongs to what was pressed: the hit test runs at the press, and a release on
    // the same object completes the tap, which reaches that object first thing in the next frame
    // (if it is still active then), whatever has appeared over it meanwhile.
    // A tap pressed and released at once at a screen point, delivered in the next frame.
    void QueueTap(ScreenTap tap);
    // Delivers a tap at once through the hit test; true when something took it.
    bool DeliverTap(ScreenTap tap);
    // The pointer (a mouse button or one finger) in screen pixels from the top-left: press,
    // move (drags a slider), release.
    void PointerDown(ScreenTap at);
    void PointerMove(ScreenTap at);
    void PointerUp(ScreenTap at);
    // The pointer moved without pressing (a mouse hovering): pointer use, as a press is.
    void PointerHover() { ++pointerUses_; }
    // How many times the pointer was pressed or moved: what reads it sees the pointer taken up.
    uint64_t pointerUses() const { return pointerUses_; }

    // A key or pad press, handed at once to onButtonPress (the game's navigation), between frames
    // as taps are. The game's answer may tap through the hit test (DeliverTap).
    void PressButton(const ButtonPress& press);
    std::function<void(const ButtonPress&)> onButtonPress;
    // Moves a slider by a fraction of its range (a key or pad step), as a drag would.
    void NudgeSlider(GameObject* slider, float fraction);
    // Shakes the player's gamepad (strength 0..1 for seconds); set by a binding with pads.
    std::function<void(float strength, float seconds)> rumble;

    // Application control.
    void RequestReload() { reloadRequested_ = true; }
    void KeepAcrossLoads(GameObject* obj) { scene_->Keep(obj); }
    void RequestQuit();
    bool quitRequested() const { return quitRequested_; }
    std::function<void(const std::string&)> openUrl; // the binding opens the address
    void OpenURL(const std::string& address);

    // A line for the player over the game at the top of the screen, shown for `seconds` of the
    // game's clock; the binding draws it over the scene. The store's notices (a damaged or
    // unreadable file, a failed save) come here at the end of each frame step.
    void ShowNotice(std::string text, float seconds);
    // The line while it is shown, else null.
    const std::string* notice() const { return time < noticeUntil_ ? &notice_ : nullptr; }
    static constexpr float kNoticeSeconds = 10;

    // Lays out the canvas and the camera for the current screen size.
    void ApplyScreen();
    // The same, but the canvas only when the screen's size or the scene's layout changed since the
    // last layout (each frame step begins with it).
    void LayOutIfChanged();
    GameObject* canvas() const;
    GameObject* mainCamera() const;

private:
    void Reload();
    void AdvanceAnimators(float dt);
    std::unique_ptr<Scene> scene_;
    SceneBuilder builder_;
    bool DeliverTo(GameObject* hit, ScreenTap at);
    void SetSliderValue(GameObject* slider, float value);
    GameObject* Hit(ScreenTap at) const;
    struct PendingTap {
        ObjectHandle target;
        ScreenTap at;
    };
    std::vector<PendingTap> taps_;
    std::vector<PendingTap> delivering_; // the taps being delivered this frame
    ObjectHandle pressed_;               // what the pointer went down on (not a slider)
    uint64_t pointerUses_ = 0;
    bool reloadRequested_ = false;
    bool quitRequested_ = false;
    ObjectHandle dragging_;
    mutable ObjectHandle camera_;
    mutable uint64_t cameraGeneration_ = 0;
    mutable uint64_t cameraTreeVersion_ = 0;
    // What the canvas was last laid out for.
    struct LayoutStamp {
        float width = -1, height = -1;
        uint64_t generation = 0, layoutVersion = 0;
        bool operator==(const LayoutStamp& o) const {
            return width == o.width && height == o.height && generation == o.generation &&
                   layoutVersion == o.layoutVersion;
        }
    };
    LayoutStamp laidOut_;
    std::string notice_;
    double noticeUntil_ = 0;
};

// Fits a canvas root to a screen of screenW x screenH pixels: its centre on the screen's, scaled
// so that a kReferenceWidth x kReferenceHeight area fits, and full-width and full-height elements
// stretched to its size.
void LayOutCanvas(GameObject* canvas, float screenW, float screenH);

// The clock of the running engine.
namespace Time {
float deltaTime();
double time();
} // namespace Time

// The running engine's services, for game code.
Random& Rng();
Store& Prefs();
void StartRoutine(Component* owner, Routine routine);
void InvokeLater(Component* owner, std::function<void()> fn, float seconds);
