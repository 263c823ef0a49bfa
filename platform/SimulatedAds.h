// The desktop's advertising service: a built-in simulation. Initialising and loading finish on
// its own thread after short delays; a shown video is a full-screen countdown with a close
// button drawn over the game by the window. The reward is earned only when the countdown ends;
// closing earlier earns nothing. Every callback is queued and delivered on the main loop.
#pragma once

#include "platform/AdVideo.h"
#include "platform/Ads.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SimulatedAds : public AdsService, private AdVideo::Host {
public:
    struct Timing {
        double initSeconds = 0.8, loadSeconds = 1.5, videoSeconds = 5.0;
    };
    explicit SimulatedAds(Timing timing);
    SimulatedAds() : SimulatedAds(Timing{}) {}
    ~SimulatedAds() override;

    void Initialize(std::function<void()> onComplete) override;
    void LoadRewarded(const std::string& adUnitId,
                      std::function<void(std::shared_ptr<RewardedAd>, const AdError*)> onLoaded) override;
    void DeliverCallbacks() override;

    // The video on screen, for the window to draw and to hand the close button's press to.
    bool Showing() const { return showing_ != nullptr; }
    double SecondsLeft() const;
    bool RewardEarned() const { return earned_; }
    void PressClose();

private:
    using Clock = std::chrono::steady_clock;
    void Later(double seconds, std::function<void()> fn); // runs fn on the main loop after seconds
    void Post(std::function<void()> fn) override;         // runs fn on the main loop next frame
    bool StartShowing(const std::shared_ptr<AdVideo>& video) override;
    void Worker();

    Timing timing_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::pair<Clock::time_point, std::function<void()>>> timers_; // worker thread
    std::vector<std::function<void()>> ready_;                                // for the main loop
    bool stop_ = false;
    std::thread worker_;

    // Main-loop state of the video being shown.
    std::shared_ptr<AdVideo> showing_;
    Clock::time_point shownAt_;
    bool earned_ = false;
};
