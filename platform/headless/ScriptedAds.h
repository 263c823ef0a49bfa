// The advertising service of the headless runner: it does nothing by itself and answers only
// the runner's `ads` commands; each answer reaches the game on the next frame.
#pragma once

#include "platform/Ads.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ScriptedAds : public AdsService {
public:
    void Initialize(std::function<void()> onComplete) override;
    void LoadRewarded(const std::string& adUnitId,
                      std::function<void(std::shared_ptr<RewardedAd>, const AdError*)> onLoaded) override;
    void DeliverCallbacks() override;

    // The runner's commands: init-complete, load-succeeds, load-fails, earn, close, fail-to-open.
    bool Command(const std::string& command, std::string& error);

    class Video;

private:
    std::function<void()> init_;
    std::deque<std::function<void(std::shared_ptr<RewardedAd>, const AdError*)>> loads_;
    std::vector<std::function<void()>> queue_;
    std::weak_ptr<Video> showing_;
};
