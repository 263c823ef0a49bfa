#include "app/WindowLoop.h"

#include "app/GameApp.h"
#include "app/Timings.h"
#include "platform/FrameMarks.h"
#include "platform/Invoke.h"
#include "platform/StopSignals.h"
#include "screens/UIManager.h"

namespace {
// Window buttons and keys that act like the game's own buttons.
void CallIfPresent(Engine& e, const char* target) {
    std::string error;
    Component* c = nullptr;
    const Operation* op = nullptr;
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

std::vector<const GameObject*> WindowLoop::ComingScreens() {
    // The loading screen lasts long enough to rasterise the restaurant selection that follows it.
    UIManager* ui = UIManager::Instance();
    if (!ui || ui->m_SelectedMenu != EnumMenus::Loading) return {};
    return {ui->m_ResturantSelectionMenu, ui->m_ResturantSelectionMenuSprites};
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
    window_.SetComing(ComingScreens());
    window_.Draw(app_.engine());
    if (timings_) {
        timings_->Frame(step, window_.lastPaintSeconds(), window_.lastPresentSeconds());
        timings_->MarkFrameDrawn(window_.lastFrameComplete());
    }
    frame_marks::End();
    return running_ && !app_.engine().quitRequested();
}
