/*
 * Plays single levels with the bot in a simulated game and measures how they end. Open writes
 * progress with everything unlocked, starts the app or restarts the one kept from the last run,
 * seeds the random numbers and selects the restaurant and level. Play then steps the engine frame
 * by frame, counts what customers do, lets the bot act and stops at a win, a loss or a time cap.
 * The app and its save folder are reused between runs, so the stored progress has to be rewritten
 * before each restart.
 */
#include "app/Balance.h"

#include "app/Autoplay.h"
#include "app/GameApp.h"
#include "customers/CustomersManager.h"
#include "customers/LevelsManager.h"
#include "kitchen/ResturantManager.h"
#include "platform/Invoke.h"
#include "platform/Store.h"
#include "platform/headless/TempDir.h"
#include "save/PlayerPrefsManager.h"
#include "screens/UIManager.h"

#include <cstdio>
#include <filesystem>

namespace {
// Game time moves by this fixed step, not by the clock, so a run's length in frames does not
// depend on the machine's speed.
constexpr float kFrame = 1.0f / 60.0f;

// Stored progress of a player who has opened every restaurant and level, with assist mode on or off.
void WriteOpenProgress(const std::string& file, bool assist) {
    std::error_code ec;
    // The old file goes first, so nothing an earlier run stored carries over; the error code keeps
    // a missing file from throwing.
    std::filesystem::remove(file, ec);
    Store store(file);
    for (int r = 0; r < 4; ++r) {
        std::string name = EnumName(static_cast<EnumRestaurantNames>(r));
        store.SetInt(name, 0);
        store.SetInt(std::string(EnumName(enumPlayerPrefsData::TotalLevelsUnlocked)) + name, 30);
    }
    // Written only when on: after the removal above, a missing key stands for off.
    if (assist) store.SetInt(EnumName(enumPlayerPrefsData::AssistMode), 1);
    store.Save();
}

// An empty text means that no losing dialog is open, and Play relies on that to go on.
std::string LossReason(EnumDialogueBoxes box) {
    switch (box) {
    case EnumDialogueBoxes::OutOfTime:
        return "out of time";
    case EnumDialogueBoxes::OutOfCustomer:
        return "out of customers";
    case EnumDialogueBoxes::CustomerMissed:
        return "too many missed";
    default:
        return {};
    }
}
} // namespace

BalancePlayer::BalancePlayer(std::string contentDir) : contentDir_(std::move(contentDir)) {}
BalancePlayer::~BalancePlayer() = default;

bool BalancePlayer::Open(const LevelRun& run, std::string& error) {
    if (!saveDir_) saveDir_ = std::make_unique<TempDir>();
    // Has to be on disk before the app starts or restarts below.
    WriteOpenProgress(saveDir_->path() + "/settings.json", run.assist);
    if (!app_) {
        GameOptions options;
        options.contentDir = contentDir_;
        options.saveDir = saveDir_->path();
        options.recordEvents = false; // nobody reads the event lines of a balance run
        app_ = std::make_unique<GameApp>(options);
        if (audio_) app_->audio = [audio = audio_] { return audio; };
        if (!app_->Start(error)) return false;
    } else if (!app_->Restart(error)) {
        return false;
    }
    Engine& e = app_->engine();
    // Each level and restaurant draws its own customers from the seed (the same for every
    // reaction time, so that the players meet the same customers).
    e.random.Seed(run.seed * 1000003u + static_cast<uint64_t>(run.restaurant) * 1009u +
                  static_cast<uint64_t>(run.levelIndex));
    auto frames = [&](float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            e.Step(kFrame);
            e.events.Clear();
        }
    };
    frames(3.2f); // the loading screen
    const std::string restaurant = std::to_string(static_cast<int>(run.restaurant));
    if (!CallOperation(e.scene(), "UIManager.SelectRestaurant", restaurant, "", error)) return false;
    frames(0.5f);
    ResturantManager* rm = ResturantManager::Instance();
    Restaurant* r = rm ? rm->m_selectedRestaurant : nullptr;
    // The call having succeeded is not enough: the restaurant now selected must be the one asked
    // for.
    if (!r || r->m_ResturantName != run.restaurant) return error = "the restaurant cannot be opened", false;
    // The index counts from 0 but the message from 1, so index 30 is reported as level 31.
    if (run.levelIndex < 0 || run.levelIndex >= static_cast<int>(r->m_Levels.size()))
        return error = "no level " + std::to_string(run.levelIndex + 1), false;
    return CallOperation(e.scene(), "UIManager.SelectLevel", std::to_string(run.levelIndex), "", error);
}

// False means the run could not be set up and error says why. A lost or stuck level still returns
// true, with the outcome in result.
bool BalancePlayer::Play(const LevelRun& run, LevelResult& result, std::string& error) {
    result = LevelResult{};
    if (!Open(run, error)) return false;
    Engine& e = app_->engine();

    Level* level = LevelsManager::SelectedLevel();
    LevelsManager* lm = LevelsManager::Instance();
    CustomersManager* cm = CustomersManager::Instance();
    UIManager* ui = UIManager::Instance();
    if (!level || !lm || !cm || !ui) return error = "the level did not start", false;
    result.task = EnumName(level->m_LevelTask);
    result.needed = level->m_CustomersToServed;
    result.limit = level->m_LevelTask == enumLevelTask::CompleteInTime ? level->TimeLimit() : 0;
    result.toCome = level->m_TotalNumberofCustomersToCome;
    result.missesAllowed =
        level->m_LevelTask == enumLevelTask::DontMissCustomer ? level->m_NumberOfCustomersCanBeMissed : 0;

    std::unique_ptr<PlayStyle> style = MakePlayStyle(run.style, run.seed);
    if (!style) return error = "no play style " + run.style, false;
    Autoplay bot(run.reaction, std::move(style));
    // The last state seen of each customer, parallel to m_Customers; a change against it is what
    // gets counted.
    std::vector<Customer::EnumCustomerStates> seen(cm->m_Customers.size(),
                                                   Customer::EnumCustomerStates::NONE);
    float played = 0;
    bool exhausted = false;
    float elapsed = 0; // every second, also those the game stood still (a step the bot cannot take)
    while (played < kBalanceRunCap && elapsed < 2 * kBalanceRunCap) {
        elapsed += kFrame;
        e.Step(kFrame);
        e.events.Clear();
        if (ui->m_SelectedMenu == EnumMenus::GamePlay) played += kFrame;
        // What a watcher counts: customers arriving with their orders, customers storming off.
        for (size_t i = 0; i < cm->m_Customers.size(); ++i) {
            Customer* c = cm->m_Customers[i];
            if (!c) continue;
            auto state = c->m_CustomerState;
            if (state == seen[i]) continue;
            // Only the step from walking up to waiting counts an order, so a customer who returns
            // to idle from another state is not counted twice.
            if (state == Customer::EnumCustomerStates::WAITING_IDLE &&
                seen[i] == Customer::EnumCustomerStates::WALKING_TOWARDS)
                for (const FoodItem& item : c->m_Order.m_FoodItems) {
                    std::string food = EnumName(item.m_Name);
                    ++result.orderedItems[food];
                    for (const Ingredient& ing : item.m_Ingredients)
                        ++result.orderedKinds[food][EnumName(ing.m_Ingredient)];
                }
            if (state == Customer::EnumCustomerStates::ANGRY) ++result.missed;
            seen[i] = state;
        }
        // A negative time means not reached yet, so only the first frame at the target is kept.
        // The misses of this frame are already included.
        if (result.reachedAt < 0 && lm->TargetReached()) {
            result.reachedAt =
                level->m_LevelTask == enumLevelTask::CompleteInTime ? lm->m_LevelTimeCounter : played;
            result.missedAtTarget = result.missed;
        }
        bot.AfterFrame(e);
        // Read after the bot's turn, so a tap that ends the level is noticed in the same frame.
        std::string loss = LossReason(ui->m_SelectedDialogueBox);
        const bool complete = ui->m_SelectedMenu == EnumMenus::LevelComplete;
        if (!complete && loss.empty() && lm->m_CustomersGenerated >= level->m_TotalNumberofCustomersToCome &&
            cm->m_TotalActiveCustomers == 0 && ui->m_SelectedMenu == EnumMenus::GamePlay) {
            // Every customer has come and gone: nothing more can happen but the time running out.
            bool anyone = false;
            // The active count alone does not settle it: a customer in any state but NONE is still
            // in the scene, and the level is left running.
            for (Customer* c : cm->m_Customers)
                anyone = anyone || (c && c->m_CustomerState != Customer::EnumCustomerStates::NONE);
            if (!anyone) {
                loss =
                    level->m_LevelTask == enumLevelTask::CompleteInTime ? "out of time" : "customers ran out";
                exhausted = true;
            }
        }
        if (complete || !loss.empty()) {
            // A completed level counts as won even if a losing dialog is still selected.
            result.won = complete;
            result.lossReason = complete ? "" : loss;
            break;
        }
    }
    // The loop ended at a time cap with neither a win nor a loss.
    if (!result.won && result.lossReason.empty()) result.lossReason = "stuck";
    // A timed level cut short because nobody was left is given its full limit, as the clock would
    // have run out: with a limit of 90 and the counter at 60 it reports 90. Other tasks report the
    // seconds spent in gameplay.
    result.playSeconds = level->m_LevelTask == enumLevelTask::CompleteInTime
                             ? (exhausted ? level->TimeLimit() : lm->m_LevelTimeCounter)
                             : played;
    result.served = lm->m_CustomersServed;
    result.diamonds = lm->m_DiamondsEarned;
    result.generated = lm->m_CustomersGenerated;
    result.customersStillComing =
        lm->m_CustomersGenerated < level->m_TotalNumberofCustomersToCome || cm->m_TotalActiveCustomers > 0;
    result.taps = bot.taps();
    return true;
}
