// The end of a component's life: OnDestroy on every way a component goes, audio channels that
// stop and hand their device channel back, effects that never cut each other off, and what a
// reload leaves behind of the old scene (nothing that still runs).
#include "TestSupport.h"
#include "ads/MyAdsManager.h"
#include "app/GameApp.h"
#include "audio/SoundsManager.h"
#include "platform/Engine.h"
#include "platform/Invoke.h"
#include "save/GlobalInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {
// A device that keeps what each channel is sounding: its own clip and its one-shots.
class RecordingDevice : public AudioDevice {
public:
    struct Sounding {
        std::string clip;
        bool loop = false;
        std::vector<std::string> oneShots;
    };
    std::map<int, Sounding> channels;
    int highestId = -1;

    void Play(int c, const std::string& clip, float, bool loop) override {
        Note(c);
        channels[c].clip = clip;
        channels[c].loop = loop;
    }
    void PlayOneShot(int c, const std::string& clip, float) override {
        Note(c);
        channels[c].oneShots.push_back(clip);
    }
    void StopClip(int c) override { channels[c].clip.clear(); }
    void Stop(int c) override { channels[c] = {}; }
    void SetVolume(int c, float) override { Note(c); }
    bool HasClip(const std::string&) const override { return true; }

    // Looping clips sounding on any channel.
    std::vector<std::string> Loops() const {
        std::vector<std::string> out;
        for (const auto& [id, s] : channels)
            if (!s.clip.empty() && s.loop) out.push_back(s.clip);
        return out;
    }
    size_t SoundsOn(int c) const {
        auto it = channels.find(c);
        if (it == channels.end()) return 0;
        return it->second.oneShots.size() + (it->second.clip.empty() ? 0 : 1);
    }

private:
    void Note(int c) { highestId = std::max(highestId, c); }
};

int g_destroyed = 0;

// Loops a clip on its channel from its start, counts its end of life, and may act in OnDestroy.
class Looper : public Component {
    SO_COMPONENT(Looper)
public:
    template <class V>
    void Reflect(V&) {}
    std::function<void()> m_AtEnd;
    void Start() override {
        auto* channel = gameObject()->GetComponent<AudioChannel>();
        channel->SetClip("music");
        channel->SetLoop(true);
        channel->Play();
    }
    void OnDestroy() override {
        ++g_destroyed;
        if (m_AtEnd) m_AtEnd();
    }
};

struct LifecycleTest : ::testing::Test {
    RecordingDevice device;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::function<void(Scene&)> build = [](Scene& s) {
        GameObject* o = s.CreateObject("music");
        o->AddComponent<AudioChannel>();
        o->AddComponent<Looper>();
    };
    void SetUp() override {
        g_destroyed = 0;
        engine->audio = &device;
        std::string error;
        ASSERT_TRUE(engine->LoadFirstScene(
            [this](Scene& s, std::string&) {
                build(s);
                return true;
            },
            error));
        engine->Step(0.1f);
    }
    GameObject* Music() { return engine->scene().Find("music"); }
};
} // namespace

TEST_F(LifecycleTest, EveryEndOfLifeStopsTheSoundAndHandsTheChannelBack) {
    struct Case {
        const char* how;
        std::function<void(LifecycleTest&)> end;
    };
    const std::vector<Case> cases{
        {"its object is destroyed", [](LifecycleTest& t) { t.engine->scene().Destroy(t.Music()); }},
        {"the channel is taken off",
         [](LifecycleTest& t) { t.Music()->RemoveComponent(t.Music()->GetComponent<AudioChannel>()); }},
        {"the scene is reloaded", [](LifecycleTest& t) { t.engine->RequestReload(); }},
    };
    for (const Case& k : cases) {
        engine.reset();
        engine = std::make_unique<Engine>();
        SetUp();
        ASSERT_EQ(device.Loops(), std::vector<std::string>{"music"}) << k.how;
        k.end(*this);
        engine->Step(0.1f);
        if (std::string(k.how) == "the scene is reloaded") {
            EXPECT_EQ(g_destroyed, 1) << k.how;
            engine->Step(0.1f); // the new scene's music starts
            EXPECT_EQ(device.Loops(), std::vector<std::string>{"music"}) << k.how << ": one music stream";
        } else {
            EXPECT_TRUE(device.Loops().empty()) << k.how;
            EXPECT_EQ(device.openChannels(), 0) << k.how;
        }
    }
    // The engine shutting down ends every life, and the device gets every channel back.
    engine.reset();
    EXPECT_EQ(device.openChannels(), 0);
    EXPECT_TRUE(device.Loops().empty());
}

TEST_F(LifecycleTest, ReloadsReuseTheDeviceChannels) {
    for (int i = 0; i < 20; ++i) {
        engine->RequestReload();
        engine->Step(0.1f);
        engine->Step(0.1f);
    }
    EXPECT_EQ(device.Loops(), std::vector<std::string>{"music"});
    EXPECT_EQ(device.openChannels(), 1);
    EXPECT_EQ(device.highestId, 0); // the one id, handed back and given out again
    EXPECT_EQ(g_destroyed, 20);
}

TEST_F(LifecycleTest, NothingOfTheOldSceneRunsAfterAReload) {
    // A routine, a delayed call and a tween of the old scene, and an OnDestroy that makes and
    // destroys objects while the scene goes.
    std::vector<std::string> ran;
    GameObject* old = Music();
    Component* looper = old->GetComponent<Looper>();
    auto steps = [](std::vector<std::string>& out) -> Routine {
        for (;;) {
            co_await NextFrame{};
            out.push_back("routine");
        }
    };
    StartRoutine(looper, steps(ran));
    InvokeLater(
        looper, [&] { ran.push_back("call"); }, 0.5f);
    GameObject* other = engine->scene().CreateObject("other");
    Tweens::Scale(other, {2, 2, 2}, 1).OnComplete([&] { ran.push_back("tween"); });
    static_cast<Looper*>(looper)->m_AtEnd = [this, other] {
        engine->scene().CreateObject("made while going");
        engine->scene().Destroy(other);
    };
    engine->RequestReload();
    engine->Step(0.1f); // the old scene's last frame: the reload comes at its end
    ran.clear();
    for (int i = 0; i < 20; ++i) engine->Step(0.1f);
    EXPECT_EQ(ran, std::vector<std::string>{});
    EXPECT_EQ(engine->scheduler.runningRoutines(), 0u);
    EXPECT_EQ(engine->tweens.activeCount(), 0u);
    ASSERT_EQ(engine->scene().roots().size(), 1u); // only the new scene's object
    EXPECT_EQ(engine->scene().roots()[0]->name, "music");
}

TEST(SoundEffects, EffectsInQuickSuccessionOnOneChannelBothSound) {
    RecordingDevice device;
    Engine engine;
    engine.audio = &device;
    GlobalInfo::ResetToInitial();
    GameObject* o = engine.scene().CreateObject("sounds");
    auto* click = o->AddComponent<AudioChannel>();
    auto* sounds = o->AddComponent<SoundsManager>();
    sounds->m_SoundSourceGamplayClick = click;
    sounds->m_Sounds = {{EnumSounds::BUTTON, "button"}, {EnumSounds::GAMEPLAY_CLICK, "click"}};
    sounds->PlaySound(EnumSounds::BUTTON, click);
    sounds->PlaySound(EnumSounds::GAMEPLAY_CLICK, click);
    sounds->PlaySound(EnumSounds::GAMEPLAY_CLICK, click);
    EXPECT_EQ(device.SoundsOn(0), 3u);
    // A new clip of the channel's own stops only that clip; the effects ring on.
    click->SetClip("loop");
    click->SetLoop(true);
    click->Play();
    click->SetClip("other");
    EXPECT_EQ(device.channels[0].oneShots, (std::vector<std::string>{"button", "click", "click"}));
    EXPECT_TRUE(device.channels[0].clip.empty());
}

TEST(SoundEffects, HomeAndRetryLeaveOneMusicStream) {
    TempDir temp;
    RecordingDevice device;
    GameOptions options;
    options.contentDir = ShippedContent();
    options.saveDir = temp.path();
    GameApp app(options);
    app.audio = [&device] { return &device; };
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    auto wait = [&](float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) app.engine().Step(0.05f);
    };
    auto call = [&](const char* op, const char* arg) {
        ASSERT_TRUE(CallOperation(app.engine().scene(), op, arg, "", error)) << op << ": " << error;
    };
    for (const char* leave : {"UIManager.BtnHomeClick", "UIManager.OnBtnRetry"}) {
        wait(3.1f);
        EXPECT_EQ(device.Loops(), std::vector<std::string>{"music_menu"}) << leave;
        call("UIManager.SelectRestaurant", "DONUT");
        call("UIManager.SelectLevel", "0");
        wait(0.1f);
        EXPECT_EQ(device.Loops().size(), 1u) << leave << ": the gameplay music alone";
        EXPECT_NE(device.Loops(), std::vector<std::string>{"music_menu"}) << leave;
        call("UIManager.OnBtnPause", "");
        wait(0.1f);
        call(leave, "");
        wait(0.1f);
        EXPECT_TRUE(device.Loops().empty()) << leave << ": the old music stopped with its scene";
    }
    wait(3.1f);
    EXPECT_EQ(device.Loops(), std::vector<std::string>{"music_menu"});
}

namespace {
// An advertising service that answers when the test says so.
class HeldAds : public AdsService {
public:
    class Video : public RewardedAd {
    public:
        bool CanShowAd() const override { return !destroyed; }
        void Show(std::function<void()>) override {}
        void Destroy() override { destroyed = true; }
        bool destroyed = false;
    };
    std::function<void()> init;
    std::vector<std::function<void(std::shared_ptr<RewardedAd>, const AdError*)>> loads;
    void Initialize(std::function<void()> onComplete) override { init = std::move(onComplete); }
    void LoadRewarded(const std::string&,
                      std::function<void(std::shared_ptr<RewardedAd>, const AdError*)> onLoaded) override {
        loads.push_back(std::move(onLoaded));
    }
    void DeliverCallbacks() override {}
};
} // namespace

TEST(AdsLifecycle, TheManagerLetsGoOfItsVideoAndLateAnswersFindNoManager) {
    // One run ends holding a video, another with a request still on its way.
    for (bool answered : {true, false}) {
        HeldAds ads;
        auto video = std::make_shared<HeldAds::Video>();
        {
            Engine engine;
            engine.ads = &ads;
            engine.scene().CreateObject("ads")->AddComponent<MyAdsManager>();
            engine.scene().AwakeNew();
            engine.Step(0.1f);
            ASSERT_TRUE(ads.init);
            ads.init();
            ASSERT_EQ(ads.loads.size(), 1u);
            if (answered) ads.loads[0](video, nullptr);
            ASSERT_EQ(MyAdsManager::Instance()->HasVideo(), answered);
            EXPECT_FALSE(video->destroyed);
        }
        EXPECT_EQ(MyAdsManager::Instance(), nullptr);
        if (!answered) ads.loads[0](video, nullptr); // the answer comes after the manager is gone
        EXPECT_TRUE(video->destroyed) << (answered ? "held" : "answered late");
    }
}
