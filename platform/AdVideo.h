// A rewarded video of the game's simulated advertising services (the desktop's countdown and the
// runner's scripted one): it shows once, then earns its reward, is closed or fails to open, and
// each of its callbacks reaches the game through its service's main-loop queue.
#pragma once

#include "platform/Ads.h"

#include <cstdint>
#include <functional>
#include <memory>

class AdVideo final : public RewardedAd {
public:
    // What a service does for its videos.
    class Host {
    public:
        virtual ~Host() = default;
        // Queues fn for the main loop's next delivery.
        virtual void Post(std::function<void()> fn) = 0;
        // The video goes on screen; false when the service cannot show it now.
        virtual bool StartShowing(const std::shared_ptr<AdVideo>& video) = 0;
    };

    // A loaded video of host; paidValue > 0: the paid event's value (in USD) when it opens.
    static std::shared_ptr<AdVideo> Make(Host& host, int64_t paidValue = 0);

    bool CanShowAd() const override { return !shown_ && !destroyed_; }
    void Show(std::function<void()> onRewardEarned) override;
    void Destroy() override { destroyed_ = true; }

    // How a shown video goes on: the reward earned (the video stays until it is closed), closed
    // by the viewer, or failed to open. Each queues its callbacks.
    void Earn();
    void Close();
    void FailToOpen();

private:
    AdVideo(Host& host, int64_t paidValue) : host_(host), paid_(paidValue) {}
    void Post(std::function<void(AdVideo&)> fn);

    Host& host_;
    int64_t paid_;
    std::weak_ptr<AdVideo> self_;
    std::function<void()> reward_;
    bool shown_ = false, destroyed_ = false;
};
