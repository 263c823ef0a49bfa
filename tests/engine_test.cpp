// The engine layer on small scenes built in code: the frame order, routines, delayed calls,
// destruction at the end of the frame, the hit test and the random source.
#include "platform/Engine.h"
#include "platform/View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include <string>
#include <utility>
#include <vector>

namespace {
// Where the traced components write. The engine creates and calls them, so they cannot reach the
// fixture directly; EngineTest::SetUp points this at the fixture's trace before each test body. A
// component that writes through it belongs in an EngineTest test, which is why Ender, used in a
// plain TEST, carries its own pointer instead.
std::vector<std::string>* g_trace = nullptr;

class Tracer : public Component {
    SO_COMPONENT(Tracer)
public:
    // The prefix of this tracer's entries. It is set by hand and is separate from the object's
    // name, so two tracers on one object can be told apart in the trace.
    std::string m_Name;
    SO_FIELDS(m_Name)
    void Start() override { g_trace->push_back(m_Name + ".Start"); }
    void Update() override { g_trace->push_back(m_Name + ".Update"); }
    void OnTap() override { g_trace->push_back(m_Name + ".Tap"); }
};

// The trace is a reference kept across both waits, so the vector must outlive the suspended
// routine. Each entry marks one resumption, and none contains a dot, unlike the entries of the
// components.
Routine TwoSteps(std::vector<std::string>& trace) {
    trace.push_back("routine begins");
    co_await NextFrame{};
    trace.push_back("routine after a frame");
    co_await Seconds{0.5f};
    trace.push_back("routine after 0.5 s");
}

struct EngineTest : ::testing::Test {
    Engine engine;
    std::vector<std::string> trace;
    void SetUp() override { g_trace = &trace; }
    // Gives the object and its tracer the same name, so trace entries can be read as object names.
    // It does not wake the new component: a test calls AwakeNew on the scene before the first Step
    // in which it expects a Start.
    Tracer* AddTracer(const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = engine.scene().CreateObject(name, parent);
        auto* t = o->AddComponent<Tracer>();
        t->m_Name = name;
        return t;
    }
};
} // namespace

TEST_F(EngineTest, StartsRunBeforeTheFirstTickAndTicksFollowSceneOrder) {
    Tracer* a = AddTracer("a");
    // b is a child of a, so the expected trace checks two things at once: both Starts come before
    // either Update, and a parent comes before its child in each pass.
    AddTracer("b", a->gameObject());
    engine.scene().AwakeNew();
    engine.Step(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(EngineTest, AnInactiveObjectStartsOnTheFirstFrameItIsActive) {
    Tracer* a = AddTracer("a");
    a->gameObject()->SetActive(false);
    // The object is already inactive when AwakeNew runs, and AwakeNew is not called again after it
    // is activated. The pending Start must therefore survive the idle frame and run in the first
    // active one, ahead of the Update.
    engine.scene().AwakeNew();
    engine.Step(0.1f);
    EXPECT_TRUE(trace.empty());
    a->gameObject()->SetActive(true);
    engine.Step(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Start", "a.Update"}));
}

TEST_F(EngineTest, RoutinesWaitAFrameOrSecondsAndRunAfterTheTicks) {
    Tracer* a = AddTracer("a");
    engine.scene().AwakeNew();
    engine.Step(0.1f);
    trace.clear();
    StartRoutine(a, TwoSteps(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"routine begins"})); // runs at once up to its first wait
    trace.clear();
    engine.Step(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Update", "routine after a frame"}));
    // The half second counts from the step that resumed the routine after its first wait. Four
    // steps of 0.1 s make 0.4 s, which is too early; the fifth, below, reaches 0.5 s. The entry is
    // last in the trace because routines resume after the frame's ticks.
    for (int i = 0; i < 4; ++i) engine.Step(0.1f);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "routine after 0.5 s"), 0);
    engine.Step(0.1f);
    EXPECT_EQ(trace.back(), "routine after 0.5 s");
    // A routine that has run to its end must leave the scheduler, not merely stop producing
    // entries.
    EXPECT_EQ(engine.scheduler.runningRoutines(), 0u);
}

TEST_F(EngineTest, DelayedCallsRunInTheOrderTheyFallDueAndDieWithTheirOwner) {
    Tracer* a = AddTracer("a");
    Tracer* b = AddTracer("b");
    engine.scene().AwakeNew();
    // The delays are given out of order, 0.3 s before 0.1 s, so the result can only be right if
    // calls are ordered by due time and not by when they were requested.
    InvokeLater(
        a, [&] { trace.push_back("late"); }, 0.3f);
    InvokeLater(
        a, [&] { trace.push_back("early"); }, 0.1f);
    InvokeLater(
        b, [&] { trace.push_back("never"); }, 0.2f);
    // b goes while its call is still pending. The call would fall due at 0.2 s, between the other
    // two, and the five steps below cover 0.5 s, so its absence from the result comes from the
    // loss of its owner and not from too short a run.
    engine.scene().Destroy(b->gameObject());
    for (int i = 0; i < 5; ++i) engine.Step(0.1f);
    std::vector<std::string> calls;
    // Tracer entries have the form name.Phase and the delayed calls push plain words, so the
    // missing dot singles out the calls.
    for (const auto& t : trace)
        if (t.find('.') == std::string::npos) calls.push_back(t);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "late"}));
}

TEST_F(EngineTest, DestroyedObjectsStayUntilTheEndOfTheFrame) {
    GameObject* parent = engine.scene().CreateObject("parent");
    engine.scene().CreateObject("child", parent);
    engine.scene().Destroy(parent);
    // Destroy only marks the object, so the root list still holds it here. Code that walks the
    // roots in the middle of a frame can meet marked objects, while a lookup by name cannot.
    EXPECT_EQ(engine.scene().roots().size(), 1u);
    EXPECT_EQ(engine.scene().Find("parent"), nullptr); // marked objects are no longer found
    engine.Step(0.1f);
    EXPECT_TRUE(engine.scene().roots().empty());
}

TEST_F(EngineTest, ATapReachesTheTopmostSpriteAndUIAboveSprites) {
    GameObject* cam = engine.scene().CreateObject("cam");
    cam->camera = std::make_unique<Camera>();
    // Each sprite is 2 by 2 and sits at the origin, so the two overlap completely and only
    // sortingOrder can decide between them. The higher one is made first, so picking the latest
    // sprite would give the wrong answer.
    auto sprite = [&](const std::string& name, int order) {
        Tracer* t = AddTracer(name);
        t->gameObject()->sprite = std::make_unique<Sprite>();
        t->gameObject()->sprite->size = {2, 2};
        t->gameObject()->sprite->collider = true;
        t->gameObject()->sprite->sortingOrder = order;
        return t;
    };
    sprite("high", 5);
    sprite("low", 1);
    engine.scene().AwakeNew();
    engine.Step(0.01f);
    trace.clear();
    engine.DeliverTap({640, 360}); // the centre of a 1280x720 screen
    EXPECT_EQ(trace, (std::vector<std::string>{"high.Tap"}));

    // A UI image that takes taps covers the sprites.
    GameObject* canvas = engine.scene().CreateObject("canvas");
    canvas->isUI = true;
    GameObject* panel = engine.scene().CreateObject("panel", canvas);
    panel->isUI = true;
    panel->rectSize = {400, 400};
    panel->sprite = std::make_unique<Sprite>();
    // Lays out the new canvas and panel for the screen without running a frame.
    engine.ApplyScreen();
    trace.clear();
    // The panel has no component to record a tap, so the trace stays empty while the result is
    // true: the return value says that something was hit, not that a handler ran.
    EXPECT_TRUE(engine.DeliverTap({640, 360}));
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(engine.DeliverTap({5, 5})); // nothing at the corner
}

TEST_F(EngineTest, UIAnchorsFollowTheScreenAndWorldToScreenMapsTheCamera) {
    GameObject* canvas = engine.scene().CreateObject("canvas");
    canvas->isUI = true;
    GameObject* corner = engine.scene().CreateObject("corner", canvas);
    corner->isUI = true;
    corner->anchor = {1, 1}; // the top-right corner of the screen
    engine.screenWidth = 1920, engine.screenHeight = 1080;
    engine.ApplyScreen();
    EXPECT_NEAR(corner->position().x, 1920, 1e-3);
    EXPECT_NEAR(corner->position().y, 1080, 1e-3);
    // The anchor is a fraction of the screen, so the same {1, 1} now has to give 1280 where it
    // gave 1920. Setting the sizes is not enough in this test; ApplyScreen does the placing.
    engine.screenWidth = 1280, engine.screenHeight = 720;
    engine.ApplyScreen();
    EXPECT_NEAR(corner->position().x, 1280, 1e-3);

    GameObject* cam = engine.scene().CreateObject("cam");
    cam->camera = std::make_unique<Camera>();
    cam->camera->orthographicSize = 5;
    // orthographicSize is half the visible height, so 5 shows 10 units over 720 pixels, or 72
    // pixels a unit. The point 5 right and 5 down lands at x = 640 + 360 = 1000 and y = 360 - 360
    // = 0, which puts y = 0 at the bottom edge.
    Vec3 p = WorldToScreenPoint(cam, {5, -5, 0}, 1280, 720);
    EXPECT_NEAR(p.x, 640 + 5 * 72, 1e-3);
    EXPECT_NEAR(p.y, 0, 1e-3);
}

TEST_F(EngineTest, ReloadKeepsTheKeptObjectAndChangesTheGeneration) {
    int builds = 0;
    std::string error;
    // The engine holds on to this builder and runs it again on a reload, so whatever it captures
    // by reference must live as long as reloads can happen. Here builds counts the runs: one now,
    // and a second by the end of the step below.
    ASSERT_TRUE(engine.LoadFirstScene(
        [&](Scene& s, std::string&) {
            ++builds;
            s.CreateObject("fresh");
            return true;
        },
        error));
    GameObject* kept = engine.scene().CreateObject("kept");
    engine.KeepAcrossLoads(kept);
    // Taken before the reload so that the two generations can be compared. The test asks only that
    // the number differs, not by how much.
    uint64_t before = engine.scene().generation();
    engine.RequestReload();
    engine.Step(0.1f);
    EXPECT_EQ(builds, 2);
    EXPECT_NE(engine.scene().generation(), before);
    // Compares pointers, not just names: the kept object must be the same one, so that pointers
    // held to it stay valid over the reload.
    EXPECT_EQ(engine.scene().Find("kept"), kept);
    EXPECT_NE(engine.scene().Find("fresh"), nullptr);
    // The kept object and one newly built "fresh". A third root would mean that the first "fresh"
    // had survived the reload.
    EXPECT_EQ(engine.scene().roots().size(), 2u);
    EXPECT_EQ(engine.events.lines().back(), "reload");
}

TEST(RandomSource, RangeIsHalfOpenUniformAndRepeatableForASeed) {
    Random a(42), b(42);
    std::vector<int> counts(4, 0);
    for (int i = 0; i < 40000; ++i) {
        int v = a.Range(0, 4);
        ASSERT_EQ(v, b.Range(0, 4));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        ++counts[static_cast<size_t>(v)];
    }
    // 40000 draws over four values give 10000 each on average, with a standard deviation of about
    // 87. The margin of 400 is more than four times that, and the fixed seed makes the outcome the
    // same on each run.
    for (int c : counts) EXPECT_NEAR(c, 10000, 400);
    EXPECT_EQ(a.Range(3, 3), 3); // an empty range gives its lower bound
    Random c(43);
    int same = 0;
    // Each pass compares the first number of seed 42 with the next number of seed 43. With 1000
    // possible values a chance match is rare, about 0.1 expected in 100 passes, so fewer than 5
    // leaves ample room.
    for (int i = 0; i < 100; ++i) same += Random(42).Range(0, 1000) == c.Range(0, 1000);
    EXPECT_LT(same, 5);
}

TEST_F(EngineTest, ACopyPlacedInsideItsOriginalIsCopiedOnce) {
    GameObject* slot = engine.scene().CreateObject("slot");
    engine.scene().CreateObject("picture", slot)->localPosition = {1, 2, 0};
    // The copy becomes a child of the very object being copied. If the children were read after
    // the copy was attached, it would find itself among them; the counts below show that only the
    // picture was there to copy.
    GameObject* copy = engine.scene().Instantiate(slot, slot);
    ASSERT_EQ(slot->childCount(), 2u);
    EXPECT_EQ(slot->child(1), copy);
    ASSERT_EQ(copy->childCount(), 1u); // its own picture, not a copy of itself
    EXPECT_EQ(copy->child(0)->localPosition, Vec3(1, 2, 0));
    EXPECT_EQ(copy->child(0)->childCount(), 0u);
}

namespace {
enum class Phase { Awake, Start, Update };

// Records its calls by phase and, on its first call of one phase, changes the tree.
class TreeChanger : public Component {
    SO_COMPONENT(TreeChanger)
public:
    template <class V>
    void Reflect(V&) {}
    // The phase in which m_Change fires. With the default, a test that sets only m_Change gets its
    // change in the next Update.
    Phase m_When = Phase::Update;
    std::function<void()> m_Change;
    void Awake() override { Called("Awake", Phase::Awake); }
    void Start() override { Called("Start", Phase::Start); }
    void Update() override { Called("Update", Phase::Update); }

private:
    void Called(const char* what, Phase phase) {
        // Reads the object's name at the time of the call, so an object renamed after it was made
        // records its later calls under the new name. The tests use this to tell copies from
        // originals.
        g_trace->push_back(gameObject()->name + "." + what);
        if (phase != m_When || !m_Change) return;
        // The function is moved to a local and the member cleared before the call. The change
        // therefore runs once even if it leads back here, and the function being run does not
        // depend on this component, which the change may remove or destroy. The explicit null is
        // needed because a moved-from std::function has an unspecified value.
        auto change = std::move(m_Change);
        m_Change = nullptr;
        change();
    }
};
} // namespace

TEST_F(EngineTest, TreeChangesDuringAWalkTakeEffectAfterIt) {
    // Roots a, b, c; a has children a1 and a2. The change is made by a1 (or a) from one phase.
    struct Case {
        const char* what;
        std::function<void(Scene&, GameObject* a, GameObject* a1, GameObject* c)> change;
    };
    const std::vector<Case> cases{
        {"a1 moves itself under c",
         [](Scene&, GameObject*, GameObject* a1, GameObject* c) { a1->SetParent(c); }},
        {"a1 moves itself to the top, as a kept object does",
         [](Scene&, GameObject*, GameObject* a1, GameObject*) { a1->SetParent(nullptr, true); }},
        {"a1 moves c under itself",
         [](Scene&, GameObject*, GameObject* a1, GameObject* c) { c->SetParent(a1); }},
        {"a1 adds a root and a child of a",
         [](Scene& s, GameObject* a, GameObject*, GameObject*) {
             // Both additions are called "new", one behind the last root and one behind the last
             // child of a, so a single count of that name covers places the walk has still to
             // reach.
             s.CreateObject("new")->AddComponent<TreeChanger>();
             s.CreateObject("new", a)->AddComponent<TreeChanger>();
         }},
        {"a1 copies a",
         [](Scene& s, GameObject* a, GameObject*, GameObject*) {
             GameObject* copy = s.Instantiate(a, nullptr);
             copy->name = "new";
             // The copied children would otherwise record as a1 and a2, and the count for each
             // original would come to 2 in the next walk.
             for (size_t i = 0; i < copy->childCount(); ++i) copy->child(i)->name = "new";
         }},
    };
    for (Phase phase : {Phase::Awake, Phase::Start, Phase::Update}) {
        const char* phaseName = phase == Phase::Awake ? "Awake" : phase == Phase::Start ? "Start" : "Update";
        for (const Case& k : cases) {
            // A copy is awoken as it is made (with the names of its original).
            if (phase == Phase::Awake && std::string(k.what) == "a1 copies a") continue;
            // Each case needs an untouched tree, so it gets its own engine instead of the
            // fixture's. The components still write to the fixture's trace through g_trace.
            Engine fresh;
            Scene& s = fresh.scene();
            auto add = [&](const char* name, GameObject* parent) {
                GameObject* o = s.CreateObject(name, parent);
                o->AddComponent<TreeChanger>();
                return o;
            };
            GameObject* a = add("a", nullptr);
            GameObject* a1 = add("a1", a);
            add("a2", a);
            add("b", nullptr);
            GameObject* c = add("c", nullptr);
            auto* changer = a1->GetComponent<TreeChanger>();
            changer->m_When = phase;
            // The objects are captured as pointers, while s and k are references. Both outlive the
            // two steps below, and the function runs in the first of them at the latest, or
            // already in AwakeNew when the phase is Awake.
            changer->m_Change = [&s, a, a1, c, &k] { k.change(s, a, a1, c); };
            trace.clear();
            s.AwakeNew();
            fresh.Step(0.1f);
            // Each object there when the walk began is called once; what the walk added is not.
            for (const char* name : {"a", "a1", "a2", "b", "c"})
                EXPECT_EQ(std::count(trace.begin(), trace.end(), std::string(name) + "." + phaseName), 1)
                    << k.what << " in " << phaseName << ": " << name;
            // Only the phase that made the change is checked: with Start, no "new.Start" may
            // appear in this trace. The check is not made for Awake.
            if (phase != Phase::Awake) {
                EXPECT_EQ(std::count(trace.begin(), trace.end(), std::string("new.") + phaseName), 0)
                    << k.what << " in " << phaseName;
            }
            // The next walk sees the changed tree: every object is ticked once.
            trace.clear();
            fresh.Step(0.1f);
            for (const char* name : {"a", "a1", "a2", "b", "c"})
                EXPECT_EQ(std::count(trace.begin(), trace.end(), std::string(name) + ".Update"), 1)
                    << k.what << " after " << phaseName << ": " << name;
        }
    }
}

TEST_F(EngineTest, StartsAndTicksFollowTheTreeAsItIsWhenTheirTurnComes) {
    // Roots a (children a1, a2), b, c and "off" (inactive), each with a changer; a1 changes the
    // tree in its first tick. Expected: the starts and ticks of that frame and of the next.
    using Objects = std::map<std::string, GameObject*>;
    struct Case {
        const char* what;
        std::function<void(Scene&, Objects&)> change;
        // The calls expected in the frame of the change and in the one after it. A bare name is a
        // tick and "name.Start" is a start, in the order in which they must come.
        std::vector<std::string> frame, next;
        // Optional additions made before the first AwakeNew, so that they start together with the
        // rest of the tree. The null default lets the other cases leave it out.
        std::function<void(Scene&, Objects&)> setup = nullptr;
    };
    const std::vector<Case> cases{
        {"a1 deactivates its parent: a2 has no tick from then on",
         [](Scene&, Objects& o) { o["a"]->SetActive(false); },
         {"a", "a1", "b", "c"},
         {"b", "c"}},
        {"a1 moves b under the inactive object",
         [](Scene&, Objects& o) { o["b"]->SetParent(o["off"]); },
         {"a", "a1", "a2", "c"},
         {"a", "a1", "a2", "c"}},
        {"a1 moves c under itself: c ticks at its old place, then at its new one",
         [](Scene&, Objects& o) { o["c"]->SetParent(o["a1"]); },
         {"a", "a1", "a2", "b", "c"},
         {"a", "a1", "c", "a2", "b"}},
        {"a1 destroys its parent: a2 has no tick",
         [](Scene& s, Objects& o) { s.Destroy(o["a"]); },
         {"a", "a1", "b", "c"},
         {"b", "c"}},
        {"a1 destroys itself during its own tick: its other component and its child have none",
         [](Scene& s, Objects& o) { s.Destroy(o["a1"]); },
         {"a", "a1", "a2", "b", "c"},
         {"a", "a2", "b", "c"},
         [](Scene& s, Objects& o) {
             // Gives a1 something still to come after the changer that destroys it: a second
             // component on the same object and a child. Neither name appears in either expected
             // list.
             o["a1"]->AddComponent<Tracer>()->m_Name = "a1 second";
             s.CreateObject("a1 child", o["a1"])->AddComponent<Tracer>()->m_Name = "a1 child";
         }},
        {"a1 takes a2's component off",
         [](Scene&, Objects& o) { o["a2"]->RemoveComponent(o["a2"]->components()[0].get()); },
         {"a", "a1", "b", "c"},
         {"a", "a1", "b", "c"}},
        {"a1 gets a component and wakes it: it starts next frame and ticks in its object's turn",
         [](Scene& s, Objects& o) {
             o["a1"]->AddComponent<Tracer>()->m_Name = "a1 added";
             s.AwakeNew();
         },
         {"a", "a1", "a2", "b", "c"},
         {"a1 added.Start", "a", "a1", "a1 added", "a2", "b", "c"}},
        {"a1 activates the inactive object: it starts next frame",
         [](Scene&, Objects& o) { o["off"]->SetActive(true); },
         {"a", "a1", "a2", "b", "c"},
         {"off.Start", "a", "a1", "a2", "b", "c", "off"}},
        {"a1 copies a under b: the copies start next frame and tick under b",
         [](Scene& s, Objects& o) {
             // The copies are renamed straight away, so their starts and ticks do not read as
             // those of the originals. Child 0 is the copy of a1 and child 1 that of a2, since a
             // copy keeps the order of the children.
             GameObject* copy = s.Instantiate(o["a"], o["b"]);
             copy->name = "a copy";
             copy->child(0)->name = "a1 copy";
             copy->child(1)->name = "a2 copy";
         },
         {"a", "a1", "a2", "b", "c"},
         {"a copy.Start", "a1 copy.Start", "a2 copy.Start", "a", "a1", "a2", "b", "a copy", "a1 copy",
          "a2 copy", "c"}},
    };
    for (const Case& k : cases) {
        Engine fresh;
        Scene& s = fresh.scene();
        Objects o;
        auto add = [&](const char* name, GameObject* parent) {
            GameObject* obj = s.CreateObject(name, parent);
            obj->AddComponent<TreeChanger>();
            return o[name] = obj;
        };
        add("a1", add("a", nullptr));
        add("a2", o["a"]);
        add("b", nullptr);
        add("c", nullptr);
        // Made inactive before AwakeNew, so it gets through the warm-up frame without a start.
        // That is why the case that activates it still expects "off.Start" later.
        add("off", nullptr)->SetActive(false);
        if (k.setup) k.setup(s, o);
        s.AwakeNew();
        fresh.Step(0.1f); // everything active starts and ticks once
        auto* changer = o["a1"]->GetComponent<TreeChanger>();
        // Set only after the warm-up frame, so the change falls in a frame where the original
        // active objects have already started. Any start seen from here on is a result of the
        // change. m_When keeps its default, Update.
        changer->m_Change = [&s, &o, &k] { k.change(s, o); };
        // The calls of a frame, a tick by its object's name (or its tracer's), a start as "name.Start".
        auto frame = [&] {
            trace.clear();
            fresh.Step(0.1f);
            std::vector<std::string> calls;
            for (const std::string& t : trace) {
                size_t dot = t.rfind('.');
                std::string what = t.substr(dot + 1);
                // Awake entries are dropped here. A change that copies an object or calls AwakeNew
                // produces them in the middle of the frame, and the expected lists speak only of
                // starts and ticks.
                if (what == "Update") calls.push_back(t.substr(0, dot));
                if (what == "Start") calls.push_back(t);
            }
            return calls;
        };
        // Each call of frame runs one step, so the order of these two lines matters: the first
        // step makes the change and the second shows the tree after it.
        EXPECT_EQ(frame(), k.frame) << k.what;
        EXPECT_EQ(frame(), k.next) << k.what;
    }
}

namespace {
// Records the end of its life.
class Ender : public Component {
    SO_COMPONENT(Ender)
public:
    template <class V>
    void Reflect(V&) {}
    // Points at a vector owned by the test, which must still exist when the component ends. It has
    // no default target, so it has to be set as soon as the component is added.
    std::vector<std::string>* m_Ends = nullptr;
    void OnDestroy() override { m_Ends->push_back(gameObject()->name); }
};
} // namespace

TEST(SceneDestruction, LivesEndAtTheEndOfTheFrameInSceneOrderWhateverTheOrderOfTheCalls) {
    // Roots a (children a1, a2), b (child b1), c; each object has an Ender. A subtree ends its
    // children first, then itself.
    struct Case {
        const char* what;
        std::function<void(Scene&, std::map<std::string, GameObject*>&)> change;
        std::vector<std::string> ends; // at the end of the frame
    };
    const std::vector<Case> cases{
        {"c, then a, then b1",
         [](Scene& s, auto& o) {
             s.Destroy(o["c"]);
             s.Destroy(o["a"]);
             s.Destroy(o["b1"]);
         },
         {"a1", "a2", "a", "b1", "c"}},
        {"a child, then its parent",
         [](Scene& s, auto& o) {
             s.Destroy(o["a2"]);
             s.Destroy(o["a"]);
         },
         {"a1", "a2", "a"}},
        {"a marked child moved out from under its marked parent still goes",
         [](Scene& s, auto& o) {
             s.Destroy(o["a"]);
             // The mark belongs to a1 itself and goes with it to its new parent. a1 now ends after
             // a, because c comes later in scene order; c is not marked and stays.
             o["a1"]->SetParent(o["c"]);
         },
         {"a2", "a", "a1"}},
        {"an object moved under a marked one goes with it",
         [](Scene& s, auto& o) {
             s.Destroy(o["b"]);
             // c is not marked itself. It goes because it is under b when the frame ends, and as a
             // child it ends before b, after its older sibling b1.
             o["c"]->SetParent(o["b"]);
         },
         {"b1", "c", "b"}},
        {"a component taken off, then its object destroyed: it ends once",
         [](Scene& s, auto& o) {
             o["b1"]->RemoveComponent(o["b1"]->components()[0].get());
             s.Destroy(o["b"]);
         },
         {"b1", "b"}},
        {"components taken off two objects, in reverse order",
         [](Scene&, auto& o) {
             // Only the components go here and their objects stay. The calls are made for c and
             // then a1, yet the ends come as a1, c: removed components too end in scene order.
             o["c"]->RemoveComponent(o["c"]->components()[0].get());
             o["a1"]->RemoveComponent(o["a1"]->components()[0].get());
         },
         {"a1", "c"}},
    };
    for (const Case& k : cases) {
        std::vector<std::string> ends;
        Engine engine;
        Scene& s = engine.scene();
        std::map<std::string, GameObject*> o;
        auto add = [&](const char* name, GameObject* parent) {
            GameObject* obj = s.CreateObject(name, parent);
            obj->AddComponent<Ender>()->m_Ends = &ends;
            return o[name] = obj;
        };
        add("a1", add("a", nullptr));
        add("a2", o["a"]);
        add("b1", add("b", nullptr));
        add("c", nullptr);
        s.AwakeNew();
        engine.Step(0.1f);
        k.change(s, o);
        // Neither Destroy nor RemoveComponent may end a life on the spot. Code that is still
        // running in a component which has just been removed relies on this.
        EXPECT_TRUE(ends.empty()) << k.what;
        engine.Step(0.1f);
        EXPECT_EQ(ends, k.ends) << k.what;
        s.DestroyAll(); // before ends goes
    }
}

TEST_F(EngineTest, AComponentAddedBetweenFramesStartsOnceItIsAwoken) {
    Tracer* a = AddTracer("a");
    engine.scene().AwakeNew();
    engine.Step(0.1f);
    // Its object is already awake and running, but that does not extend to a component added
    // later: two whole steps pass without a start, until AwakeNew is called again. After that its
    // Start comes ahead of the ticks, and its Update follows that of a, the component added first.
    auto* late = a->gameObject()->AddComponent<Tracer>();
    late->m_Name = "late";
    engine.Step(0.1f);
    engine.Step(0.1f); // nothing changed since the last step: still not awoken, so not started
    trace.clear();
    engine.scene().AwakeNew();
    engine.Step(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"late.Start", "a.Update", "late.Update"}));
}

TEST_F(EngineTest, AnimatorsAdvanceWhileTheirObjectIsActiveInTheHierarchy) {
    Scene& s = engine.scene();
    auto animated = [&](const char* name, GameObject* parent) {
        GameObject* o = s.CreateObject(name, parent);
        o->sprite = std::make_unique<Sprite>();
        o->animator = std::make_unique<Animator>();
        // Two pictures at ten a second, so each shows for 0.1 s. A step of 0.15 s lands halfway
        // through the second one, clear of rounding at the boundary.
        o->animator->states["Walk"] = AnimationState{{"one", "two"}, 10};
        o->animator->Play("Walk");
        return o;
    };
    GameObject* parent = s.CreateObject("parent");
    GameObject* child = animated("child", parent); // active itself, under an inactive parent
    GameObject* shown = animated("shown", nullptr);
    parent->SetActive(false);
    s.AwakeNew();
    engine.Step(0.15f);
    EXPECT_EQ(child->sprite->picture, "") << "an inactive parent holds its child's animation";
    EXPECT_EQ(shown->sprite->picture, "two");
    parent->SetActive(true);
    // A hundredth of a second is enough to reach the first picture only if the time spent under
    // the inactive parent was not counted. With the earlier 0.15 s included, the picture would
    // already be "two".
    engine.Step(0.01f);
    EXPECT_EQ(child->sprite->picture, "one");
    // A copy animates, and an animated object destroyed meanwhile is simply gone.
    GameObject* copy = s.Instantiate(shown, parent);
    copy->animator->Play("Walk");
    s.Destroy(shown);
    engine.Step(0.01f);
    engine.Step(0.15f);
    EXPECT_EQ(copy->sprite->picture, "two");
    // The child has now run for 0.01 + 0.01 + 0.15 = 0.17 s of active time, which is in the second
    // picture.
    EXPECT_EQ(child->sprite->picture, "two");
}

TEST_F(EngineTest, StretchingRectanglesFollowTheScreenAndTheObjectsMadeCopiedOrMoved) {
    Scene& s = engine.scene();
    auto ui = [&](const char* name, GameObject* parent, Vec2 size, bool stretch) {
        GameObject* o = s.CreateObject(name, parent);
        o->isUI = true;
        o->rectSize = size;
        o->stretchWidth = o->stretchHeight = stretch;
        return o;
    };
    auto size = [](const GameObject* o) { return std::make_pair(o->rectSize.x, o->rectSize.y); };
    GameObject* canvas = ui("canvas", nullptr, {100, 100}, false);
    GameObject* box = ui("box", canvas, {500, 300}, false);
    GameObject* bar = ui("bar", box, {10, 10}, true);
    engine.screenWidth = 1920, engine.screenHeight = 1080;
    // No ApplyScreen here: Step takes up a changed screen size by itself. The bar fills the box,
    // its direct parent, and not the canvas around it.
    engine.Step(0.01f);
    EXPECT_EQ(size(bar), std::make_pair(500.0f, 300.0f));
    engine.screenWidth = 2220, engine.screenHeight = 1000; // wider: the canvas is 2397.6 units wide
    GameObject* panel = ui("panel", canvas, {10, 10}, true);
    engine.Step(0.01f);
    // The scale follows the height: 1000 / 1080 is about 0.926 pixels a unit, so 2220 pixels make
    // about 2397.6 units while the height stays at 1080. The panel was made after the screen size
    // was set, and it still gets its size in the same step.
    EXPECT_NEAR(panel->rectSize.x, 2220 / (1000.0f / 1080), 0.01f);
    EXPECT_NEAR(panel->rectSize.y, 1080, 0.01f);
    bar->SetParent(canvas); // moved: takes the canvas's size
    engine.Step(0.01f);
    EXPECT_EQ(size(bar), size(panel));
    GameObject* copy = s.Instantiate(bar, box); // copied into the box: takes the box's size
    engine.Step(0.01f);
    EXPECT_EQ(size(copy), std::make_pair(500.0f, 300.0f));
    box->rectSize = {200, 100}; // a rectangle resized in place is followed once the scene is told
    s.Changed();
    engine.Step(0.01f);
    EXPECT_EQ(size(copy), std::make_pair(200.0f, 100.0f));
}

namespace {
// The buttons' target: records which button called it; button 1 shows another object.
class Clicks : public Component {
    SO_COMPONENT(Clicks)
public:
    template <class V>
    void Reflect(V&) {}
    GameObject* m_Show = nullptr;
    // Buttons pass their argument as text, "1" or "2", and it arrives here as a number. Only
    // button 1 changes the scene, so b can be clicked without further effect.
    void Click(int which) {
        g_trace->push_back(which == 1 ? "a.Click" : "b.Click");
        if (which == 1 && m_Show) m_Show->SetActive(true);
    }
    // Lets a button call Click by name: its onClick entry says "Clicks.Click". The table is
    // static, so the returned pointer stays valid after the call.
    const std::vector<Operation>* Operations() const override {
        static const std::vector<Operation> ops{MakeOperation("Click", &Clicks::Click)};
        return &ops;
    }
};

// Shows another object when tapped.
class Shower : public Component {
    SO_COMPONENT(Shower)
public:
    template <class V>
    void Reflect(V&) {}
    GameObject* m_Show = nullptr;
    void OnTap() override {
        g_trace->push_back(gameObject()->name + ".Tap");
        if (m_Show) m_Show->SetActive(true);
    }
};
} // namespace

TEST_F(EngineTest, ATapBelongsToWhatWasPressed) {
    // A at the centre of the screen; tapping it shows B over it, at the same place. Both are
    // sprites, or both UI buttons.
    auto press = [](Engine& e) { e.PointerDown({640, 360}); };
    auto release = [](Engine& e) { e.PointerUp({640, 360}); };
    auto releaseAside = [](Engine& e) { e.PointerUp({5, 5}); };
    auto frame = [](Engine& e) { e.Step(0.1f); };
    auto showB = [](Engine& e) {
        // b lies under the canvas in the button scene and is a root in the sprite scene, so the
        // path depends on which one was built. It is found even though it is inactive.
        e.scene().Find(e.scene().Find("canvas") ? "canvas/b" : "b")->SetActive(true);
    };
    struct Case {
        const char* what;
        // Run in order against a new scene. Pointer calls alone deliver nothing, as the last case
        // shows; taps arrive in a frame step, so each case that expects one has a frame after the
        // release.
        std::vector<std::function<void(Engine&)>> steps;
        std::vector<std::string> taps;
    };
    const std::vector<Case> cases{
        {"two quick taps before a frame both go to A, though the first shows B",
         {press, release, press, release, frame, frame},
         {"a", "a"}},
        {"B appears between press and release: no tap", {press, showB, frame, release, frame}, {}},
        {"released off A: no tap", {press, releaseAside, frame}, {}},
        {"a slow tap, a frame between press and release", {press, frame, frame, release, frame}, {"a"}},
        {"the tap arrives first thing in the next frame", {press, release}, {}},
    };
    // Sprites and buttons reach their handlers in different ways, OnTap and onClick, but must
    // follow the same rules, so each case runs on both.
    for (bool ui : {false, true}) {
        for (const Case& k : cases) {
            Engine e;
            Scene& s = e.scene();
            GameObject* cam = s.CreateObject("cam");
            cam->camera = std::make_unique<Camera>();
            GameObject* a = nullptr;
            GameObject* b = nullptr;
            if (ui) {
                GameObject* canvas = s.CreateObject("canvas");
                canvas->isUI = true;
                auto button = [&](const char* name, const char* arg) {
                    GameObject* o = s.CreateObject(name, canvas);
                    o->isUI = true;
                    o->rectSize = {200, 200};
                    o->sprite = std::make_unique<Sprite>();
                    o->button = std::make_unique<Button>();
                    o->button->onClick.push_back({"Clicks.Click", arg, ""});
                    return o;
                };
                a = button("a", "1");
                b = button("b", "2");
                s.CreateObject("target")->AddComponent<Clicks>()->m_Show = b;
            } else {
                auto sprite = [&](const char* name, int order) {
                    GameObject* o = s.CreateObject(name);
                    o->sprite = std::make_unique<Sprite>();
                    o->sprite->size = {2, 2};
                    o->sprite->collider = true;
                    // b has order 5 against 1 for a, so once shown it covers a completely. A tap
                    // that still reaches a must have been tied to it at the press.
                    o->sprite->sortingOrder = order;
                    return o;
                };
                a = sprite("a", 1);
                b = sprite("b", 5);
                a->AddComponent<Shower>()->m_Show = b;
                b->AddComponent<Shower>();
            }
            // Hidden before the scene wakes, so at the first press a is the only thing under the
            // pointer.
            b->SetActive(false);
            s.AwakeNew();
            e.Step(0.1f);
            trace.clear();
            for (const auto& step : k.steps) step(e);
            std::vector<std::string> taps;
            for (const auto& t : trace) {
                // Sprite and button entries are reduced to the same letter, so one expected list
                // serves both scenes. The other entries in the trace are ignored.
                if (t == "a.Tap" || t == "a.Click") taps.push_back("a");
                if (t == "b.Tap" || t == "b.Click") taps.push_back("b");
            }
            EXPECT_EQ(taps, k.taps) << (ui ? "buttons: " : "sprites: ") << k.what;
        }
    }
}

// Where nobody reads the event lines (the window's own loop) they are not kept; log lines are
// still echoed.
TEST(EventLogListening, LinesAreKeptOnlyWhileRecording) {
    Engine engine;
    engine.events.Record("sound x");
    Log::Info("kept");
    // A recorded event and a log message end up in the same list, so log lines count towards what
    // a reader of the events sees.
    EXPECT_EQ(engine.events.lines().size(), 2u);
    engine.events.Clear();
    // The list was emptied just before, so anything in it at the end must have been added with
    // recording off. An event, an information line and an error are tried, since errors get no
    // exception.
    engine.events.recording = false;
    engine.events.Record("sound x");
    Log::Info("dropped");
    Log::Error("dropped too");
    EXPECT_TRUE(engine.events.lines().empty());
}
