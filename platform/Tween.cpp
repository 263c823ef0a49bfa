#include "platform/Tween.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

#include <cmath>
#include <unordered_map>

struct TweenData {
    uint64_t id = 0;
    GameObject* target = nullptr;
    TweenProperty prop = TweenProperty::Position;
    Vec3 given; // the value passed at creation (the end, or the from value of From())
    Vec3 start, end;
    // The property's rest value: what it held before the tweens now animating it began. A
    // from-tween ends there, so an interrupted animation leaves no mid-way value behind.
    Vec3 rest;
    Vec3 expected; // what this tween last left in the property (or found there at creation)
    bool fromApplied = false, relative = false, captured = false;
    float duration = 0, delay = 0;
    Ease ease = Ease::OutSine;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    std::function<void()> onComplete;

    // Run-time.
    float delayLeft = 0, elapsed = 0;
    int loopsDone = 0;
    bool killed = false, begun = false;
    bool advanced = false; // a top-level tween the manager has advanced at least once
    bool muted = false;    // a sequence step replaced by a newer tween: it keeps its time, writes nothing

    // A sequence plays its steps in order.
    bool isSequence = false;
    std::vector<TweenData*> steps;
    size_t current = 0;

    // Found by its id (a top-level tween; a step is driven by its sequence only).
    bool addressable = false;
};

// Tween records are kept and reused: a finished tween's record goes back to the free list and
// is reset to a fresh record, keeping only the capacity of its step list, so that starting a
// tween allocates nothing once the pool has grown to what the game keeps running at once.
// An id is a serial number and the record's slot; a handle whose record has been reused names
// an older serial and finds nothing.
struct TweenManager::Impl {
    static constexpr int kSlotBits = 24;
    static constexpr uint64_t kSlotMask = (uint64_t{1} << kSlotBits) - 1;

    std::vector<TweenData*> live;                  // top-level tweens and sequences, in start order
    std::vector<std::unique_ptr<TweenData>> slots; // every record, by slot
    std::vector<size_t> free;                      // slots of released records
    uint64_t nextSerial = 1;

    TweenData* Get(uint64_t id) {
        size_t slot = static_cast<size_t>(id & kSlotMask);
        if (slot >= slots.size()) return nullptr;
        TweenData* t = slots[slot].get();
        return t->id == id && t->addressable ? t : nullptr;
    }

    TweenData* Acquire() {
        size_t slot;
        if (!free.empty()) {
            slot = free.back();
            free.pop_back();
        } else {
            slot = slots.size();
            slots.push_back(std::make_unique<TweenData>());
            free.reserve(slots.size());
        }
        TweenData* t = slots[slot].get();
        t->id = (nextSerial++ << kSlotBits) | slot;
        return t;
    }

    // Back to the free list with its steps, reset to a fresh record.
    void Release(TweenData* t) {
        for (TweenData* step : t->steps) Release(step);
        size_t slot = static_cast<size_t>(t->id & kSlotMask);
        std::vector<TweenData*> steps = std::move(t->steps);
        steps.clear();
        *t = TweenData{};
        t->steps = std::move(steps);
        free.push_back(slot);
    }
};

namespace {
TweenManager::Impl& M() { return Engine::Current()->tweens.impl(); }

Vec3 Read(const GameObject* o, TweenProperty p) {
    switch (p) {
    case TweenProperty::Position:
        return o->position();
    case TweenProperty::PositionX:
        return {o->position().x, 0, 0};
    case TweenProperty::PositionY:
        return {o->position().y, 0, 0};
    case TweenProperty::LocalPositionY:
        return {o->localPosition.y, 0, 0};
    case TweenProperty::LocalScale:
        return o->localScale;
    case TweenProperty::LocalRotation:
        return o->localRotation;
    }
    return {};
}

void Write(GameObject* o, TweenProperty p, const Vec3& v) {
    switch (p) {
    case TweenProperty::Position:
        o->SetPosition(v);
        break;
    case TweenProperty::PositionX: {
        Vec3 w = o->position();
        o->SetPosition({v.x, w.y, w.z});
        break;
    }
    case TweenProperty::PositionY: {
        Vec3 w = o->position();
        o->SetPosition({w.x, v.x, w.z});
        break;
    }
    case TweenProperty::LocalPositionY:
        o->localPosition.y = v.x;
        break;
    case TweenProperty::LocalScale:
        o->localScale = v;
        break;
    case TweenProperty::LocalRotation:
        o->localRotation = v;
        break;
    }
}

// Writes a tween's value into its property, unless the tween has been replaced.
void Put(TweenData& t, const Vec3& v) {
    if (!t.target || t.muted) return;
    Write(t.target, t.prop, v);
    t.expected = v;
}

bool Near(const Vec3& a, const Vec3& b) {
    auto close = [](float x, float y) { return std::fabs(x - y) <= 1e-3f + 1e-5f * std::fabs(y); };
    return close(a.x, b.x) && close(a.y, b.y) && close(a.z, b.z);
}

bool Same(const TweenData& a, const GameObject* target, TweenProperty prop) {
    return !a.isSequence && !a.muted && a.target == target && a.prop == prop;
}

// A new tween of (target, prop) takes over from the tweens animating the same property of the
// same object: standalone ones are killed without completing, steps of a running sequence are
// muted (a sequence left with nothing to do is killed). The new tween inherits their rest value
// when the property still holds what they left there; a value set by code since then is the new
// rest. Sequences not yet advanced are still being built and are left alone.
Vec3 TakeOver(TweenManager::Impl& m, GameObject* target, TweenProperty prop) {
    Vec3 now = Read(target, prop);
    Vec3 rest = now;
    bool inherited = false;
    auto take = [&](TweenData& old) {
        if (!inherited && Near(old.expected, now)) rest = old.rest, inherited = true;
    };
    for (TweenData* live : m.live) {
        TweenData& t = *live;
        if (t.killed) continue;
        if (Same(t, target, prop)) {
            take(t);
            t.killed = true;
        } else if (t.isSequence && t.advanced) {
            bool anyLeft = false;
            for (auto& step : t.steps) {
                if (Same(*step, target, prop)) {
                    take(*step);
                    step->muted = true;
                }
                anyLeft = anyLeft || !step->muted;
            }
            if (!anyLeft) t.killed = true;
        }
    }
    return rest;
}

TweenHandle Create(GameObject* target, TweenProperty prop, const Vec3& value, float duration) {
    auto& m = M();
    TweenData* t = m.Acquire();
    t->addressable = true;
    t->target = target;
    t->prop = prop;
    t->given = value;
    t->end = value;
    t->duration = duration;
    if (target) {
        t->rest = TakeOver(m, target, prop);
        t->expected = Read(target, prop);
    }
    m.live.push_back(t);
    return TweenHandle(t->id);
}

void Capture(TweenData& t) {
    if (t.captured || !t.target) return;
    t.captured = true;
    if (t.fromApplied) return; // start and end were fixed by From()
    t.start = Read(t.target, t.prop);
    t.end = t.relative ? t.start + t.given : t.given;
}

void Apply(TweenData& t, float progress) {
    if (!t.target) return;
    bool backward = t.loopType == LoopType::Yoyo && t.loopsDone % 2 == 1;
    float e = Evaluate(t.ease, backward ? 1 - progress : progress);
    Put(t, t.start + (t.end - t.start) * e);
}

bool Contains(const TweenData& t, const GameObject* target) {
    if (t.target == target) return true;
    for (const TweenData* s : t.steps)
        if (Contains(*s, target)) return true;
    return false;
}

// Advances a tween by dt; returns the time left over once it has finished (or -1 while running).
float AdvanceOne(TweenData& t, float dt);

float AdvanceSequence(TweenData& t, float dt) {
    while (dt >= 0) {
        if (t.current >= t.steps.size()) {
            ++t.loopsDone;
            if (t.loops >= 0 && t.loopsDone >= t.loops) return dt;
            t.current = 0;
            for (TweenData* s : t.steps)
                s->delayLeft = s->delay, s->elapsed = 0, s->loopsDone = 0, s->begun = false;
            if (t.steps.empty()) return dt;
        }
        TweenData& step = *t.steps[t.current];
        float left = AdvanceOne(step, dt);
        if (left < 0) return -1;
        if (step.onComplete && !step.muted) step.onComplete();
        ++t.current;
        dt = left;
    }
    return -1;
}

float AdvanceOne(TweenData& t, float dt) {
    if (t.isSequence) return AdvanceSequence(t, dt);
    if (!t.begun) {
        t.begun = true;
        t.delayLeft = t.delay;
    }
    if (t.delayLeft > 0) {
        if (dt < t.delayLeft) {
            t.delayLeft -= dt;
            return -1;
        }
        dt -= t.delayLeft;
        t.delayLeft = 0;
    }
    Capture(t);
    for (;;) {
        t.elapsed += dt;
        if (t.duration > 0 && t.elapsed < t.duration) {
            Apply(t, t.elapsed / t.duration);
            return -1;
        }
        float left = t.duration > 0 ? t.elapsed - t.duration : dt;
        Apply(t, 1);
        ++t.loopsDone;
        if (t.loops >= 0 && t.loopsDone >= t.loops) return left;
        t.elapsed = 0;
        dt = left;
        if (t.duration <= 0) return -1; // an endless tween of no length waits for the next frame
    }
}

void Finish(TweenData& t) {
    if (t.isSequence) {
        for (size_t i = t.current; i < t.steps.size(); ++i) {
            TweenData& step = *t.steps[i];
            if (step.muted) continue;
            Capture(step);
            Put(step, step.end);
            if (step.onComplete) step.onComplete();
        }
    } else if (t.target) {
        Capture(t);
        Put(t, t.end);
    }
    if (t.onComplete) t.onComplete();
}
} // namespace

TweenManager::TweenManager() : impl_(std::make_unique<Impl>()) {}
TweenManager::~TweenManager() = default;

void TweenManager::Advance(float dt) {
    auto& live = impl_->live;
    size_t n = live.size();
    for (size_t i = 0; i < n; ++i) {
        TweenData* t = live[i];
        if (t->killed) continue;
        t->advanced = true;
        float left = AdvanceOne(*t, dt);
        if (left >= 0 && !t->killed) {
            t->killed = true;
            if (t->onComplete) t->onComplete();
        }
    }
    size_t kept = 0;
    for (size_t i = 0; i < live.size(); ++i) {
        if (live[i]->killed)
            impl_->Release(live[i]);
        else
            live[kept++] = live[i];
    }
    live.resize(kept);
}

void TweenManager::KillTarget(const GameObject* target) {
    for (TweenData* t : impl_->live)
        if (Contains(*t, target)) t->killed = true, t->onComplete = nullptr;
}

void TweenManager::Clear() {
    for (TweenData* t : impl_->live) impl_->Release(t);
    impl_->live.clear();
}

size_t TweenManager::activeCount() const {
    size_t n = 0;
    for (const TweenData* t : impl_->live) n += t->killed ? 0 : 1;
    return n;
}

size_t TweenManager::pooledCount() const { return impl_->slots.size(); }

bool TweenHandle::IsActive() const {
    if (!Engine::Current()) return false;
    TweenData* t = M().Get(id_);
    return t && !t->killed;
}

void TweenHandle::Kill(bool complete) {
    if (!Engine::Current()) return;
    TweenData* t = M().Get(id_);
    if (!t || t->killed) return;
    t->killed = true;
    if (complete) Finish(*t);
}

TweenHandle& TweenHandle::From() {
    if (TweenData* t = M().Get(id_)) From(t->given);
    return *this;
}

TweenHandle& TweenHandle::From(const Vec3& from) {
    if (TweenData* t = M().Get(id_); t && t->target) {
        t->start = from;
        t->end = t->rest;
        t->fromApplied = true;
        Put(*t, t->start);
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenData* t = M().Get(id_)) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenData* t = M().Get(id_)) t->delay = seconds;
    return *this;
}

TweenHandle& TweenHandle::SetRelative() {
    if (TweenData* t = M().Get(id_)) t->relative = true;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (TweenData* t = M().Get(id_)) t->loops = loops, t->loopType = type;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (TweenData* t = M().Get(id_)) t->onComplete = std::move(fn);
    return *this;
}

Sequence& Sequence::Append(TweenHandle tween) {
    auto& m = M();
    TweenData* seq = m.Get(id());
    if (!seq || !seq->isSequence) return *this;
    for (auto it = m.live.begin(); it != m.live.end(); ++it) {
        if ((*it)->id == tween.id()) {
            (*it)->addressable = false; // a step is driven by its sequence only
            seq->steps.push_back(*it);
            m.live.erase(it);
            break;
        }
    }
    return *this;
}

namespace Tweens {
TweenHandle Move(GameObject* t, const Vec3& to, float d) { return Create(t, TweenProperty::Position, to, d); }
TweenHandle MoveX(GameObject* t, float x, float d) {
    return Create(t, TweenProperty::PositionX, {x, 0, 0}, d);
}
TweenHandle MoveY(GameObject* t, float y, float d) {
    return Create(t, TweenProperty::PositionY, {y, 0, 0}, d);
}
TweenHandle LocalMoveY(GameObject* t, float y, float d) {
    return Create(t, TweenProperty::LocalPositionY, {y, 0, 0}, d);
}
TweenHandle Scale(GameObject* t, const Vec3& to, float d) {
    return Create(t, TweenProperty::LocalScale, to, d);
}
TweenHandle Rotate(GameObject* t, const Vec3& to, float d) {
    return Create(t, TweenProperty::LocalRotation, to, d);
}
Sequence NewSequence() {
    TweenHandle h = Create(nullptr, TweenProperty::Position, {}, 0);
    M().Get(h.id())->isSequence = true;
    return Sequence(h.id());
}
} // namespace Tweens
