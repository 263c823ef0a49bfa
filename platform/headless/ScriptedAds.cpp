/*
 * Records the game's ad requests and answers them when a command says so. Initialize and
 * LoadRewarded only store callbacks; Command moves the matching one into queue_, and
 * DeliverCallbacks runs that queue. A refused command sets error and leaves the stored requests
 * alone.
 */
#include "platform/headless/ScriptedAds.h"

void ScriptedAds::Initialize(std::function<void()> onComplete) { init_ = std::move(onComplete); }

void ScriptedAds::LoadRewarded(const std::string&,
                               std::function<void(std::shared_ptr<RewardedAd>, const AdError*)> onLoaded) {
    // Requests are answered oldest first.
    loads_.push_back(std::move(onLoaded));
}

void ScriptedAds::DeliverCallbacks() {
    std::vector<std::function<void()>> due;
    // Swapping first means a callback that queues more work adds to the next delivery, not to the
    // list being looped over.
    due.swap(queue_);
    for (auto& fn : due) fn();
}

bool ScriptedAds::Command(const std::string& command, std::string& error) {
    if (command == "init-complete") {
        if (!init_) return error = "the game has not asked the service to initialise", false;
        auto fn = std::move(init_);
        // A moved-from function has an unspecified state; clearing it makes a second init-complete
        // fail until Initialize is called again.
        init_ = nullptr;
        queue_.push_back(std::move(fn));
        return true;
    }
    if (command == "load-succeeds" || command == "load-fails") {
        if (loads_.empty()) return error = "no load request is pending", false;
        auto done = std::move(loads_.front());
        loads_.pop_front();
        if (command == "load-succeeds") {
            std::shared_ptr<RewardedAd> video = AdVideo::Make(*this);
            queue_.push_back([done, video] { done(video, nullptr); });
        } else {
            queue_.push_back([done] {
                // The error lives only during the call, so the receiver must not keep the pointer.
                AdError e{"No fill."};
                done(nullptr, &e);
            });
        }
        return true;
    }
    auto video = showing_.lock();
    if (command == "earn" || command == "close" || command == "fail-to-open") {
        if (!video) return error = "no video is being shown", false;
        // Cleared before the video is told, so a showing begun during those calls is not wiped.
        showing_.reset();
        if (command == "earn") { // watched to the end, then closed
            video->Earn();
            video->Close();
        } else if (command == "close") {
            video->Close();
        } else {
            video->FailToOpen();
        }
        return true;
    }
    return error = "unknown ads command " + command +
                   " (init-complete, load-succeeds, load-fails, earn, close, fail-to-open)",
           false;
}
