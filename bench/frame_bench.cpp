// One frame tick of a scene with 1,000 objects and 100 running tweens, headless.
#include "platform/Engine.h"
#include "platform/Store.h"
#include "platform/headless/TempDir.h"

#include <benchmark/benchmark.h>

namespace {
// A component that does a little work each frame, like a manager's tick.
class Ticker : public Component {
    SO_COMPONENT(Ticker)
public:
    float m_Timer = 0;
    SO_FIELDS(m_Timer)
    void Update() override {
        m_Timer += Time::deltaTime();
        // Starts again from zero and drops the excess, so the value stays bounded however long the
        // benchmark runs.
        if (m_Timer > 1) m_Timer = 0;
    }
};

// Builds 50 groups of one root and 19 items, 1,000 objects in all. Items with an even index tick,
// ten per group, which makes 500 Tickers.
void BM_FrameTick(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.scene();
    std::vector<GameObject*> objects;
    for (int group = 0; group < 50; ++group) {
        GameObject* root = scene.CreateObject("group" + std::to_string(group));
        objects.push_back(root);
        for (int i = 0; i < 19; ++i) {
            GameObject* o = scene.CreateObject("item" + std::to_string(i), root);
            o->sprite = std::make_unique<Sprite>();
            o->sprite->sortingOrder = i;
            if (i % 2 == 0) o->AddComponent<Ticker>();
            objects.push_back(o);
        }
    }
    scene.AwakeNew();
    // Roots sit at multiples of 20 in `objects`, so stepping by 10 picks each group's root and its
    // item 9: 50 of each, the last at index 990. The loop count of -1 keeps the tweens running
    // past their one second, which is only 60 steps.
    for (int i = 0; i < 100; ++i)
        Tweens::Scale(objects[static_cast<size_t>(i) * 10], {2, 2, 2}, 1.0f).SetLoops(-1, LoopType::Yoyo);
    // One untimed step, so that first-frame work stays out of the measurement.
    engine.Step(1.0f / 60);
    for (auto _ : state) engine.Step(1.0f / 60);
    state.counters["objects"] = static_cast<double>(objects.size());
    // Read after the loop, so it shows how many tweens were still active at the end.
    state.counters["tweens"] = static_cast<double>(engine.tweens.activeCount());
}
BENCHMARK(BM_FrameTick)->Unit(benchmark::kMicrosecond);

// How a frame tick grows with the scene: N objects in groups of 20, every other one ticking, a
// tenth of the groups' roots scaling in tweens.
void BM_FrameTickObjects(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    Scene& scene = engine.scene();
    std::vector<GameObject*> roots;
    // Roots and items both advance `made`, and the inner loop also checks it, so the total is
    // exact even when the last group is partial: 30 objects would be one group of 20 and one of
    // 10.
    for (int made = 0; made < count;) {
        GameObject* root = scene.CreateObject("group");
        roots.push_back(root);
        ++made;
        for (int i = 0; i < 19 && made < count; ++i, ++made) {
            GameObject* o = scene.CreateObject("item", root);
            o->sprite = std::make_unique<Sprite>();
            o->sprite->sortingOrder = i;
            if (i % 2 == 0) o->AddComponent<Ticker>();
        }
    }
    scene.AwakeNew();
    // 100 objects have 5 roots and get 1 tween; 1,000 get 5 and 10,000 get 50.
    for (size_t i = 0; i < roots.size(); i += 10)
        Tweens::Scale(roots[i], {2, 2, 2}, 1.0f).SetLoops(-1, LoopType::Yoyo);
    engine.Step(1.0f / 60);
    for (auto _ : state) engine.Step(1.0f / 60);
    state.counters["objects"] = count;
    // The rate flag multiplies by the iterations and divides by the time, and kInvert turns
    // objects per second into seconds per object. With 1,000 objects and a 20 us tick, that is 5e7
    // per second, inverted to 2e-8 s, shown as 20n.
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameTickObjects)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A save of a full store: every key the game writes, for all four restaurants.
void BM_SaveFullStore(benchmark::State& state) {
    // Declared before the store, so the folder outlives it.
    TempDir dir;
    Engine engine;
    Store store(dir.path() + "/settings.json");
    const char* restaurants[] = {"DONUT", "STEAK", "ICECREAM", "BURGER"};
    const char* groups[] = {"DonutCooker", "DonutDish",    "WaffleCooker", "WaffleDish",
                            "SteakCooker", "SteakDish",    "Drinks",       "BurgerPattyCooker",
                            "BurgerDish",  "IcecreamDish", "ConeDish"};
    // Each restaurant sets 1 + 1 + 11 + 30 = 43 distinct keys, 172 for the four; the six settings
    // after the loop bring that to 178.
    for (const char* r : restaurants) {
        store.SetInt(r, 0);
        store.SetInt(std::string("TotalLevelsUnlocked") + r, 30);
        for (const char* g : groups) store.SetInt(std::string(g) + r, 3);
        for (int level = 1; level <= 30; ++level)
            store.SetInt(r + std::to_string(level) + "TutorialShown", 1);
    }
    store.SetInt("MusicOnOff", 1);
    store.SetInt("SoundOnOff", 1);
    store.SetFloat("MusicVol", 0.2f);
    store.SetFloat("SoundVol", 0.75f);
    store.SetInt("Diamonds", 1234);
    store.SetInt("NewKitchenUnlocked", -1);
    // Only Save is timed. No key changes between iterations, so each call has the same values to
    // save.
    for (auto _ : state) benchmark::DoNotOptimize(store.Save());
    state.counters["keys"] = static_cast<double>(store.values().size());
}
BENCHMARK(BM_SaveFullStore)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
