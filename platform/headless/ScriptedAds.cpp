#include "platform/headless/ScriptedAds.h"

class ScriptedAds::Video : public RewardedAd {
public:
    explicit Video(ScriptedAds& owner) : owner_(owner) {}
    bool CanShowAd() const override { return !shown_ && !destroyed_; }
    void Show(std::function<void()> onRewardEarned) override {
        if (!CanShowAd()) return;
        shown_ = true;
        reward_ = std::move(onRewardEarned);
        owner_.showing_ = self_;
        owner_.queue_.push_back([this] {
            if (OnAdFullScreenContentOpened) OnAdFullScreenContentOpened();
            if (OnAdImpressionRecorded) OnAdImpressionRecorded();
        });
    }
    void Destroy() override { destroyed_ = true; }

    ScriptedAds& owner_;
    std::weak_ptr<Video> self_;
    std::function<void()> reward_;
    bool shown_ = false, destroyed_ = false;
};

void ScriptedAds::Initialize(std::function<void()> onComplete) { init_ = std::move(onComplete); }

void ScriptedAds::LoadRewarded(const std::string&,
                               std::function<void(std::shared_ptr<RewardedAd>, const AdError*)> onLoaded) {
    loads_.push_back(std::move(onLoaded));
}

void ScriptedAds::DeliverCallbacks() {
    std::vector<std::function<void()>> due;
    due.swap(queue_);
    for (auto& fn : due) fn();
}

bool ScriptedAds::Command(const std::string& command, std::string& error) {
    if (command == "init-complete") {
        if (!init_) return error = "the game has not asked the service to initialise", false;
        auto fn = std::move(init_);
        init_ = nullptr;
        queue_.push_back(std::move(fn));
        return true;
    }
    if (command == "load-succeeds" || command == "load-fails") {
        if (loads_.empty()) return error = "no load request is pending", false;
        auto done = std::move(loads_.front());
        loads_.pop_front();
        if (command == "load-succeeds") {
            auto video = std::make_shared<Video>(*this);
            video->self_ = video;
            queue_.push_back([done, video] { done(video, nullptr); });
        } else {
            queue_.push_back([done] {
                AdError e{"No fill."};
                done(nullptr, &e);
            });
        }
        return true;
    }
    auto video = showing_.lock();
    if (command == "earn" || command == "close" || command == "fail-to-open") {
        if (!video) return error = "no video is being shown", false;
        showing_.reset();
        if (command == "earn") {
            queue_.push_back([video] {
                if (video->reward_) video->reward_();
                if (video->OnAdFullScreenContentClosed) video->OnAdFullScreenContentClosed();
            });
        } else if (command == "close") {
            queue_.push_back([video] {
                if (video->OnAdFullScreenContentClosed) video->OnAdFullScreenContentClosed();
            });
        } else {
            queue_.push_back([video] {
                if (video->OnAdFullScreenContentFailed)
                    video->OnAdFullScreenContentFailed(AdError{"The video could not be opened."});
            });
        }
        return true;
    }
    return error = "unknown ads command " + command +
                   " (init-complete, load-succeeds, load-fails, earn, close, fail-to-open)",
           false;
}
