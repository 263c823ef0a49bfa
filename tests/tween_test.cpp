// Eases against their published values and shapes, and the tween operations the game uses.
#include "platform/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

namespace {
// The shape test compares its number of rows with the length of this list, so an ease added here
// needs a row there too.
const Ease kAllEases[] = {Ease::Linear,  Ease::InSine,    Ease::OutSine,    Ease::InOutSine,
                          Ease::OutCirc, Ease::OutBounce, Ease::OutElastic, Ease::InOutElastic,
                          Ease::Flash,   Ease::InFlash,   Ease::OutFlash};
} // namespace

TEST(Eases, GiveTheirPublishedValues) {
    // The standard curves' values from their published tables; the flash family with its single
    // flash is plain, accelerating (quadratic in) and decelerating (quadratic out) motion.
    struct Value {
        Ease ease;
        float t, value;
    };
    // OutElastic at 0.1 is already past its target: 1 + 2^-1 * sin(30 degrees) = 1.25. OutBounce
    // at 0.5 is on its second arc: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625. OutFlash at
    // 0.1 is 1 - 0.9^2 = 0.19.
    const Value values[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.25f, 0.076120f},
        {Ease::InSine, 0.5f, 0.292893f},
        {Ease::InSine, 0.75f, 0.617317f},
        {Ease::OutSine, 0.25f, 0.382683f},
        {Ease::OutSine, 0.5f, 0.707107f},
        {Ease::OutSine, 0.9f, 0.987688f},
        {Ease::InOutSine, 0.1f, 0.024472f},
        {Ease::InOutSine, 0.25f, 0.146447f},
        {Ease::InOutSine, 0.75f, 0.853553f},
        {Ease::OutCirc, 0.1f, 0.435890f},
        {Ease::OutCirc, 0.5f, 0.866025f},
        {Ease::OutBounce, 0.1f, 0.075625f},
        {Ease::OutBounce, 0.25f, 0.472656f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.75f, 0.972656f},
        {Ease::OutBounce, 0.9f, 0.988125f},
        {Ease::OutElastic, 0.1f, 1.25f},
        {Ease::OutElastic, 0.25f, 0.911612f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::OutElastic, 0.9f, 0.998047f},
        {Ease::InOutElastic, 0.1f, 0.000339f},
        {Ease::InOutElastic, 0.25f, 0.011969f},
        {Ease::InOutElastic, 0.75f, 0.988031f},
        {Ease::Flash, 0.3f, 0.3f},
        {Ease::InFlash, 0.5f, 0.25f},
        {Ease::InFlash, 0.9f, 0.81f},
        {Ease::OutFlash, 0.5f, 0.75f},
        {Ease::OutFlash, 0.1f, 0.19f},
    };
    // The table is rounded to six decimals, an error of up to 5e-7, so the tolerance leaves a
    // little more for float arithmetic.
    for (const Value& v : values)
        EXPECT_NEAR(Evaluate(v.ease, v.t), v.value, 2e-6f) << static_cast<int>(v.ease) << " at " << v.t;
}

TEST(Eases, HaveTheirEndpointsMonotonyAndOvershoot) {
    struct Shape {
        Ease ease;
        bool rises;            // never goes back
        float lowest, highest; // over 0..1: below 0 or above 1 is an overshoot
        int side;              // -1 never above the straight line, 1 never below it, 0 either
        bool pointSymmetric;   // e(1 - t) = 1 - e(t)
    };
    // For a point-symmetric ease the two extremes mirror each other: InOutElastic dips to -0.11835
    // and so peaks at 1 + 0.11835. OutBounce has side 0 because it crosses the line: 0.0756 at 0.1
    // is below it, 0.4727 at 0.25 above.
    const Shape shapes[] = {
        {Ease::Linear, true, 0, 1, 0, true},
        {Ease::InSine, true, 0, 1, -1, false},
        {Ease::OutSine, true, 0, 1, 1, false},
        {Ease::InOutSine, true, 0, 1, 0, true},
        {Ease::OutCirc, true, 0, 1, 1, false},
        {Ease::OutBounce, false, 0, 1, 0, false},
        {Ease::OutElastic, false, 0, 1.37310f, 0, false},
        {Ease::InOutElastic, false, -0.11835f, 1.11835f, 0, true},
        {Ease::Flash, true, 0, 1, 0, true},
        {Ease::InFlash, true, 0, 1, -1, false},
        {Ease::OutFlash, true, 0, 1, 1, false},
    };
    ASSERT_EQ(std::size(shapes), std::size(kAllEases));
    for (const Shape& s : shapes) {
        SCOPED_TRACE(static_cast<int>(s.ease));
        EXPECT_EQ(Evaluate(s.ease, 0), 0);
        EXPECT_EQ(Evaluate(s.ease, 1), 1);
        EXPECT_EQ(Evaluate(s.ease, -0.5f), 0); // progress outside 0..1 holds the end it passed
        EXPECT_EQ(Evaluate(s.ease, 1.5f), 1);
        // Samples are 0.00025 apart, close enough for the highest one to land within 1e-4 of an
        // elastic ease's true peak.
        const int steps = 4000;
        // All three start at 0, the value at t = 0, so the first sample neither breaks the rise
        // nor moves an extreme by itself.
        float lowest = 0, highest = 0, previous = 0;
        bool rises = true, above = false, below = false, symmetric = true;
        for (int i = 0; i <= steps; ++i) {
            float t = static_cast<float>(i) / steps, e = Evaluate(s.ease, t);
            lowest = std::min(lowest, e), highest = std::max(highest, e);
            // The 1e-6 slack here and in the two line checks keeps float rounding from counting as
            // a step back or a crossing.
            rises = rises && e >= previous - 1e-6f;
            above = above || e > t + 1e-6f;
            below = below || e < t - 1e-6f;
            symmetric = symmetric && std::fabs(Evaluate(s.ease, 1 - t) - (1 - e)) < 1e-5f;
            previous = e;
        }
        EXPECT_EQ(rises, s.rises);
        EXPECT_NEAR(lowest, s.lowest, 1e-4f);
        EXPECT_NEAR(highest, s.highest, 1e-4f);
        // A side of 0 passes this check and the next whatever was sampled; those eases are held by
        // their extremes, rise and symmetry instead.
        EXPECT_FALSE(s.side < 0 && above) << "above the straight line";
        EXPECT_FALSE(s.side > 0 && below) << "below the straight line";
        EXPECT_EQ(symmetric, s.pointSymmetric);
    }
    // The bounce touches the target at each landing.
    for (float landing : {1 / 2.75f, 2 / 2.75f, 2.5f / 2.75f})
        EXPECT_NEAR(Evaluate(Ease::OutBounce, landing), 1.0f, 1e-5f) << landing;
}

// Googletest builds a new fixture for every test, so no tween or pooled record carries over from
// one to the next. The engine must stay declared before obj, whose initializer creates it in the
// engine's scene.
struct TweenTest : ::testing::Test {
    Engine engine;
    GameObject* obj = engine.scene().CreateObject("obj");
    // Steps the engine in whole frames until the time is covered: Run(0.25f) makes five steps of
    // 0.05. The 1e-4 slack stops a float sum that ends just short of the target from adding a
    // sixth.
    void Run(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) engine.Step(dt);
    }
};

TEST_F(TweenTest, AFromTweenJumpsAtOnceAndReturnsToTheValueItHad) {
    obj->localScale = {2, 2, 2};
    Tweens::Scale(obj, {0.5f, 0.95f, 1}, 0.5f).From().SetEase(Ease::Linear);
    // No frame has run yet, so the start value must be written by From() itself; otherwise the
    // object would show at full scale for a frame.
    EXPECT_EQ(obj->localScale, Vec3(0.5f, 0.95f, 1));
    Run(0.25f);
    // Half-way from 0.5 back to 2 is 1.25.
    EXPECT_NEAR(obj->localScale.x, 1.25f, 1e-4);
    Run(0.3f);
    // Compared exactly: the last frame overshoots the 0.5 s, and the tween must land on the saved
    // value itself, not near it.
    EXPECT_EQ(obj->localScale, Vec3(2, 2, 2));
}

TEST_F(TweenTest, DelayRelativeTargetAndCompletionCallback) {
    int done = 0;
    Tweens::Rotate(obj, {0, 0, 50}, 1).SetRelative().SetDelay(0.5f).SetEase(Ease::Linear).OnComplete([&] {
        ++done;
    });
    // Set after the tween was made but before its delay ends. The relative target must build on
    // this value: -30 + 50 = 20, with -5 half-way. A start read at creation would aim at 50
    // instead.
    obj->localRotation = {0, 0, -30};
    Run(0.5f);
    EXPECT_NEAR(obj->localRotation.z, -30, 1e-3); // still waiting; the start value is read when it begins
    Run(0.5f);
    EXPECT_NEAR(obj->localRotation.z, -5, 1e-3);
    Run(0.5f);
    EXPECT_NEAR(obj->localRotation.z, 20, 1e-3);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, EndlessYoyoGoesBackAndForthUntilKilledWithoutCompleting) {
    int done = 0;
    // A loop count of -1 repeats without end, and Yoyo plays every other leg backwards. With legs
    // of 2 s the angle is 3 at 2 s, 1.5 at 3 s and 0 again at 4 s.
    TweenHandle h =
        Tweens::Rotate(obj, {0, 0, 3}, 2).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
            ++done;
        });
    Run(2);
    EXPECT_NEAR(obj->localRotation.z, 3, 1e-3);
    Run(1);
    EXPECT_NEAR(obj->localRotation.z, 1.5f, 1e-3);
    Run(1);
    EXPECT_NEAR(obj->localRotation.z, 0, 1e-3);
    EXPECT_TRUE(h.IsActive());
    h.Kill();
    Run(1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_NEAR(obj->localRotation.z, 0, 1e-3); // stays where it stopped
    // Neither finishing a leg nor a plain Kill() counts as completion.
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, ASequencePlaysStepsInTurnForItsLoopCount) {
    int done = 0;
    Sequence s = Tweens::NewSequence();
    // The second step names just its end, 0, so it has to start from the 1 where the first one
    // leaves off. A round lasts 2 s, which puts the checks at 0.5, 1.5 and 2.5 s all at height
    // 0.5, and the end at 4 s.
    s.Append(Tweens::LocalMoveY(obj, 1, 1).SetEase(Ease::Linear));
    s.Append(Tweens::LocalMoveY(obj, 0, 1).SetEase(Ease::Linear));
    s.SetLoops(2).OnComplete([&] { ++done; });
    Run(0.5f);
    EXPECT_NEAR(obj->localPosition.y, 0.5f, 1e-3);
    Run(1.0f);
    EXPECT_NEAR(obj->localPosition.y, 0.5f, 1e-3); // on the way down
    Run(1.0f);
    EXPECT_NEAR(obj->localPosition.y, 0.5f, 1e-3); // second round, on the way up
    EXPECT_TRUE(s.IsActive());
    Run(1.5f);
    EXPECT_NEAR(obj->localPosition.y, 0, 1e-3);
    EXPECT_FALSE(s.IsActive());
    // The callback belongs to the whole sequence, so two rounds still call it once.
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, OneAxisMovesInWorldSpaceAndKillWithCompleteJumpsToTheEnd) {
    GameObject* parent = engine.scene().CreateObject("parent");
    parent->localPosition = {10, 0, 0};
    obj->SetParent(parent);
    // World x starts at 10 + 1 = 11, so half-way to world 0 is 5.5. Had the target been taken as
    // local, the object would be at 10.5 by then.
    obj->localPosition = {1, 2, 0};
    int done = 0;
    TweenHandle h = Tweens::MoveX(obj, 0, 1).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Run(0.5f);
    EXPECT_NEAR(obj->position().x, 5.5f, 1e-3);
    EXPECT_NEAR(obj->position().y, 2, 1e-3);
    // Passing true makes the kill write the end value and run the callback, unlike the plain
    // Kill() of the yoyo test.
    h.Kill(true);
    EXPECT_NEAR(obj->position().x, 0, 1e-3);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ATweenDiesWithItsObject) {
    int done = 0;
    Tweens::Scale(obj, {3, 3, 3}, 1).OnComplete([&] { ++done; });
    engine.scene().Destroy(obj);
    // Twice the tween's length, so a tween that outlived its object would have completed and
    // raised done.
    Run(2);
    EXPECT_EQ(engine.tweens.activeCount(), 0u);
    EXPECT_EQ(done, 0);
}

namespace {
// One animated property of obj: how to start a from-tween of it and how to read it back.
struct Prop {
    const char* name;
    // Starts a one-second tween from the given value to the one the property has now. The caller
    // may go on chaining settings on the returned handle.
    std::function<TweenHandle(GameObject*, float from)> fromTween;
    std::function<float(const GameObject*)> read;
};
// Every entry uses the same duration and takes a single number, so one test body with one set of
// expected values can serve all of them.
std::vector<Prop> Props() {
    return {
        {"scale",
         [](GameObject* o, float f) {
             return Tweens::Scale(o, {f, f, f}, 1).From();
         },
         [](const GameObject* o) { return o->localScale.x; }},
        {"world x", [](GameObject* o, float f) { return Tweens::MoveX(o, f, 1).From(); },
         [](const GameObject* o) { return o->position().x; }},
        {"world y", [](GameObject* o, float f) { return Tweens::MoveY(o, f, 1).From(); },
         [](const GameObject* o) { return o->position().y; }},
        {"world position",
         [](GameObject* o, float f) {
             return Tweens::Move(o, {f, f, 0}, 1).From();
         },
         [](const GameObject* o) { return o->position().x; }},
        {"local y", [](GameObject* o, float f) { return Tweens::LocalMoveY(o, f, 1).From(); },
         [](const GameObject* o) { return o->localPosition.y; }},
        {"rotation",
         [](GameObject* o, float f) {
             return Tweens::Rotate(o, {0, 0, f}, 1).From();
         },
         [](const GameObject* o) { return o->localRotation.z; }},
    };
}
} // namespace

TEST_F(TweenTest, AFromTweenStartedAgainMidwayStillEndsAtTheRestValue) {
    // A screen opened, closed and opened again while its entry animation runs.
    for (const Prop& p : Props()) {
        // All the properties rest at 2, and obj has no parent, so world and local positions agree.
        // From -8 to 2, half-way is -3 for each of them. Resetting here also keeps one property's
        // round from affecting the next.
        obj->localPosition = {2, 2, 0};
        obj->localScale = {2, 2, 2};
        obj->localRotation = {0, 0, 2};
        TweenHandle first = p.fromTween(obj, -8).SetEase(Ease::Linear);
        Run(0.5f);
        EXPECT_NEAR(p.read(obj), -3, 1e-3) << p.name;
        // The property stands at -3 now. If the second tween took that as its end, each reopening
        // would leave the panel further from its place; it has to take over the rest value 2 from
        // the tween it replaces.
        TweenHandle second = p.fromTween(obj, -8).SetEase(Ease::Linear);
        EXPECT_FALSE(first.IsActive()) << p.name << ": the first tween is replaced";
        EXPECT_NEAR(p.read(obj), -8, 1e-3) << p.name;
        // A little over the tween's one second, so it has finished and its handle has gone
        // inactive.
        Run(1.1f);
        EXPECT_NEAR(p.read(obj), 2, 1e-3) << p.name << ": back at rest, not at the mid-way value";
        EXPECT_FALSE(second.IsActive()) << p.name;
        // The next opening, with nothing running, starts from rest and returns there too.
        p.fromTween(obj, 0).SetEase(Ease::Linear);
        Run(1.1f);
        EXPECT_NEAR(p.read(obj), 2, 1e-3) << p.name;
    }
}

TEST_F(TweenTest, ANewTweenOfAPropertyReplacesTheRunningOneWithoutCompletingIt) {
    int firstDone = 0, secondDone = 0;
    obj->localScale = {1, 1, 1};
    Tweens::Scale(obj, {3, 3, 3}, 1).SetEase(Ease::Linear).OnComplete([&] { ++firstDone; });
    Run(0.5f);
    // Starts from the 2 that the first tween reached half-way from 1 to 3. Both write the scale,
    // so if the first kept running they would fight over it each frame.
    Tweens::Scale(obj, {0, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++secondDone; });
    Run(0.5f);
    EXPECT_NEAR(obj->localScale.x, 1, 1e-3); // half-way from 2 to 0, with nothing pulling back
    Run(0.6f);
    EXPECT_EQ(obj->localScale, Vec3(0, 0, 0));
    // Being replaced is not completing, so code that waits for the first tween's end is not
    // called.
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(engine.tweens.activeCount(), 0u);
}

TEST_F(TweenTest, OtherPropertiesAndObjectsKeepTheirTweens) {
    // A pop-in and a fly-in of one panel run together, as does a tween of another object.
    GameObject* other = engine.scene().CreateObject("other");
    obj->localScale = {1, 1, 1};
    obj->localPosition = {0, 5, 0};
    Tweens::Scale(obj, {0, 0, 0}, 1).From();
    Tweens::MoveY(obj, -10, 1).From();
    Tweens::Scale(other, {0, 0, 0}, 1).From();
    // Replacement goes by object and property together: the two tweens of obj drive scale and
    // position, and the third drives the scale of another object, so none of them ends another.
    EXPECT_EQ(engine.tweens.activeCount(), 3u);
    Run(1.1f);
    EXPECT_EQ(obj->localScale, Vec3(1, 1, 1));
    EXPECT_NEAR(obj->position().y, 5, 1e-3);
    EXPECT_EQ(other->localScale, Vec3(1, 1, 1));
}

TEST_F(TweenTest, APulseSequenceInterruptedByAFromTweenFallsSilent) {
    obj->localScale = {1, 1, 1};
    Sequence pulse = Tweens::NewSequence();
    pulse.Append(Tweens::Scale(obj, {2, 2, 2}, 0.5f).SetEase(Ease::Linear));
    pulse.Append(Tweens::Scale(obj, {1, 1, 1}, 0.5f).SetEase(Ease::Linear));
    pulse.SetLoops(5);
    Run(0.25f);
    EXPECT_NEAR(obj->localScale.x, 1.5f, 1e-3);
    // Interrupts the first step of the pulse at scale 1.5. The object must return to 1, the scale
    // it had before the pulse, not to the enlarged one.
    Tweens::Scale(obj, {0, 0, 0}, 0.5f).From().SetEase(Ease::Linear);
    Run(0.6f);
    EXPECT_EQ(obj->localScale, Vec3(1, 1, 1));
    // Five rounds of 1 s would keep the pulse going until 5 s. At this point just 2.85 s have
    // passed, so its inactive handle shows that replacing one step ended the whole sequence.
    Run(2);
    EXPECT_EQ(obj->localScale, Vec3(1, 1, 1)); // the pulse no longer pulls it about
    EXPECT_FALSE(pulse.IsActive());
}

TEST_F(TweenTest, AValueSetByCodeBeforeANewFromTweenIsItsRest) {
    // The press animation sets the captured scale, then plays from a squashed one back to it.
    obj->localScale = {1, 1, 1};
    Tweens::Scale(obj, {0, 0, 0}, 1).From().SetEase(Ease::Linear);
    Run(0.5f);
    // A write from outside while the tween runs makes 1.5 the new rest value, in place of the 1
    // that the running tween was heading for.
    obj->localScale = {1.5f, 1.5f, 1.5f};
    // From() with a value gives the start explicitly. The tween ends at the object's own scale of
    // 1.5, not at the {1, 1, 1} passed as target.
    Tweens::Scale(obj, {1, 1, 1}, 1).From({0.5f, 0.95f, 1}).SetEase(Ease::Linear);
    Run(1.1f);
    EXPECT_EQ(obj->localScale, Vec3(1.5f, 1.5f, 1.5f));
    // Killed with completion, a replacing from-tween jumps to the rest value too.
    obj->localScale = {1, 1, 1};
    Tweens::Scale(obj, {0, 0, 0}, 1).From();
    Run(0.5f);
    // Lands on 1: not on the 3 it starts from, nor on the value the replaced tween had reached.
    Tweens::Scale(obj, {3, 3, 3}, 1).From().Kill(true);
    EXPECT_EQ(obj->localScale, Vec3(1, 1, 1));
}

namespace {
// A tween with every setting changed from its default, ended in each of the ways a tween ends,
// so that its record goes back to the pool.
struct UsedRecord {
    const char* how;
    // Starts the tween on o and uses run to step the engine until the record is free again.
    // Callbacks add to calls, which must outlive the tween because it is captured by reference.
    std::function<void(GameObject* o, int& calls, std::function<void(float)> run)> use;
};
std::vector<UsedRecord> UsedRecords() {
    // Each setting differs from its default so that one left behind in the record would alter the
    // next tween's course. Three loops of 0.3 s after a 0.1 s delay end well within the run(2) of
    // the first case.
    auto everything = [](GameObject* o, int& calls) {
        return Tweens::Rotate(o, {0, 0, 40}, 0.3f)
            .From({0, 0, -20})
            .SetRelative()
            .SetDelay(0.1f)
            .SetEase(Ease::OutBounce)
            .SetLoops(3, LoopType::Yoyo)
            .OnComplete([&calls] { ++calls; });
    };
    return {
        {"completed", [everything](GameObject* o, int& calls, auto run) { everything(o, calls), run(2); }},
        {"killed",
         [everything](GameObject* o, int& calls, auto run) { everything(o, calls).Kill(), run(0.05f); }},
        {"killed with completion",
         [everything](GameObject* o, int& calls, auto run) { everything(o, calls).Kill(true), run(0.05f); }},
        {"replaced",
         [everything](GameObject* o, int& calls, auto run) {
             everything(o, calls);
             // Drives the same property, so it replaces the tween above; it is short enough to
             // finish within the run as well.
             Tweens::Rotate(o, {0, 0, 0}, 0.05f);
             run(0.2f);
         }},
        {"its object destroyed",
         [everything](GameObject* o, int& calls, auto run) {
             // A separate object is destroyed because o is still needed for the plain tween
             // afterwards.
             GameObject* doomed = o->scene()->CreateObject("doomed");
             everything(doomed, calls);
             o->scene()->Destroy(doomed);
             run(0.1f); // killed at the end of the first frame, back in the pool at the next
         }},
        {"a sequence of them",
         [everything](GameObject* o, int& calls, auto run) {
             // A step takes 0.1 + 3 * 0.3 = 1 s, so two steps over two rounds fill the 4 s run.
             Sequence s = Tweens::NewSequence();
             s.Append(everything(o, calls)).Append(everything(o, calls));
             s.SetLoops(2).OnComplete([&calls] { ++calls; });
             run(4);
         }},
    };
}

// The frame-by-frame values of a plain scale tween on obj, started in engine e.
std::vector<float> PlainScaleTrace(Engine& e, GameObject* obj, int& calls) {
    obj->localScale = {1, 1, 1};
    // Ease, delay and loops are left unset on purpose: whatever a reused record kept from its last
    // tween would show in the trace.
    Tweens::Scale(obj, {2, 2, 2}, 0.5f).OnComplete([&calls] { ++calls; });
    std::vector<float> trace;
    // Fourteen frames cover 0.7 s of a 0.5 s tween, so the trace also holds the frames after the
    // end, where an extra loop would show.
    for (int i = 0; i < 14; ++i) e.Step(0.05f), trace.push_back(obj->localScale.x);
    return trace;
}
} // namespace

TEST_F(TweenTest, AReusedRecordPlaysExactlyAsAFreshOne) {
    int freshCalls = 0;
    std::vector<float> fresh;
    {
        // The reference trace comes from an engine that has run no other tween, so its record
        // cannot have been used before.
        Engine clean;
        fresh = PlainScaleTrace(clean, clean.scene().CreateObject("obj"), freshCalls);
    }
    for (const UsedRecord& u : UsedRecords()) {
        // A new engine per case, so the pool holds just the records which that case made.
        Engine e;
        GameObject* o = e.scene().CreateObject("obj");
        int oldCalls = 0;
        u.use(o, oldCalls, [&e](float seconds) {
            for (float t = 0; t < seconds - 1e-4f; t += 0.05f) e.Step(0.05f);
        });
        // The trace must not start before the old tween is gone, or its record could not be the
        // one picked up.
        ASSERT_EQ(e.tweens.activeCount(), 0u) << u.how;
        int callsBefore = oldCalls;
        size_t pooled = e.tweens.pooledCount();
        int calls = 0;
        // Exact float equality is fair here: both runs do the same arithmetic over the same
        // frames.
        EXPECT_EQ(PlainScaleTrace(e, o, calls), fresh)
            << u.how << ": no delay, ease, loop or offset left over";
        EXPECT_EQ(calls, freshCalls) << u.how;
        EXPECT_EQ(oldCalls, callsBefore) << u.how << ": the old callback is gone with its tween";
        // An unchanged count means the pool had a free record to give and made no new one.
        EXPECT_EQ(e.tweens.pooledCount(), pooled) << u.how << ": the record was reused";
    }
}

TEST_F(TweenTest, AnOldHandleDoesNotReachTheTweenThatReusedItsRecord) {
    TweenHandle old = Tweens::Scale(obj, {2, 2, 2}, 0.1f);
    // Twice the tween's length, which leaves frames for the finished record to return to the pool.
    Run(0.2f);
    EXPECT_FALSE(old.IsActive());
    GameObject* other = engine.scene().CreateObject("other");
    int done = 0;
    TweenHandle now = Tweens::MoveX(other, 5, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    // The count includes records in use: the second tween is running, yet one record exists, so it
    // must be the one that old used to refer to.
    EXPECT_EQ(engine.tweens.pooledCount(), 1u);
    old.Kill(true);
    // Any of these calls reaching the new tween would show below: the kill would end it at once,
    // the delay would hold it past the 0.6 s run, and the empty callback would leave done at 0.
    old.SetDelay(3).SetLoops(-1).OnComplete([] {});
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(now.IsActive());
    Run(0.6f);
    EXPECT_NEAR(other->position().x, 5, 1e-3);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ThePoolGrowsToTheMostRunningAtOnce) {
    for (int round = 0; round < 5; ++round) {
        // Each tween gets an object of its own, since tweens of one property on one object would
        // replace each other and never run together.
        for (int i = 0; i < 8; ++i) Tweens::LocalMoveY(engine.scene().CreateObject("o"), 1, 0.2f);
        Sequence s = Tweens::NewSequence();
        s.Append(Tweens::Scale(obj, {2, 2, 2}, 0.1f)).Append(Tweens::Scale(obj, {1, 1, 1}, 0.1f));
        Run(0.3f);
        EXPECT_EQ(engine.tweens.activeCount(), 0u);
        // Eight moves, the sequence and its two steps make 11 records in the first round; the
        // later rounds must manage with the same ones.
        EXPECT_EQ(engine.tweens.pooledCount(), 11u) << "round " << round;
    }
}
