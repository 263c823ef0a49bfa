/*
 * Runs a rewarded video through its whole cycle: load, show, reward, load the next. Start sets up
 * the advertising service, whose answer leads to the first load; a close or a failure to open
 * leads to the next request. The reward and the close may arrive in either order, so two flags
 * shared by the show, earned and closed steps hold the reward back until the screen is free.
 * CheckReward then starts the routine for the value in m_EnumRewards, which has to be set by then.
 * Callbacks handed to the service share alive_ and leave the manager alone once OnDestroy has
 * cleared it.
 */
#include "ads/MyAdsManager.h"

#include "platform/Application.h"
#include "platform/Engine.h"
#include "save/GlobalInfo.h"
#include "save/PlayerPrefsManager.h"
#include "screens/UIManager.h"

#include <cstdio>

MyAdsManager* MyAdsManager::instance = nullptr;

namespace {
// Null without a current engine as well as without a service, so callers test one result before
// they use either.
AdsService* Service() { return Engine::Current() ? Engine::Current()->ads : nullptr; }
} // namespace

MyAdsManager::~MyAdsManager() {
    // Keeps the static pointer from dangling when OnDestroy has not cleared it; a later copy
    // leaves the first manager's pointer in place.
    if (instance == this) instance = nullptr;
}

void MyAdsManager::Awake() {
    if (instance && instance != this) {
        // Start reads this flag, so a copy never initialises the service a second time.
        removed_ = true;
        gameObject()->RemoveComponent(this); // one manager per run; its object stays
        return;
    }
    instance = this;
    Application::KeepAcrossLoads(gameObject());
}

void MyAdsManager::Start() {
    if (removed_ || instance != this) return;
    AdsService* ads = Service();
    if (!ads) return;
    Engine::Current()->events.Record("ads initialize");
    // The answer may come after the manager's end: the captured flag outlives it and is read
    // before the manager is touched.
    ads->Initialize([this, alive = alive_] {
        if (*alive) OnAdsSdkInitialized();
    });
}

void MyAdsManager::OnDestroy() {
    if (instance != this) return; // a later copy removed itself and holds nothing
    *alive_ = false;
    if (rewardedAdVideo) {
        RewardedAd& ad = *rewardedAdVideo;
        // The closed and failed handlers hold a bare this without asking alive_, so they are
        // detached before Destroy; the ad object is shared and may outlive this manager.
        ad.OnAdPaid = nullptr;
        ad.OnAdImpressionRecorded = nullptr;
        ad.OnAdClicked = nullptr;
        ad.OnAdFullScreenContentOpened = nullptr;
        ad.OnAdFullScreenContentClosed = nullptr;
        ad.OnAdFullScreenContentFailed = nullptr;
        ad.Destroy();
        rewardedAdVideo.reset();
    }
    instance = nullptr;
}

void MyAdsManager::OnAdsSdkInitialized() {
    m_IsAdsSdkInitialized = true;
    RequestRewardedAdVideo();
}

void MyAdsManager::RequestRewardedAdVideo() {
    // At most three requests go out without a video arriving: the counter runs 0, 1, 2, 3 and the
    // fourth call stops here, before any held video is destroyed. A successful load sets it back
    // to 0.
    if (m_counterRetriesrewardedAdVideo > 2) return;
    if (rewardedAdVideo) {
        Engine::Current()->events.Record("ads destroy");
        rewardedAdVideo->Destroy();
        rewardedAdVideo.reset();
    }
    ++m_counterRetriesrewardedAdVideo;
    AdsService* ads = Service();
    if (!ads) return;
    Engine::Current()->events.Record("ads load");
    ads->LoadRewarded(adUnitIdRewardedVideo,
                      [this, alive = alive_](std::shared_ptr<RewardedAd> ad, const AdError* error) {
                          if (!*alive) {
                              // The manager that would have held this video is gone, so nobody
                              // else would destroy it.
                              if (ad) ad->Destroy();
                              return;
                          }
                          if (!ad || error) {
                              Log::Error("Rewarded ad failed to load an ad with error : " +
                                         (error ? error->message : std::string()));
                              return;
                          }
                          m_counterRetriesrewardedAdVideo = 0;
                          rewardedAdVideo = ad;
                          RegisterEventHandlersRewardedAdVideo(*ad);
                      });
}

void MyAdsManager::RegisterEventHandlersRewardedAdVideo(RewardedAd& ad) {
    ad.OnAdPaid = [](int64_t value, const std::string& currency) {
        Log::Info("Rewarded ad paid " + std::to_string(value) + " " + currency + ".");
    };
    ad.OnAdImpressionRecorded = [] { Log::Info("Rewarded ad recorded an impression."); };
    ad.OnAdClicked = [] { Log::Info("Rewarded ad was clicked."); };
    ad.OnAdFullScreenContentOpened = [] { Log::Info("Rewarded ad full screen content opened."); };
    ad.OnAdFullScreenContentClosed = [this] { OnVideoClosed(); };
    ad.OnAdFullScreenContentFailed = [this](const AdError&) {
        // A video that failed to open earns nothing: both flags are dropped before another is
        // requested.
        videoOnScreen_ = false;
        rewardAwaitingClose_ = false;
        RequestRewardedAdVideo();
    };
}

void MyAdsManager::OnRewardEarned() {
    if (videoOnScreen_)
        rewardAwaitingClose_ = true;
    else
        CheckReward();
}

void MyAdsManager::OnVideoClosed() {
    videoOnScreen_ = false;
    if (rewardAwaitingClose_) {
        // Cleared before the grant, so one earned reward is granted once.
        rewardAwaitingClose_ = false;
        CheckReward();
    }
    RequestRewardedAdVideo();
}

// With checkIsAdLoaded set it only asks whether a video could be shown. True comes from such a
// query alone: a call that shows the video returns false too.
bool MyAdsManager::ShowRewardedAdVideo(bool checkIsAdLoaded) {
    if (!rewardedAdVideo || !m_IsAdsSdkInitialized) return false;
    bool canShow = rewardedAdVideo->CanShowAd();
    if (!canShow || checkIsAdLoaded) return canShow;
    Engine::Current()->events.Record("ads show");
    // Set before Show, so that a reward reported during the call already waits for the close.
    videoOnScreen_ = true;
    rewardAwaitingClose_ = false;
    rewardedAdVideo->Show([this, alive = alive_] {
        if (*alive) OnRewardEarned();
    });
    return false;
}

void MyAdsManager::CheckReward() {
    // Read when the reward is granted, not when the video is shown.
    switch (m_EnumRewards) {
    case EnumRewards::DIAMONDS_MAIN_MENU:
        StartRoutine(this, RewardGetDiamonds());
        break;
    case EnumRewards::CUSTOMER_MISSED:
        StartRoutine(this, RewardCustomerMissed());
        break;
    case EnumRewards::BUY_CUSTOMER_3:
        StartRoutine(this, RewardBuyCustomer3());
        break;
    case EnumRewards::BUY_TIME:
        StartRoutine(this, RewardBuyTime());
        break;
    case EnumRewards::DOUBLE_COINS:
        break;
    }
}

Routine MyAdsManager::RewardGetDiamonds() {
    co_await NextFrame{};
    UIManager* ui = UIManager::Instance();
    if (ui) ui->SelectDialogueBoxItemRecieved(static_cast<int>(enumRecievedItems::Diamonds), "10");
    // Granted even without a UI. The amount must match the "10" in the dialog, and it is added
    // before the label is written: 25 diamonds then show as 35.
    GlobalInfo::AddDiamonds(10);
    if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance())
        prefs->SetPlayerPrefsData(enumPlayerPrefsData::Diamonds);
    if (ui && ui->m_TxtDiamondsMainMenu && ui->m_TxtDiamondsMainMenu->text)
        ui->m_TxtDiamondsMainMenu->text->text = std::to_string(GlobalInfo::g_Diamonds);
}

// This routine and the next two differ only in the dialog id they hand to the UI; without a UI
// they do nothing.
Routine MyAdsManager::RewardCustomerMissed() {
    co_await NextFrame{};
    if (UIManager* ui = UIManager::Instance())
        ui->OnDialogueBoxLevelFailedCloseRewardAD(static_cast<int>(EnumDialogueBoxes::CustomerMissed));
}

Routine MyAdsManager::RewardBuyCustomer3() {
    co_await NextFrame{};
    if (UIManager* ui = UIManager::Instance())
        ui->OnDialogueBoxLevelFailedCloseRewardAD(static_cast<int>(EnumDialogueBoxes::OutOfCustomer));
}

Routine MyAdsManager::RewardBuyTime() {
    co_await NextFrame{};
    if (UIManager* ui = UIManager::Instance())
        ui->OnDialogueBoxLevelFailedCloseRewardAD(static_cast<int>(EnumDialogueBoxes::OutOfTime));
}
