// The advertising service behind rewarded videos. Every callback of a service reaches the game
// on the main loop: a binding queues what its own threads (or the runner's commands) report and
// the engine delivers the queue at the start of the next frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct AdError {
    std::string message;
};

// A loaded rewarded video.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual bool CanShowAd() const = 0;
    // Plays the video full-screen; onRewardEarned comes only when the viewer earned the reward.
    virtual void Show(std::function<void()> onRewardEarned) = 0;
    virtual void Destroy() = 0;

    // Events of the loaded video, registered by the game.
    std::function<void(int64_t value, const std::string& currency)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
};

class AdsService {
public:
    virtual ~AdsService() = default;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    // Either ad or error may be missing.
    virtual void
    LoadRewarded(const std::string& adUnitId,
                 std::function<void(std::shared_ptr<RewardedAd> ad, const AdError* error)> onLoaded) = 0;
    // Runs the callbacks queued since the last call (the engine calls it once per frame).
    virtual void DeliverCallbacks() = 0;
};
