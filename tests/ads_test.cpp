// The desktop's simulated advertising service: answers from its own thread arrive only through
// the main loop's delivery, the reward comes only when the countdown ends, an early close earns
// nothing.
#include "platform/SimulatedAds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
// Delivers until pred holds or a second has passed.
template <class Pred>
bool DeliverUntil(SimulatedAds& ads, Pred pred) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!pred() && std::chrono::steady_clock::now() < end) {
        ads.DeliverCallbacks();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
}
} // namespace

TEST(SimulatedAds, CallbacksComeOnlyThroughDeliveryAndTheRewardOnlyAtTheEnd) {
    SimulatedAds ads({0.01, 0.01, 0.15});
    bool initialised = false;
    ads.Initialize([&] { initialised = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_FALSE(initialised); // nothing runs on the service's thread
    ASSERT_TRUE(DeliverUntil(ads, [&] { return initialised; }));

    std::shared_ptr<RewardedAd> video;
    ads.LoadRewarded("unit", [&](std::shared_ptr<RewardedAd> v, const AdError* e) {
        EXPECT_EQ(e, nullptr);
        video = v;
    });
    ASSERT_TRUE(DeliverUntil(ads, [&] { return video != nullptr; }));
    int rewards = 0, closed = 0, opened = 0;
    video->OnAdFullScreenContentClosed = [&] { ++closed; };
    video->OnAdFullScreenContentOpened = [&] { ++opened; };
    ASSERT_TRUE(video->CanShowAd());

    // Closed before the countdown ends: no reward.
    video->Show([&] { ++rewards; });
    EXPECT_TRUE(ads.Showing());
    EXPECT_FALSE(video->CanShowAd());
    ads.DeliverCallbacks();
    EXPECT_EQ(opened, 1);
    ads.PressClose();
    EXPECT_FALSE(ads.Showing());
    ads.DeliverCallbacks();
    EXPECT_EQ(closed, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ads.DeliverCallbacks();
    EXPECT_EQ(rewards, 0);

    // Watched to the end: the reward once, then closed by the player.
    std::shared_ptr<RewardedAd> second;
    ads.LoadRewarded("unit", [&](std::shared_ptr<RewardedAd> v, const AdError*) { second = v; });
    ASSERT_TRUE(DeliverUntil(ads, [&] { return second != nullptr; }));
    second->Show([&] { ++rewards; });
    EXPECT_GT(ads.SecondsLeft(), 0.05);
    ASSERT_TRUE(DeliverUntil(ads, [&] { return rewards > 0; }));
    EXPECT_TRUE(ads.RewardEarned());
    EXPECT_TRUE(ads.Showing()); // the video stays until it is closed
    ads.DeliverCallbacks();
    EXPECT_EQ(rewards, 1);
    ads.PressClose();
    ads.DeliverCallbacks();
    EXPECT_FALSE(ads.Showing());
}
