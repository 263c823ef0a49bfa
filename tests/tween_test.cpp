// Eases against their published formulas, and the tween operations the game uses.
#include "platform/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {
// Compares the engine's eases with formulas worked out here in double precision, then plays tweens
// in a real Engine and reads the moved properties back. A test starts tweens through Tweens,
// chains settings on the returned handle, advances time with Run and checks values worked out by
// hand. The later tests cover two rules that tie tweens together: a new tween of the same property
// of the same object takes over from the running one, and the records of ended tweens are reused
// from a pool.
constexpr double kPi = 3.14159265358979323846;

// The published definitions, written independently of the engine's code.
double RefOutBounce(double x) {
    // The arcs meet at height 1 because d1 squared equals n1: at x = 1 / d1 the first gives 7.5625
    // / 7.5625 = 1 and the second gives 0.25 + 0.75 = 1.
    const double n1 = 7.5625, d1 = 2.75;
    if (x < 1 / d1) return n1 * x * x;
    if (x < 2 / d1) return n1 * (x - 1.5 / d1) * (x - 1.5 / d1) + 0.75;
    if (x < 2.5 / d1) return n1 * (x - 2.25 / d1) * (x - 2.25 / d1) + 0.9375;
    return n1 * (x - 2.625 / d1) * (x - 2.625 / d1) + 0.984375;
}
double Reference(Ease e, double x) {
    switch (e) {
    case Ease::Linear:
        return x;
    case Ease::InSine:
        return 1 - std::cos(x * kPi / 2);
    case Ease::OutSine:
        return std::sin(x * kPi / 2);
    case Ease::InOutSine:
        return -(std::cos(kPi * x) - 1) / 2;
    case Ease::OutCirc:
        return std::sqrt(1 - std::pow(x - 1, 2));
    case Ease::OutBounce:
        return RefOutBounce(x);
    // At x = 0 the sine is -1, which gives 0, but at x = 1 this yields about 1.0005, so the
    // formula itself does not land on the endpoint.
    case Ease::OutElastic:
        return std::pow(2, -10 * x) * std::sin((x * 10 - 0.75) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
        double c5 = 2 * kPi / 4.5;
        return x < 0.5 ? -(std::pow(2, 20 * x - 10) * std::sin((20 * x - 11.125) * c5)) / 2
                       : (std::pow(2, -20 * x + 10) * std::sin((20 * x - 11.125) * c5)) / 2 + 1;
    }
    // Our flash family with its default single flash: plain, accelerating, decelerating.
    case Ease::Flash:
        return x;
    case Ease::InFlash:
        return x * x;
    case Ease::OutFlash:
        return 1 - (1 - x) * (1 - x);
    }
    return 0;
}
} // namespace

TEST(Eases, MatchTheirFormulasAndEndpoints) {
    const Ease all[] = {Ease::Linear,  Ease::InSine,    Ease::OutSine,    Ease::InOutSine,
                        Ease::OutCirc, Ease::OutBounce, Ease::OutElastic, Ease::InOutElastic,
                        Ease::Flash,   Ease::InFlash,   Ease::OutFlash};
    for (Ease e : all) {
        // The endpoints are compared with == and without Reference, so that a finished tween rests
        // on its target and not on a near miss such as OutElastic's 1.0005.
        EXPECT_EQ(Evaluate(e, 0), 0) << static_cast<int>(e);
        EXPECT_EQ(Evaluate(e, 1), 1) << static_cast<int>(e);
        // 0.3636 lies just below 1 / 2.75, at the end of the first bounce arc, and 0.5 is where
        // InOutElastic changes branch.
        for (double x : {0.1, 0.25, 0.3636, 0.5, 0.7, 0.9})
            EXPECT_NEAR(Evaluate(e, static_cast<float>(x)), Reference(e, x), 1e-5)
                << static_cast<int>(e) << " at " << x;
    }
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.2f), 1.0f); // overshoots
    EXPECT_NEAR(Evaluate(Ease::OutBounce, 1 / 2.75f), 1.0f, 1e-5f);
}

// googletest builds a new fixture for each test, so no tween or pooled record carries over between
// tests. engine must stay declared before obj, whose initialiser uses it.
struct TweenTest : ::testing::Test {
    Engine engine;
    GameObject* obj = engine.scene().CreateObject("obj");
    // Steps whole frames of dt. The 1e-4 slack absorbs the rounding of the summed t, so Run(0.5f)
    // makes 10 steps and not an eleventh when the sum falls just short of 0.5.
    void Run(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) engine.Step(dt);
    }
};

TEST_F(TweenTest, AFromTweenJumpsAtOnceAndReturnsToTheValueItHad) {
    obj->localScale = {2, 2, 2};
    // From swaps the roles: the given scale becomes the start, and the scale held until now, 2,
    // becomes the end. Half-way, x is 0.5 + 1.5 / 2 = 1.25.
    Tweens::Scale(obj, {0.5f, 0.95f, 1}, 0.5f).From().SetEase(Ease::Linear);
    EXPECT_EQ(obj->localScale, Vec3(0.5f, 0.95f, 1));
    Run(0.25f);
    EXPECT_NEAR(obj->localScale.x, 1.25f, 1e-4);
    Run(0.3f);
    EXPECT_EQ(obj->localScale, Vec3(2, 2, 2));
}

TEST_F(TweenTest, DelayRelativeTargetAndCompletionCallback) {
    int done = 0;
    Tweens::Rotate(obj, {0, 0, 50}, 1).SetRelative().SetDelay(0.5f).SetEase(Ease::Linear).OnComplete([&] {
        ++done;
    });
    // Changed after the tween was made but before its delay ends. A start value read at creation
    // would be 0 and lead to 50, where this test wants -30 + 50 = 20.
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
    // Each pass takes 2 s, so z is 3 after 2 s, 1.5 on the way back at 3 s and 0 at 4 s.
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
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, ASequencePlaysStepsInTurnForItsLoopCount) {
    int done = 0;
    Sequence s = Tweens::NewSequence();
    // Both steps move the same property of obj, yet inside a sequence the second waits for the
    // first instead of replacing it.
    s.Append(Tweens::LocalMoveY(obj, 1, 1).SetEase(Ease::Linear));
    s.Append(Tweens::LocalMoveY(obj, 0, 1).SetEase(Ease::Linear));
    // One round is 2 s, so the checks below fall at 0.5, 1.5, 2.5 and 4 s. The callback belongs to
    // the sequence and is expected once, after the last round.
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
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, OneAxisMovesInWorldSpaceAndKillWithCompleteJumpsToTheEnd) {
    GameObject* parent = engine.scene().CreateObject("parent");
    parent->localPosition = {10, 0, 0};
    obj->SetParent(parent);
    // Set after SetParent, so it is a local position: with the parent at x = 10 the object stands
    // at world x = 11, and half-way to 0 is 5.5.
    obj->localPosition = {1, 2, 0};
    int done = 0;
    TweenHandle h = Tweens::MoveX(obj, 0, 1).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Run(0.5f);
    EXPECT_NEAR(obj->position().x, 5.5f, 1e-3);
    EXPECT_NEAR(obj->position().y, 2, 1e-3);
    // Kill with true moves the property to its end value and runs the callback at once, without
    // another frame.
    h.Kill(true);
    EXPECT_NEAR(obj->position().x, 0, 1e-3);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ATweenDiesWithItsObject) {
    int done = 0;
    Tweens::Scale(obj, {3, 3, 3}, 1).OnComplete([&] { ++done; });
    engine.scene().Destroy(obj);
    Run(2);
    EXPECT_EQ(engine.tweens.activeCount(), 0u);
    EXPECT_EQ(done, 0);
}

namespace {
// One animated property of obj: how to start a from-tween of it and how to read it back.
struct Prop {
    const char* name;
    std::function<TweenHandle(GameObject*, float from)> fromTween;
    std::function<float(const GameObject*)> read;
};
// Each entry reads back an axis that its tween moves, in the same space, so one float can stand
// for the whole property and one test body serves all the entries.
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
        obj->localPosition = {2, 2, 0};
        obj->localScale = {2, 2, 2};
        obj->localRotation = {0, 0, 2};
        TweenHandle first = p.fromTween(obj, -8).SetEase(Ease::Linear);
        Run(0.5f);
        EXPECT_NEAR(p.read(obj), -3, 1e-3) << p.name;
        // Started while the property is at -3. It must take the rest value 2 over from the tween
        // it replaces; taking the current value would make the object settle at -3.
        TweenHandle second = p.fromTween(obj, -8).SetEase(Ease::Linear);
        EXPECT_FALSE(first.IsActive()) << p.name << ": the first tween is replaced";
        EXPECT_NEAR(p.read(obj), -8, 1e-3) << p.name;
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
    Tweens::Scale(obj, {0, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++secondDone; });
    Run(0.5f);
    EXPECT_NEAR(obj->localScale.x, 1, 1e-3); // half-way from 2 to 0, with nothing pulling back
    Run(0.6f);
    EXPECT_EQ(obj->localScale, Vec3(0, 0, 0));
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
    // Replacement goes by object and property together, so the scale and world y of obj and the
    // scale of other do not displace one another.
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
    // Five rounds of 1 s would last until 5 s, well past the last check at 2.85 s, so the silence
    // there cannot come from the pulse having run out.
    pulse.SetLoops(5);
    Run(0.25f);
    EXPECT_NEAR(obj->localScale.x, 1.5f, 1e-3);
    // Cuts the first step at 1.5. The tween must end at 1, the scale before the pulse began, and
    // not at the 1.5 it finds.
    Tweens::Scale(obj, {0, 0, 0}, 0.5f).From().SetEase(Ease::Linear);
    Run(0.6f);
    EXPECT_EQ(obj->localScale, Vec3(1, 1, 1));
    Run(2);
    EXPECT_EQ(obj->localScale, Vec3(1, 1, 1)); // the pulse no longer pulls it about
    EXPECT_FALSE(pulse.IsActive());
}

TEST_F(TweenTest, AValueSetByCodeBeforeANewFromTweenIsItsRest) {
    // The press animation sets the captured scale, then plays from a squashed one back to it.
    obj->localScale = {1, 1, 1};
    Tweens::Scale(obj, {0, 0, 0}, 1).From().SetEase(Ease::Linear);
    Run(0.5f);
    // Overwrites the running tween's value, 0.5, by hand. From here on 1.5 is the rest value,
    // although the tween about to be replaced was heading for 1.
    obj->localScale = {1.5f, 1.5f, 1.5f};
    // From with a value sets the start. The {1, 1, 1} given to Scale is then neither start nor
    // end, since the tween returns to 1.5.
    Tweens::Scale(obj, {1, 1, 1}, 1).From({0.5f, 0.95f, 1}).SetEase(Ease::Linear);
    Run(1.1f);
    EXPECT_EQ(obj->localScale, Vec3(1.5f, 1.5f, 1.5f));
    // Killed with completion, a replacing from-tween jumps to the rest value too.
    obj->localScale = {1, 1, 1};
    Tweens::Scale(obj, {0, 0, 0}, 1).From();
    Run(0.5f);
    // Kill comes in the same frame as the start, so the scale lands on 1, the rest value handed on
    // by the replaced tween, without playing.
    Tweens::Scale(obj, {3, 3, 3}, 1).From().Kill(true);
    EXPECT_EQ(obj->localScale, Vec3(1, 1, 1));
}

namespace {
// A tween with every setting changed from its default, ended in each of the ways a tween ends,
// so that its record goes back to the pool.
struct UsedRecord {
    const char* how;
    // calls is captured by reference in the callbacks, so it must outlive the tweens; run steps
    // the engine that owns o.
    std::function<void(GameObject* o, int& calls, std::function<void(float)> run)> use;
};
std::vector<UsedRecord> UsedRecords() {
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
             Tweens::Rotate(o, {0, 0, 0}, 0.05f);
             run(0.2f);
         }},
        {"its object destroyed",
         [everything](GameObject* o, int& calls, auto run) {
             GameObject* doomed = o->scene()->CreateObject("doomed");
             everything(doomed, calls);
             o->scene()->Destroy(doomed);
             run(0.1f); // killed at the end of the first frame, back in the pool at the next
         }},
        {"a sequence of them",
         [everything](GameObject* o, int& calls, auto run) {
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
    Tweens::Scale(obj, {2, 2, 2}, 0.5f).OnComplete([&calls] { ++calls; });
    std::vector<float> trace;
    // 14 frames make 0.7 s for a tween of 0.5 s. The last four show that the value holds and that
    // the callback does not run again.
    for (int i = 0; i < 14; ++i) e.Step(0.05f), trace.push_back(obj->localScale.x);
    return trace;
}
} // namespace

TEST_F(TweenTest, AReusedRecordPlaysExactlyAsAFreshOne) {
    int freshCalls = 0;
    std::vector<float> fresh;
    {
        Engine clean;
        fresh = PlainScaleTrace(clean, clean.scene().CreateObject("obj"), freshCalls);
    }
    for (const UsedRecord& u : UsedRecords()) {
        Engine e;
        GameObject* o = e.scene().CreateObject("obj");
        int oldCalls = 0;
        u.use(o, oldCalls, [&e](float seconds) {
            for (float t = 0; t < seconds - 1e-4f; t += 0.05f) e.Step(0.05f);
        });
        ASSERT_EQ(e.tweens.activeCount(), 0u) << u.how;
        int callsBefore = oldCalls;
        // Taken before the trace: an unchanged count afterwards means that the plain tween needed
        // no new record.
        size_t pooled = e.tweens.pooledCount();
        int calls = 0;
        EXPECT_EQ(PlainScaleTrace(e, o, calls), fresh)
            << u.how << ": no delay, ease, loop or offset left over";
        EXPECT_EQ(calls, freshCalls) << u.how;
        EXPECT_EQ(oldCalls, callsBefore) << u.how << ": the old callback is gone with its tween";
        EXPECT_EQ(e.tweens.pooledCount(), pooled) << u.how << ": the record was reused";
    }
}

TEST_F(TweenTest, AnOldHandleDoesNotReachTheTweenThatReusedItsRecord) {
    TweenHandle old = Tweens::Scale(obj, {2, 2, 2}, 0.1f);
    Run(0.2f);
    EXPECT_FALSE(old.IsActive());
    GameObject* other = engine.scene().CreateObject("other");
    int done = 0;
    TweenHandle now = Tweens::MoveX(other, 5, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    // The count includes records in use: it is still 1 while now is running, so now has taken over
    // the record that old had.
    EXPECT_EQ(engine.tweens.pooledCount(), 1u);
    old.Kill(true);
    // Had these reached the record, the 3 s delay would hold now back beyond the run, the endless
    // loops would keep it from completing and the empty callback would replace the counting one.
    old.SetDelay(3).SetLoops(-1).OnComplete([] {});
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(now.IsActive());
    Run(0.6f);
    EXPECT_NEAR(other->position().x, 5, 1e-3);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ThePoolGrowsToTheMostRunningAtOnce) {
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 8; ++i) Tweens::LocalMoveY(engine.scene().CreateObject("o"), 1, 0.2f);
        Sequence s = Tweens::NewSequence();
        s.Append(Tweens::Scale(obj, {2, 2, 2}, 0.1f)).Append(Tweens::Scale(obj, {1, 1, 1}, 0.1f));
        Run(0.3f);
        EXPECT_EQ(engine.tweens.activeCount(), 0u);
        // Eight moves, the sequence and its two steps make 11 records, taken in the first round
        // and used again in the four after it.
        EXPECT_EQ(engine.tweens.pooledCount(), 11u) << "round " << round;
    }
}
