/*
 * Runs delayed callbacks through two lists guarded by mutex_. Later puts a function with its due
 * time in timers_; the worker thread, or DeliverCallbacks itself in a build without threads, moves
 * it to ready_ when due, and Post adds to ready_ directly. DeliverCallbacks then runs what ready_
 * held. The shown video's state has no lock, so StartShowing, SecondsLeft, PressClose and
 * DeliverCallbacks must stay on one thread.
 */
#include "platform/SimulatedAds.h"

#include "platform/Threads.h"

#include <algorithm>

namespace {
// A build without threads runs the timers on the main loop instead of a worker.
constexpr bool kWorkerThread = kThreadsAvailable;
} // namespace

bool SimulatedAds::StartShowing(const std::shared_ptr<AdVideo>& video) {
    if (showing_) return false;
    showing_ = video;
    shownAt_ = Clock::now();
    earned_ = false;
    return true;
}

SimulatedAds::SimulatedAds(Timing timing) : timing_(timing) {
    if (kWorkerThread) worker_ = std::thread([this] { Worker(); });
}

SimulatedAds::~SimulatedAds() {
    {
        // Without the lock, stop_ could change between Worker's test of it and its wait: the
        // notification would be lost and join would hang.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void SimulatedAds::Worker() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        if (timers_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto next = std::min_element(timers_.begin(), timers_.end(),
                                     [](const auto& a, const auto& b) { return a.first < b.first; });
        if (Clock::now() < next->first) {
            wake_.wait_until(lock, next->first);
            continue;
        }
        ready_.push_back(std::move(next->second)); // handed to the main loop, never run here
        timers_.erase(next);
    }
}

void SimulatedAds::Later(double seconds, std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        timers_.emplace_back(Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(seconds)),
                             std::move(fn));
    }
    wake_.notify_all();
}

void SimulatedAds::Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    ready_.push_back(std::move(fn));
}

void SimulatedAds::Initialize(std::function<void()> onComplete) {
    Later(timing_.initSeconds, std::move(onComplete));
}

void SimulatedAds::LoadRewarded(const std::string&,
                                std::function<void(std::shared_ptr<RewardedAd>, const AdError*)> onLoaded) {
    std::shared_ptr<RewardedAd> video = AdVideo::Make(*this, 1200);
    Later(timing_.loadSeconds, [video, onLoaded] { onLoaded(video, nullptr); });
}

double SimulatedAds::SecondsLeft() const {
    if (!showing_) return 0;
    double gone = std::chrono::duration<double>(Clock::now() - shownAt_).count();
    return std::max(0.0, timing_.videoSeconds - gone);
}

void SimulatedAds::PressClose() {
    if (!showing_) return;
    // The copy keeps the video alive through Close, and since showing_ is already empty,
    // StartShowing accepts another video during that call.
    auto video = showing_;
    showing_.reset();
    video->Close();
}

void SimulatedAds::DeliverCallbacks() {
    // The countdown runs on the main loop's clock: at its end the reward is earned once.
    if (showing_ && !earned_ && SecondsLeft() <= 0) {
        earned_ = true;
        showing_->Earn();
    }
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!kWorkerThread) { // the timers that have run out, in the order they fall due
            std::stable_sort(timers_.begin(), timers_.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            auto now = Clock::now();
            // With timers due at 1, 3 and 5 and now at 3, n ends at 2: two functions move to
            // ready_ and the third timer stays.
            size_t n = 0;
            while (n < timers_.size() && timers_[n].first <= now)
                ready_.push_back(std::move(timers_[n++].second));
            timers_.erase(timers_.begin(), timers_.begin() + static_cast<long>(n));
        }
        // Swapped out so that the callbacks run without the lock: one that calls Later or Post
        // would otherwise deadlock on mutex_. What it posts waits for the next call.
        due.swap(ready_);
    }
    for (auto& fn : due) fn();
}
