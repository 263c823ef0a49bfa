/*
 * Runs the game frame by frame: a step delivers the taps queued since the last one, runs component
 * updates, scheduled work, tweens and sprite animation, and only then carries out destructions and
 * a requested reload. A pointer press is matched to an object at once, but a completed tap waits
 * for the next step, while a slider follows the pointer immediately. The first load must come
 * before any reload, because it stores the builder that the reload runs again. The free functions
 * at the end reach the engine through one shared pointer.
 */
#include "platform/Engine.h"

#include "platform/Ads.h"
#include "platform/Application.h"
#include "platform/Invoke.h"
#include "platform/View.h"

#include <algorithm>
#include <cmath>

namespace {
// The engine constructed last; cleared when that engine is destroyed.
Engine* g_current = nullptr;
}

Engine::Engine() : scene_(std::make_unique<Scene>()) {
    g_current = this;
    // Pending routines and calls of a component, and tweens on an object, are dropped when the
    // scene reports it gone, so none of them runs on a dead pointer. Reload keeps the same Scene
    // object, so the hooks are set only once.
    auto hookScene = [this](Scene& s) {
        s.onComponentGone = [this](Component* c) { scheduler.CancelOwner(c); };
        s.onObjectGone = [this](GameObject* o) { tweens.KillTarget(o); };
    };
    hookScene(*scene_);
}

Engine::~Engine() {
    // Every component's life ends (a sound still playing stops) while the services are there.
    scene_->DestroyAll();
    // Routines and calls may refer to components; drop them before the scene goes.
    scheduler.Clear();
    tweens.Clear();
    scene_.reset();
    // An engine constructed later may have taken the pointer over; its registration is left alone.
    if (g_current == this) g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

bool Engine::LoadFirstScene(SceneBuilder builder, std::string& error) {
    builder_ = std::move(builder);
    // On failure nothing has been laid out or awakened, and the caller gets the builder's message.
    if (!builder_(*scene_, error)) return false;
    ApplyScreen();
    scene_->AwakeNew();
    return true;
}

void Engine::Step(float dt) {
    deltaTime = dt;
    time += dt;
    ++frameCount;
    LayOutIfChanged();

    // The frame's taps change places with the list delivered last frame, so both keep their room.
    std::vector<PendingTap>& taps = delivering_;
    // After the swap taps_ is empty, so a tap queued by a handler during delivery waits for the
    // next step instead of growing the list being walked.
    taps.clear();
    taps.swap(taps_);
    // The target is checked again here, since it may have been destroyed or deactivated after the
    // tap was queued, even by an earlier tap in this list.
    for (const auto& t : taps)
        if (GameObject* target = t.target.get();
            target && target->activeInHierarchy() && !target->markedForDestroy())
            DeliverTo(target, t.at);
    if (ads) ads->DeliverCallbacks();

    scene_->RunStarts();
    scene_->RunUpdates();
    scheduler.ResumeRoutines(frameCount, time);
    scheduler.RunDueCalls(time);
    tweens.Advance(dt);
    AdvanceAnimators(dt);
    // Destruction and reload wait until updates, routines, calls and tweens have run, so the scene
    // is not replaced underneath any of them.
    scene_->FlushDestroyed();
    if (reloadRequested_) Reload();
    if (store)
        if (std::string line = store->TakeNotice(); !line.empty())
            ShowNotice(std::move(line), kNoticeSeconds);
}

void Engine::ShowNotice(std::string text, float seconds) {
    notice_ = std::move(text);
    noticeUntil_ = time + static_cast<double>(std::clamp(seconds, 0.0f, 600.0f));
}

void Engine::Reload() {
    // Cleared first, so that a reload requested while the new scene is being built or awakened is
    // kept for a later step.
    reloadRequested_ = false;
    if (store) store->Flush(); // what was saved before the reload is on disk before it completes
    scene_->ClearForReload();
    std::string error;
    if (!builder_ || !builder_(*scene_, error)) {
        Log::Error("scene reload failed: " + error);
        RequestQuit();
        return;
    }
    // Layout precedes waking, so components wake with the canvas already sized to the screen.
    ApplyScreen();
    scene_->AwakeNew();
    events.Record("reload");
}

// Animators of objects active in the hierarchy advance.
void Engine::AdvanceAnimators(float dt) {
    for (GameObject* o : scene_->Animated()) {
        if (!o->animator || !o->activeInHierarchy()) continue;
        o->animator->time += dt;
        // The picture name is assigned only when the frame differs, which spares a string copy on
        // most steps.
        if (const std::string* frame = o->animator->CurrentFrame())
            if (o->sprite && o->sprite->picture != *frame) o->sprite->picture = *frame;
    }
}

GameObject* Engine::canvas() const {
    for (const auto& r : scene_->roots())
        if (r->isUI && !r->parent()) return r.get();
    return nullptr;
}

GameObject* Engine::mainCamera() const {
    // Looked up once per load of the scene: the camera object lives as long as the scene. While
    // there is none, it is looked for again only when objects were made or copied.
    bool stale = cameraGeneration_ != scene_->generation();
    GameObject* camera = camera_.get();
    if (stale || (!camera && cameraTreeVersion_ != scene_->treeVersion())) {
        camera = nullptr;
        // The first object visited that has a camera wins; later ones are ignored.
        scene_->ForEach([&camera](GameObject* o) {
            if (!camera && o->camera) camera = o;
        });
        camera_ = camera;
        cameraGeneration_ = scene_->generation();
        cameraTreeVersion_ = scene_->treeVersion();
    }
    return camera;
}

namespace {
// Full-width and full-height UI elements take their parent's width or height, down the tree.
void Stretch(GameObject* o) {
    for (size_t i = 0; i < o->childCount(); ++i) {
        GameObject* c = o->child(i);
        // A child gets its size before its own children are visited, so nested stretched elements
        // take the final size, not an old one.
        if (c->stretchWidth) c->rectSize.x = o->rectSize.x;
        if (c->stretchHeight) c->rectSize.y = o->rectSize.y;
        Stretch(c);
    }
}
} // namespace

void LayOutCanvas(GameObject* canvas, float screenW, float screenH) {
    // The reference area always fits: wide screens get more width, narrower ones (4:3, portrait)
    // more height, so nothing laid out inside it leaves the screen.
    float s = std::min(screenH / Engine::kReferenceHeight, screenW / Engine::kReferenceWidth);
    // A zero-sized screen would otherwise divide by zero below; the negated test catches NaN as
    // well.
    if (!(s > 0)) s = 1;
    canvas->localPosition = {screenW / 2, screenH / 2, 0};
    canvas->localScale = {s, s, 1};
    // Dividing by the scale gives the size in reference units. A screen of the reference height
    // and twice its width has s = 1 and a canvas twice as wide; one of the reference width and
    // twice its height also has s = 1, with a canvas twice as tall.
    canvas->rectSize = {screenW / s, screenH / s};
    Stretch(canvas);
}

void Engine::ApplyScreen() {
    for (const auto& r : scene_->roots())
        if (r->isUI) LayOutCanvas(r.get(), screenWidth, screenHeight);
    // Records what this layout was made for; LayOutIfChanged lays out again once any of the four
    // values differs.
    laidOut_ = {screenWidth, screenHeight, scene_->generation(), scene_->layoutVersion()};
    if (GameObject* cam = mainCamera()) cam->camera->aspect = screenWidth / screenHeight;
}

void Engine::LayOutIfChanged() {
    LayoutStamp now{screenWidth, screenHeight, scene_->generation(), scene_->layoutVersion()};
    if (!(now == laidOut_)) return ApplyScreen();
    if (GameObject* cam = mainCamera()) cam->camera->aspect = screenWidth / screenHeight;
}

GameObject* Engine::Hit(ScreenTap at) const {
    // Taps measure y from the top and the hit test from the bottom: on a screen 720 high, y = 100
    // becomes 620.
    return HitTest(*scene_, mainCamera(), at.x, screenHeight - at.y, screenWidth, screenHeight);
}

void Engine::QueueTap(ScreenTap tap) {
    // The target is fixed now, so the tap still reaches it if it moves before the next step. A tap
    // that hits nothing is dropped.
    if (GameObject* hit = Hit(tap)) taps_.push_back({hit, tap});
}

bool Engine::DeliverTap(ScreenTap tap) { return DeliverTo(Hit(tap), tap); }

bool Engine::DeliverTo(GameObject* hit, ScreenTap tap) {
    if (!hit) return false;
    std::string error;
    if (hit->isUI) {
        if (hit->slider) {
            // PointerMove works on the dragged object, so the slider is made that just for this
            // call; a drag already under way ends here.
            dragging_ = hit;
            PointerMove(tap);
            dragging_.reset();
        } else if (hit->button && hit->button->interactable) {
            for (const auto& b : hit->button->onClick)
                if (!CallBinding(*scene_, b, error)) Log::Error("button " + hit->name + ": " + error);
        }
        // UI consumes the tap even when it has no button or the button is not interactable.
        return true;
    }
    // Walked by index with the size read each round, because OnTap may add components and so
    // invalidate iterators.
    for (size_t i = 0; i < hit->components().size(); ++i) {
        Component* c = hit->components()[i].get();
        if (!c->removed()) c->OnTap();
    }
    return true;
}

void Engine::PressButton(const ButtonPress& press) {
    if (onButtonPress) onButtonPress(press);
}

void Engine::PointerDown(ScreenTap at) {
    ++pointerUses_;
    GameObject* hit = Hit(at);
    dragging_.reset();
    if (hit && hit->isUI && hit->slider) {
        dragging_ = hit;
        // With nothing pressed, the release after a slider drag queues no tap.
        pressed_.reset();
        PointerMove(at);
        return;
    }
    pressed_ = hit;
    if (hit && hit->isUI && hit->button) hit->button->pressed = true;
}

void Engine::PointerMove(ScreenTap at) {
    GameObject* dragging = dragging_.get();
    if (!dragging || !dragging->slider) return;
    Vec3 local = dragging->WorldMatrix().Inverse().Apply({at.x, screenHeight - at.y, 0});
    LocalRect r = RectOf(dragging);
    // A slider from -50 to 50 touched at 25 gives t = 0.75, so a range of 0 to 10 yields 7.5.
    // Clamping holds the value at an end when the pointer goes past it, and a slider without width
    // yields minValue.
    float t = r.x1 > r.x0 ? Clamp01((local.x - r.x0) / (r.x1 - r.x0)) : 0;
    Slider& s = *dragging->slider;
    SetSliderValue(dragging, s.minValue + t * (s.maxValue - s.minValue));
}

void Engine::NudgeSlider(GameObject* slider, float fraction) {
    if (!slider || !slider->slider) return;
    const Slider& s = *slider->slider;
    // std::clamp needs ordered bounds, but minValue may exceed maxValue. A fraction of 0.1 on 0 to
    // 10 moves 9.5 to 10, not 10.5.
    const float lo = std::min(s.minValue, s.maxValue), hi = std::max(s.minValue, s.maxValue);
    SetSliderValue(slider, std::clamp(s.value + fraction * (s.maxValue - s.minValue), lo, hi));
}

void Engine::SetSliderValue(GameObject* slider, float v) {
    Slider& s = *slider->slider;
    // An unchanged value triggers no bindings. A new one is stored before they run, so they
    // already see it, and one failing binding does not stop the rest.
    if (v == s.value) return;
    s.value = v;
    std::string error;
    for (const auto& b : s.onValueChanged)
        if (!CallBinding(*scene_, b, error)) Log::Error("slider " + slider->name + ": " + error);
}

void Engine::PointerUp(ScreenTap at) {
    dragging_.reset();
    GameObject* pressed = pressed_.get();
    pressed_.reset();
    if (!pressed) return;
    if (pressed->button) pressed->button->pressed = false;
    // A release on what was pressed completes the tap on it; anywhere else it is no tap.
    if (Hit(at) == pressed) taps_.push_back({pressed, at});
}

void Engine::RequestQuit() {
    quitRequested_ = true;
    events.Record("quit");
}

void Engine::OpenURL(const std::string& address) {
    // Recorded even when no openUrl handler is set.
    events.Record("url " + address);
    if (openUrl) openUrl(address);
}

namespace Time {
// Without an engine the time functions return 0; the functions below dereference the pointer and
// need a live engine, and Prefs also needs its store set.
float deltaTime() { return g_current ? g_current->deltaTime : 0; }
double time() { return g_current ? g_current->time : 0; }
} // namespace Time

Random& Rng() { return g_current->random; }
Store& Prefs() { return *g_current->store; }
void StartRoutine(Component* owner, Routine routine) {
    g_current->scheduler.Start(owner, std::move(routine));
}
void InvokeLater(Component* owner, std::function<void()> fn, float seconds) {
    g_current->scheduler.Invoke(owner, std::move(fn), seconds);
}

namespace Application {
// Only sets a request, so the calling component survives until the end of the step.
void ReloadScene() { g_current->RequestReload(); }
void KeepAcrossLoads(GameObject* obj) { g_current->KeepAcrossLoads(obj); }
void Quit() { g_current->RequestQuit(); }
void OpenURL(const std::string& address) { g_current->OpenURL(address); }
} // namespace Application
