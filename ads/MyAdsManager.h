// Rewarded videos: initialises the advertising service once per run, keeps one video loaded,
// shows it when a button asks and grants the reward the button chose once it is earned and the
// video has left the screen, so that nothing the reward resumes runs behind the video. The first
// manager survives scene reloads; later copies remove themselves.
#pragma once

#include "platform/Ads.h"
#include "platform/Component.h"

#include <memory>
#include <string>

// clang-format off
#define SO_ENUM_REWARDS(X)                                                                                   \
    X(DIAMONDS_MAIN_MENU, 0) X(CUSTOMER_MISSED, 1) X(BUY_CUSTOMER_3, 2) X(BUY_TIME, 3) X(DOUBLE_COINS, 4)
// clang-format on
SO_ENUM(EnumRewards, SO_ENUM_REWARDS)

class MyAdsManager : public Component {
    SO_COMPONENT(MyAdsManager)
public:
    SO_OPERATIONS(ShowRewardedAdVideo, CheckReward, HasVideo, VideoOnScreen)
    static MyAdsManager* instance;
    static MyAdsManager* Instance() { return instance; }

    bool m_IsAdsSdkInitialized = false;
    std::string adUnitIdRewardedVideo;
    std::shared_ptr<RewardedAd> rewardedAdVideo;
    int32_t m_counterRetriesrewardedAdVideo = 0;
    EnumRewards m_EnumRewards = EnumRewards::DIAMONDS_MAIN_MENU;

    SO_FIELDS(m_IsAdsSdkInitialized, adUnitIdRewardedVideo, m_counterRetriesrewardedAdVideo, m_EnumRewards)

    void Awake() override;
    void Start() override;
    // Lets go of the loaded video; answers of the service still on their way find no manager.
    void OnDestroy() override;
    ~MyAdsManager() override;

    bool ShowRewardedAdVideo(bool checkIsAdLoaded);
    void CheckReward();
    // Whether a shown video is still on screen (shown, not yet closed or failed to open).
    bool VideoOnScreen() const { return videoOnScreen_; }
    // Whether a video is held (for the runner and tests).
    bool HasVideo() const { return rewardedAdVideo != nullptr; }

    Routine RewardGetDiamonds();
    Routine RewardCustomerMissed();
    Routine RewardBuyCustomer3();
    Routine RewardBuyTime();

private:
    void OnAdsSdkInitialized();
    void RequestRewardedAdVideo();
    void RegisterEventHandlersRewardedAdVideo(RewardedAd& ad);
    // The service reported the reward earned: granted now if the video has gone, else when it
    // closes (a service may report either first).
    void OnRewardEarned();
    void OnVideoClosed();
    bool removed_ = false;
    bool videoOnScreen_ = false;
    bool rewardAwaitingClose_ = false;
    // Shared with the service's callbacks; false once this manager's life has ended.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
