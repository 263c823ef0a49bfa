// A rewarded video watched from a level-failed dialog with the window's own simulated service:
// the level stands still while the dialog and the video over it are open, also after the reward
// was earned and the video still shows, and play resumes once the video has closed.
#include "ShippedGame.h"
#include "TestSupport.h"
#include "ads/MyAdsManager.h"
#include "app/GameApp.h"
#include "app/GameHooks.h"
#include "app/Paths.h"
#include "app/Runner.h"
#include "kitchen/ResturantManager.h"
#include "platform/AdVideo.h"
#include "platform/SimulatedAds.h"
#include "screens/UIManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace {

// Fixture for the tests that drive a whole game. A script brings the level to a chosen state, then
// the test steps frames itself and reads fields back by path, so the same GameApp has to serve
// every call in a test.
class VideoOverDialog : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = std::make_unique<GameApp>(SeededShippedGame(save_, 7));
        // ads_ only borrows the service: ownership leaves with the returned pointer, and the raw
        // copy is kept so that a test can press the video's close button and ask what it shows.
        app_->makeAds = [this] {
            auto ads = std::make_unique<SimulatedAds>(SimulatedAds::Timing{0, 0, kVideoSeconds});
            ads_ = ads.get();
            return ads;
        };
        std::string error;
        ASSERT_TRUE(app_->Start(error)) << error;
    }

    // Each call gets a fresh runner on the shared app, so game state carries over between scripts.
    // A non-zero code records a failure with the script's output, and the returned false lets
    // ASSERT_TRUE stop the test.
    bool Script(const std::string& text) {
        std::ostringstream out;
        ScriptRunner runner(*app_, out);
        InstallGameHooks(runner, *app_);
        std::istringstream in(text);
        int code = runner.Run(in);
        EXPECT_EQ(code, 0) << out.str();
        return code == 0;
    }

    // Reads a numeric field, widening an integer to double. A path that cannot be read fails the
    // test but does not end it, because EXPECT_TRUE lets the function go on to its return.
    double Number(const std::string& path) {
        PathValue v;
        std::string error;
        EXPECT_TRUE(GetPath(app_->engine(), path, v, error)) << error;
        return v.kind == PathValue::Kind::Float ? v.f : static_cast<double>(v.i);
    }
    // Gives the value as text, so enums and booleans are compared by their written form, such as
    // "DialogueOpen" or "true".
    std::string Name(const std::string& path) {
        PathValue v;
        std::string error;
        EXPECT_TRUE(GetPath(app_->engine(), path, v, error)) << error;
        return FormatValue(v);
    }

    // False also while there is no manager instance yet, so it can be polled at any time.
    static bool VideoLoaded() { return MyAdsManager::Instance() && MyAdsManager::Instance()->HasVideo(); }

    // Frames of the window's pace, while the service's clock runs in real time.
    void Frames(int n) {
        // Game time and real time part here: 120 frames move the game on by 2 s, while the sleeps
        // add up to at least 0.12 s of real time.
        for (int i = 0; i < n; ++i) {
            app_->engine().Step(1 / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Tests the condition before each frame, so one that already holds costs no frame. The limit
    // is 2 s of real time, not a number of frames, and the final call lets a condition met by the
    // very last frame count.
    template <class Pred>
    bool FramesUntil(Pred pred) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!pred() && std::chrono::steady_clock::now() < end) Frames(1);
        return pred();
    }

    // Short enough to be earned well inside the 2 s limit of FramesUntil, yet much longer than the
    // two frames after which the early-close test presses close.
    static constexpr double kVideoSeconds = 0.1;
    // Declared before app_, so it is destroyed after it: the save folder outlives the game that
    // uses it.
    TempDir save_;
    std::unique_ptr<GameApp> app_;
    SimulatedAds* ads_ = nullptr;
};

// Timers that show whether the level is running. Index [0] needs a customer or cooker to be there,
// so the scripts wait for the level to get going before these are read.
const char* const kCustomer = "CustomersManager.m_Customers[0].m_WaitingTimer";
const char* const kFryer = "ResturantManager.m_selectedRestaurant.m_Cookers[0].m_Timer";
const char* const kLevelTime = "LevelsManager.m_LevelTimeCounter";

// Checks both halves: the timers stay equal while the video is up, and grow after it has closed.
// Equality alone would also pass for a timer that had stopped for good.
TEST_F(VideoOverDialog, TheLevelStandsStillUntilTheWatchedVideoHasClosed) {
    // Donut level 3 as a returning player: a customer waiting, a donut cooking, then too many
    // walk-outs.
    ASSERT_TRUE(Script("set store.DONUT1TutorialShown 1\nset store.DONUT3Introduced 1\nwait 3.1\n"
                       "call UIManager.SelectRestaurant DONUT\ncall UIManager.SelectLevel 2\nwait 0.35\n"
                       "call UIManager.SelectDialogueBoxLevelStart NONE\nwait 6\ntap DonutRaw\nwait 0.5\n"
                       "expect CustomersManager.m_Customers[0].m_CustomerState == WAITING_IDLE\n"
                       "expect ResturantManager.m_selectedRestaurant.m_Cookers[0].m_CookerState == UNCOOKED\n"
                       "call UIManager.SelectDialogueBoxLevelFailed CustomerMissed\n"));
    ASSERT_NE(ads_, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return VideoLoaded(); }));
    Frames(2);
    // Taken with the dialog already open, so the later comparisons cover the whole time the video
    // shows. They are exact, without tolerance, so a single step of progress would fail them.
    const double customer = Number(kCustomer), fryer = Number(kFryer);

    ASSERT_TRUE(Script("call UIManager.OnBtnRewardedVideoClick CUSTOMER_MISSED\n"));
    ASSERT_TRUE(ads_->Showing());
    ASSERT_TRUE(FramesUntil([&] { return ads_->RewardEarned(); }));
    // Earned, and the video still on screen for two seconds of frames: nothing moves behind it.
    Frames(120);
    EXPECT_TRUE(ads_->Showing());
    // An earned reward must not be acted on yet: the menu and the dialog are still those from
    // before the click.
    EXPECT_EQ(Name("UIManager.m_SelectedMenu"), "DialogueOpen");
    EXPECT_EQ(Name("UIManager.m_SelectedDialogueBox"), "CustomerMissed");
    EXPECT_EQ(Name("UIManager.m_DlgCustomerMissed.active"), "true");
    EXPECT_EQ(Number(kCustomer), customer);
    EXPECT_EQ(Number(kFryer), fryer);

    // Closed: the reward is granted and play resumes from where it stood.
    ads_->PressClose();
    Frames(3);
    EXPECT_FALSE(ads_->Showing());
    EXPECT_EQ(Name("UIManager.m_SelectedMenu"), "GamePlay");
    EXPECT_EQ(Name("UIManager.m_PnlDialoguesBoxesLevelFailed.active"), "false");
    // Half a second of game time. The checks below ask only for growth, not an amount, so they do
    // not depend on how fast each timer runs.
    Frames(30);
    EXPECT_GT(Number(kCustomer), customer);
    EXPECT_GT(Number(kFryer), fryer);
}

// The counterpart with another dialog and reward. After the close, 60 more frames run with no
// video up, so it is the dialog alone that must hold the timers still.
TEST_F(VideoOverDialog, AVideoClosedEarlyGrantsNothingAndTheDialogStaysFrozen) {
    ASSERT_TRUE(
        Script("set store.DONUT1TutorialShown 1\nwait 3.1\ncall UIManager.SelectRestaurant DONUT\n"
               "call UIManager.SelectLevel 0\nwait 0.35\ncall UIManager.SelectDialogueBoxLevelStart NONE\n"
               "wait 6\ncall UIManager.SelectDialogueBoxLevelFailed OutOfTime\n"));
    ASSERT_TRUE(FramesUntil([&] { return VideoLoaded(); }));
    const double customer = Number(kCustomer), levelTime = Number(kLevelTime);
    ASSERT_TRUE(Script("call UIManager.OnBtnRewardedVideoClick BUY_TIME\n"));
    ASSERT_TRUE(ads_->Showing());
    // Two frames sleep for about 2 ms, far below the 0.1 s the video needs, so the close comes
    // before the reward.
    Frames(2);
    ads_->PressClose();
    Frames(60);
    EXPECT_FALSE(ads_->RewardEarned());
    EXPECT_EQ(Name("UIManager.m_SelectedMenu"), "DialogueOpen");
    EXPECT_EQ(Name("UIManager.m_DlgOutOfTime.active"), "true");
    EXPECT_EQ(Number(kCustomer), customer);
    EXPECT_EQ(Number(kLevelTime), levelTime);
}

// A service that reports a watched video's reward only after the video has closed, as some do.
class RewardAfterClose final : public AdsService, private AdVideo::Host {
public:
    // Completion is queued, so it runs in a later DeliverCallbacks and not inside the caller's own
    // call.
    void Initialize(std::function<void()> onComplete) override { Post(std::move(onComplete)); }
    // Every load succeeds, whatever the unit asked for. The video gets this service as its Host,
    // which is how it reaches Post and StartShowing although they are private here, and the queued
    // lambda's copy keeps the video alive until delivery.
    void LoadRewarded(const std::string&,
                      std::function<void(std::shared_ptr<RewardedAd>, const AdError*)> onLoaded) override {
        std::shared_ptr<RewardedAd> video = AdVideo::Make(*this);
        Post([video, onLoaded] { onLoaded(video, nullptr); });
    }
    // The queue is swapped out first because a callback may post another. That one lands in the
    // emptied queue_ and waits for the next call, instead of growing the vector being looped over.
    void DeliverCallbacks() override {
        std::vector<std::function<void()>> due;
        due.swap(queue_);
        for (auto& fn : due) fn();
    }
    // Close before Earn is the order under test. The local copy keeps the video alive once
    // showing_ is cleared, and Showing() is already false when the video is told to close. Call it
    // only while a video is showing.
    void WatchToTheEnd() {
        auto video = showing_;
        showing_.reset();
        video->Close();
        video->Earn();
    }
    bool Showing() const { return showing_ != nullptr; }

private:
    void Post(std::function<void()> fn) override { queue_.push_back(std::move(fn)); }
    // Accepts every video and shares its ownership, so the video lives on here until WatchToTheEnd
    // lets it go.
    bool StartShowing(const std::shared_ptr<AdVideo>& video) override {
        showing_ = video;
        return true;
    }
    std::vector<std::function<void()>> queue_;
    std::shared_ptr<AdVideo> showing_;
};

// Builds its own app because the fixture's factory makes a SimulatedAds, which is not the service
// wanted here. One script goes from the start to the open video.
TEST(VideoOverDialogReportedLate, ARewardReportedAfterTheCloseIsGrantedAtOnce) {
    TempDir save;
    GameOptions options;
    options.contentDir = ShippedContent();
    options.saveDir = save.path();
    GameApp app(options);
    RewardAfterClose* ads = nullptr;
    app.makeAds = [&ads] {
        auto service = std::make_unique<RewardAfterClose>();
        ads = service.get();
        return service;
    };
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    std::ostringstream out;
    ScriptRunner runner(app, out);
    std::istringstream setUp(
        "set store.DONUT1TutorialShown 1\nwait 3.1\ncall UIManager.SelectRestaurant DONUT\n"
        "call UIManager.SelectLevel 0\nwait 0.35\ncall UIManager.SelectDialogueBoxLevelStart NONE\n"
        "wait 1\ncall UIManager.SelectDialogueBoxLevelFailed OutOfTime\n"
        "call UIManager.OnBtnRewardedVideoClick BUY_TIME\n");
    ASSERT_EQ(runner.Run(setUp), 0) << out.str();
    ASSERT_TRUE(ads->Showing());
    // The reward is measured on the level's time limit, not on the time already played: a limit of
    // 60 would have to become 90.
    const float before = ResturantManager::Selected()->m_SelectedLevel->m_TimeToCompleteLevel;
    ads->WatchToTheEnd();
    // Only 0.05 s of game time is allowed for the late reward to be granted and play to resume.
    for (int i = 0; i < 3; ++i) app.engine().Step(1 / 60.f);
    EXPECT_EQ(UIManager::Instance()->m_SelectedMenu, EnumMenus::GamePlay);
    EXPECT_FLOAT_EQ(ResturantManager::Selected()->m_SelectedLevel->m_TimeToCompleteLevel, before + 30);
}

} // namespace
