// The game's mixer: everything that sounds is summed with headroom, so that effects that
// coincide are squeezed below full scale instead of clipping, while a single effect passes as it
// is; and a minute of the busy level, mixed offline exactly as the window mixes it, never
// reaches full scale.
#include "TestSupport.h"
#include "app/Autoplay.h"
#include "app/Balance.h"
#include "app/GameApp.h"
#include "audio/SoundsManager.h"
#include "kitchen/ResturantManager.h"
#include "platform/Engine.h"
#include "platform/mix/Limiter.h"
#include "platform/mix/Mixer.h"
#include "platform/mix/MixingDevice.h"
#include "save/GlobalInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace {
using so::mix::Limiter;
using so::mix::Mixer;
using so::mix::Pcm;

constexpr int kRate = 44100;

// A tone of the given amplitude (1: full scale) and length.
std::shared_ptr<const Pcm> Tone(float amplitude, size_t samples, float hz = 440) {
    auto pcm = std::make_shared<Pcm>(samples);
    for (size_t i = 0; i < samples; ++i)
        (*pcm)[i] = static_cast<int16_t>(
            std::lround(amplitude * 32767.0f * std::sin(6.2831853f * hz * static_cast<float>(i) / kRate)));
    return pcm;
}

int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

std::vector<int16_t> MixOf(Mixer& mixer, size_t samples) {
    std::vector<int16_t> out(samples);
    mixer.Mix(out.data(), out.size());
    return out;
}
} // namespace

TEST(MixWithHeadroom, CoincidingEffectsStayBelowFullScale) {
    // As on a busy level: two stations finish in the same frame, over the music, at volume 1.
    struct Case {
        const char* what;
        int effects;
        float amplitude;
    };
    for (const Case& k : {Case{"two loud effects", 2, 0.95f}, Case{"two full-scale effects", 2, 1.0f},
                          Case{"six effects over the music", 6, 0.9f}, Case{"eighty at once", 80, 1.0f}}) {
        Mixer mixer(kRate);
        mixer.Play(0, Tone(0.6f, kRate, 220), 1, true, false); // the music
        for (int i = 0; i < k.effects; ++i) mixer.Play(1, Tone(k.amplitude, kRate / 2), 1, false, true);
        const std::vector<int16_t> out = MixOf(mixer, kRate);
        EXPECT_LT(Peak(out), 32767) << k.what;
        EXPECT_LE(Peak(out), static_cast<int>(std::ceil(Limiter::kCeiling * 32767))) << k.what;
        EXPECT_GT(Peak(out), 0.8 * Limiter::kCeiling * 32767) << k.what << ": squeezed, not silenced";
    }
}

TEST(MixWithHeadroom, ASingleEffectPassesUntouchedAndTheGainComesBackAfterAPeak) {
    Mixer mixer(kRate);
    const auto quiet = Tone(0.5f, kRate / 4);
    mixer.Play(1, quiet, 1, false, true);
    const std::vector<int16_t> alone = MixOf(mixer, quiet->size());
    for (size_t i = 0; i < alone.size(); ++i) ASSERT_NEAR(alone[i], (*quiet)[i], 1) << i;

    // Three loud effects at once, then the same quiet one a second later: heard as it is again.
    for (int i = 0; i < 3; ++i) mixer.Play(1, Tone(0.9f, kRate / 10), 1, false, true);
    MixOf(mixer, kRate / 10);
    EXPECT_LT(mixer.limiter().gain(), 0.5f);
    MixOf(mixer, kRate);
    EXPECT_GT(mixer.limiter().gain(), 0.999f);
    mixer.Play(1, quiet, 1, false, true);
    const std::vector<int16_t> after = MixOf(mixer, quiet->size());
    for (size_t i = 0; i < after.size(); ++i) ASSERT_NEAR(after[i], (*quiet)[i], 1) << i;
}

TEST(MixWithHeadroom, ChannelsKeepTheirClipsOneShotsAndVolumes) {
    Mixer mixer(kRate);
    mixer.Play(0, Tone(0.5f, 100), 1, true, false);
    mixer.Play(0, Tone(0.5f, 100), 1, false, true);
    mixer.Play(0, Tone(0.5f, 100), 1, true, false); // replaces the channel's own clip only
    EXPECT_EQ(mixer.sounding(), 2u);
    mixer.StopClip(0);
    EXPECT_EQ(mixer.sounding(), 1u); // the one-shot rings on to its end
    MixOf(mixer, 150);
    EXPECT_EQ(mixer.sounding(), 0u);

    // A channel's volume scales what it sounds; at 0 nothing is heard.
    mixer.Play(2, Tone(0.5f, kRate), 0.5f, true, false);
    EXPECT_NEAR(Peak(MixOf(mixer, 1000)), 0.25 * 32767, 40);
    mixer.SetVolume(2, 0);
    EXPECT_EQ(Peak(MixOf(mixer, 1000)), 0);

    // Past the voices there are, the effect started longest ago gives way; the channel's own
    // clips stay.
    Mixer full(kRate);
    full.Play(3, Tone(0.1f, kRate), 1, true, false);
    for (size_t i = 0; i < Mixer::kVoices + 5; ++i) full.Play(4, Tone(0.1f, kRate), 1, false, true);
    EXPECT_EQ(full.sounding(), Mixer::kVoices);
    full.Stop(4);
    EXPECT_EQ(full.sounding(), 1u);
}

TEST(MixWithHeadroom, WhatIsNotANumberIsSilence) {
    Limiter limiter(kRate);
    std::vector<float> samples{0.5f, std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity(), -3.0f, 0.2f};
    limiter.Process(samples.data(), samples.size());
    EXPECT_FLOAT_EQ(samples[0], 0.5f);
    EXPECT_EQ(samples[1], 0.0f);
    EXPECT_EQ(samples[2], 0.0f);
    EXPECT_NEAR(samples[3], -Limiter::kCeiling, 1e-6);
    for (float s : samples) EXPECT_LE(std::fabs(s), Limiter::kCeiling);
}

TEST(MixWithHeadroom, WithoutAWorkerClipsArePreparedWhileTheGameIsIdle) {
    // With a worker thread, it prepares the clips; without one, idle moments prepare each once.
    so::mix::MixingDevice withWorker(ShippedContent(), kRate);
    EXPECT_FALSE(withWorker.PrepareWhileIdle());
    so::mix::MixingDevice device(ShippedContent(), kRate);
    device.SetPrepareOnDemand(true);
    size_t prepared = 0;
    while (device.PrepareWhileIdle() && prepared < 1000) ++prepared;
    EXPECT_GT(prepared, 10u);
    EXPECT_LT(prepared, 1000u) << "never done";
    // Each was prepared once: none waits any more, and one plays at once.
    EXPECT_FALSE(device.PrepareWhileIdle());
    device.PlayOneShot(0, "button", 1);
    EXPECT_EQ(device.sounding(), 1u);
}

TEST(MixWithHeadroom, AMinuteOfTheBusyLevelAtFullVolumeNeverReachesFullScale) {
    // The shipped clips, synthesised and mixed as the window does (the device prepares a clip when
    // it is first asked for, as where no worker thread runs), a frame's worth of samples per frame.
    so::mix::MixingDevice device(ShippedContent(), kRate);
    device.SetPrepareOnDemand(true);
    BalancePlayer player(ShippedContent());
    player.SetAudio(&device);
    LevelRun run;
    run.restaurant = EnumRestaurantNames::DONUT;
    run.levelIndex = 24; // donut level 25, where stations finish in the same frame
    run.reaction = 0.4f;
    std::string error;
    ASSERT_TRUE(player.Open(run, error)) << error;
    Engine& e = player.app().engine();
    GlobalInfo::g_SoundOn = GlobalInfo::g_MusicOn = true;
    GlobalInfo::g_SoundVolume = GlobalInfo::g_MusicVolume = 1;
    SoundsManager::Instance()->SetVolumeMusicSound();

    Autoplay bot(run.reaction);
    std::vector<int16_t> block(kRate / 60);
    int peak = 0;
    size_t atFullScale = 0, cookedTogether = 0;
    std::vector<bool> wasDone;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        e.Step(1.0f / 60);
        bot.AfterFrame(e);
        // Stations and drink machines that finished on this frame, each with its COOKER_DONE.
        const Restaurant& r = *ResturantManager::Instance()->m_selectedRestaurant;
        std::vector<bool> done;
        for (const Cooker& c : r.m_Cookers) done.push_back(c.m_CookerState == EnumCookerState::COOKED);
        for (const DrinkMachine& m : r.m_DrinkMachines)
            done.push_back(m.m_MachineState == EnumDrinkMachineState::Filled);
        size_t finished = 0;
        for (size_t i = 0; i < done.size() && i < wasDone.size(); ++i)
            finished += done[i] && !wasDone[i] ? 1 : 0;
        cookedTogether += finished >= 2 ? 1 : 0;
        wasDone = done;
        device.Render(block.data(), block.size());
        for (int16_t s : block) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            atFullScale += (s >= 32767 || s <= -32767) ? 1 : 0;
        }
    }
    std::printf("a minute of donut level 25: peak %d of 32767, %zu samples at full scale\n", peak,
                atFullScale);
    EXPECT_GT(bot.taps(), 50) << "the level was played";
    EXPECT_GT(cookedTogether, 0u) << "effects coincided";
    EXPECT_EQ(atFullScale, 0u);
    EXPECT_LT(peak, 32767);
    EXPECT_GT(peak, 16000) << "the level was heard";
    EXPECT_EQ(device.peak(), peak);
}
