// The advertising service of the headless runner: it does nothing by itself and answers only
// the runner's `ads` commands; each answer reaches the game on the next frame.
#pragma once

#include "platform/AdVideo.h"
#include "platform/Ads.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ScriptedAds : public AdsService, private AdVideo::Host {
public:
    void Initialize(std::function<void()> onComplete) override;
    void LoadRewarded(const std::string& adUnitId,
                      std::function<void(std::shared_ptr<RewardedAd>, const AdError*)> onLoaded) override;
    void DeliverCallbacks() override;

    // The runner's commands: init-complete, load-succeeds, load-fails, earn, close, fail-to-open.
    bool Command(const std::string& command, std::string& error);

private:
    void Post(std::function<void()> fn) override { queue_.push_back(std::move(fn)); }
    bool StartShowing(const std::shared_ptr<AdVideo>& video) override {
        showing_ = video;
        return true;
    }

    std::function<void()> init_;
    std::deque<std::function<void(std::shared_ptr<RewardedAd>, const AdError*)>> loads_;
    std::vector<std::function<void()>> queue_;
    std::weak_ptr<AdVideo> showing_;
};
