// Tweens: timed animations of a scene object's position (all axes or one), scale or rotation.
//
//     Tweens::Scale(obj, {1, 1, 1}, 0.5f).From({0.5f, 0.95f, 1}).SetEase(Ease::OutElastic);
//
// A from-tween puts the object at the given value at once and animates it back to the
// property's rest value: the value it had before the tweens now animating it began, so a screen
// opened again mid-animation still comes to rest where it was authored. A new tween of a
// property replaces a running tween of the same property of the same object (killed without
// completing; a step of a running sequence falls silent). Tweens advance on the main loop after
// the frame ticks; completion callbacks fire there. A tween whose object is destroyed dies with
// it, without completing.
#pragma once

#include "platform/Ease.h"
#include "platform/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class GameObject;

enum class TweenProperty { Position, PositionX, PositionY, LocalPositionY, LocalScale, LocalRotation };
enum class LoopType { Restart, Yoyo };

// A handle to a tween or sequence; stays valid (and inert) after the tween has ended.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}
    bool IsActive() const;            // still playing (or waiting for its delay)
    void Kill(bool complete = false); // stops it; with complete, jumps to the end and fires its callback
    uint64_t id() const { return id_; }

    // Builder calls, valid right after creation.
    TweenHandle& From();                 // from the target value back to the rest value
    TweenHandle& From(const Vec3& from); // from an absolute value back to the rest value
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetRelative(); // the target is an offset from the start value
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart); // -1: for ever
    TweenHandle& OnComplete(std::function<void()> fn);

private:
    uint64_t id_ = 0;
};

// A sequence plays its appended tweens one after another.
class Sequence : public TweenHandle {
public:
    Sequence() = default;
    explicit Sequence(uint64_t id) : TweenHandle(id) {}
    Sequence& Append(TweenHandle tween);
};

namespace Tweens {
TweenHandle Move(GameObject* target, const Vec3& worldTo, float duration);
TweenHandle MoveX(GameObject* target, float worldX, float duration);
TweenHandle MoveY(GameObject* target, float worldY, float duration);
TweenHandle LocalMoveY(GameObject* target, float localY, float duration);
TweenHandle Scale(GameObject* target, const Vec3& to, float duration);
TweenHandle Rotate(GameObject* target, const Vec3& eulerTo, float duration);
Sequence NewSequence();
} // namespace Tweens

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    // Advances every tween by dt seconds and fires completion callbacks.
    void Advance(float dt);
    // Kills, without completing, every tween of these objects (they are being destroyed).
    void KillTarget(const GameObject* target);
    void Clear();
    size_t activeCount() const;
    // Tween records held, running or free for reuse (the pool grows to the most running at once).
    size_t pooledCount() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};
