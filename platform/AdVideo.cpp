/*
 * Carries a rewarded video from Show to its end. Its events are not called directly: Post hands
 * them to the host's queue, and they look up the game's handlers only on delivery.
 */
#include "platform/AdVideo.h"

std::shared_ptr<AdVideo> AdVideo::Make(Host& host, int64_t paidValue) {
    std::shared_ptr<AdVideo> video(new AdVideo(host, paidValue));
    // A weak reference lets Post and Show pass on shared ownership without the video keeping
    // itself alive.
    video->self_ = video;
    return video;
}

void AdVideo::Post(std::function<void(AdVideo&)> fn) {
    std::shared_ptr<AdVideo> self = self_.lock(); // kept until its callbacks are delivered
    host_.Post([self, fn] { fn(*self); });
}

void AdVideo::Show(std::function<void()> onRewardEarned) {
    if (!CanShowAd()) return;
    // Set before the host is asked, so a refused video cannot be shown again either.
    shown_ = true;
    if (!host_.StartShowing(self_.lock())) { // one video at a time
        Post([](AdVideo& v) {
            if (v.OnAdFullScreenContentFailed)
                v.OnAdFullScreenContentFailed(AdError{"Another video is showing."});
        });
        return;
    }
    // Stored only once the host accepts; Earn's queued call reads it.
    reward_ = std::move(onRewardEarned);
    Post([](AdVideo& v) {
        if (v.OnAdFullScreenContentOpened) v.OnAdFullScreenContentOpened();
        if (v.OnAdImpressionRecorded) v.OnAdImpressionRecorded();
        if (v.paid_ > 0 && v.OnAdPaid) v.OnAdPaid(v.paid_, "USD");
    });
}

void AdVideo::Earn() {
    Post([](AdVideo& v) {
        if (v.reward_) v.reward_();
    });
}

void AdVideo::Close() {
    Post([](AdVideo& v) {
        if (v.OnAdFullScreenContentClosed) v.OnAdFullScreenContentClosed();
    });
}

void AdVideo::FailToOpen() {
    Post([](AdVideo& v) {
        if (v.OnAdFullScreenContentFailed)
            v.OnAdFullScreenContentFailed(AdError{"The video could not be opened."});
    });
}
