#include "app/WindowLoop.h"

#include "app/ComingScreens.h"
#include "app/GameApp.h"
#include "app/Timings.h"
#include "platform/FrameMarks.h"
#include "platform/Invoke.h"
#include "platform/StopSignals.h"
#include "screens/UIManager.h"

namespace {
constexpr std::chrono::milliseconds kSoundsSecondsPerLoadingFrame{30};
// Window buttons and keys that act like the game's own buttons.
void CallIfPresent(Engine& e, const char* target) {
    std::string error;
    Component* c = nullptr;
    const Operation* op = nullptr;
    // The target is looked up first, so a scene without it is passed over quietly.
    if (FindOperation(e.scene(), target, c, op, error)) CallOperation(e.scene(), target, "", "", error);
}
} // namespace

WindowLoop::WindowLoop(GameApp& app, GameWindow& window, Timings* timings)
    : app_(app), window_(window), timings_(timings), last_(std::chrono::steady_clock::now()) {
    app_.engine().events.echoToStderr = true;
    events_.onBack = [this] { Back(); };
    events_.onFocusLost = [this] { FocusLost(); };
    events_.onClose = [this] { running_ = false; };
}

void WindowLoop::Back() { CallIfPresent(app_.engine(), "UIManager.OnBtnBackClick"); }

void WindowLoop::PrepareSoundsWhileLoading() {
    // Where no worker synthesises the clips (the page), the loading screen does, a few
    // hundredths of a second a frame: a sound first played later would hold its frame back.
    UIManager* ui = UIManager::Instance();
    AudioDevice* audio = app_.engine().audio;
    if (!audio || !ui || ui->m_SelectedMenu != EnumMenus::Loading) return;
    const auto begun = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - begun < kSoundsSecondsPerLoadingFrame &&
           audio->PrepareWhileIdle()) {
    }
}

void WindowLoop::FocusLost() {
    UIManager* ui = UIManager::Instance();
    if (ui && ui->InPlay()) CallIfPresent(app_.engine(), "UIManager.OnBtnPause");
}

bool WindowLoop::Step() {
    // A signal asking the game to end closes it as its window's close button does.
    if (stop_signals::Received()) running_ = false;
    if (!running_ || app_.engine().quitRequested()) return false;
    frame_marks::Begin();
    window_.PumpEvents(app_.engine(), events_);
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    if (dt > 0.1f) dt = 0.1f; // a long stall (a dragged window) must not fast-forward the kitchen
    app_.engine().Step(dt);
    double step = std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count();
    app_.engine().events.Clear();
    if (afterStep) afterStep();
    PrepareSoundsWhileLoading();
    ComingScreens coming = ComingNow();
    window_.SetComing(std::move(coming.roots), coming.secondsPerFrame);
    window_.Draw(app_.engine());
    if (timings_) {
        timings_->Frame(step, window_.lastPaintSeconds(), window_.lastPresentSeconds());
        timings_->MarkFrameDrawn(window_.lastFrameComplete());
    }
    frame_marks::End();
    return running_ && !app_.engine().quitRequested();
}
