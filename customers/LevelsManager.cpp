#include "customers/LevelsManager.h"

#include "customers/CustomersManager.h"
#include "kitchen/ResturantManager.h"
#include "platform/Engine.h"
#include "platform/Manager.h"
#include "save/GlobalInfo.h"
#include "screens/UIManager.h"
#include "tutorial/Introductions.h"
#include "tutorial/TutorialManager.h"

#include <cmath>
#include <cstdio>

namespace {
// Opens a failure dialog, unless the level is already won: a level reaching its target while its
// time runs out or a customer storms off is a win, never both.
void RaiseLevelFailed(const LevelsManager& lm, EnumDialogueBoxes dialog) {
    if (lm.TargetReached() || lm.LevelCompleteBegun()) return;
    if (UIManager* ui = UIManager::Instance()) ui->SelectDialogueBoxLevelFailed(static_cast<int>(dialog));
}
} // namespace

LevelsManager* LevelsManager::Instance() { return FindManager<LevelsManager>(); }

Level* LevelsManager::SelectedLevel() {
    Restaurant* r = ResturantManager::Selected();
    return r ? r->m_SelectedLevel : nullptr;
}

void LevelsManager::Update() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (ui->InPlay()) LevelTimeCounter();
    if (ui->CustomersMove()) SetCustomerProgressImageScale(-1);
}

void LevelsManager::OnLevelSelection() {
    Restaurant* r = ResturantManager::Selected();
    Level* level = SelectedLevel();
    if (!r || !level) return;
    // New food is introduced from what the restaurant offers before the level takes its part out.
    if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->PlanIntroductions();
    if (CustomersManager* customers = CustomersManager::Instance())
        customers->PlanIntroducedOrders(introductions::FirstOffered(
            r->m_OrdersChoice, r->m_Levels, static_cast<size_t>(level - r->m_Levels.data())));
    std::vector<FoodItem>& choices = r->m_OrdersChoice.m_FoodItems;

    // At most one order choice goes per listed food item: the first of that name.
    for (EnumFoodItems name : level->m_ExcludedFoodAndIngredients.m_FoodItems) {
        for (auto it = choices.begin(); it != choices.end(); ++it) {
            if (it->m_Name != name) continue;
            if (it->m_FoodRelatedObjectsInUI) it->m_FoodRelatedObjectsInUI->SetActive(false);
            choices.erase(it);
            break;
        }
    }

    // At most one ingredient goes per listed value: the first one, searching the choices in order.
    for (EnumIngredients ingredient : level->m_ExcludedFoodAndIngredients.m_Ingredients) {
        bool removed = false;
        for (FoodItem& choice : choices) {
            std::vector<Ingredient>& list = choice.m_Ingredients;
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (it->m_Ingredient != ingredient) continue;
                if (it->m_ImgToppingOnCounter) it->m_ImgToppingOnCounter->SetActive(false);
                list.erase(it);
                removed = true;
                break;
            }
            if (removed) break;
        }
    }
}

void LevelsManager::LevelTimeCounter() {
    Level* level = SelectedLevel();
    if (!level || level->m_LevelTask != enumLevelTask::CompleteInTime) return;
    m_LevelTimeCounter += Time::deltaTime();
    DisplayTime(level->TimeLimit() - m_LevelTimeCounter);
    if (m_LevelTimeCounter >= level->TimeLimit()) RaiseLevelFailed(*this, EnumDialogueBoxes::OutOfTime);
}

void LevelsManager::DisplayTime(float timeToDisplay) {
    if (timeToDisplay <= 0) return;
    float minutes = std::floor(timeToDisplay / 60);
    float seconds = std::floor(std::fmod(timeToDisplay, 60.0f));
    // The text changes only when the shown second changes.
    if (seconds != secTmpforDelay) {
        UIManager* ui = UIManager::Instance();
        if (ui && ui->m_TxtTimerGamePlay && ui->m_TxtTimerGamePlay->text) {
            char buffer[48];
            std::snprintf(buffer, sizeof buffer, " %02.0f:%02.0f", static_cast<double>(minutes),
                          static_cast<double>(seconds));
            ui->m_TxtTimerGamePlay->text->text = buffer;
        }
    }
    secTmpforDelay = seconds;
}

void LevelsManager::SetCustomerProgressImageScale(float /*scale: every caller eases*/) {
    UIManager* ui = UIManager::Instance();
    Level* level = SelectedLevel();
    if (!ui || !ui->m_ImgCustomerProgressBarGamePlay || !level) return;
    // A full bar has horizontal scale 1.55; a level without a target counts as full.
    float target = level->m_CustomersToServed > 0 ? 1.55f * static_cast<float>(m_CustomersServed) /
                                                        static_cast<float>(level->m_CustomersToServed)
                                                  : 1.55f;
    float& x = ui->m_ImgCustomerProgressBarGamePlay->localScale.x;
    x += (target - x) * Clamp01(Time::deltaTime() * 4);
}

void LevelsManager::CustomersMissed() {
    m_CustomersWalkedOut += 1;
    Level* level = SelectedLevel();
    if (!level || level->m_LevelTask != enumLevelTask::DontMissCustomer) return;
    m_CustomersMissed += 1;
    if (level->m_NumberOfCustomersCanBeMissed > 0 &&
        m_CustomersMissed >= level->m_NumberOfCustomersCanBeMissed)
        RaiseLevelFailed(*this, EnumDialogueBoxes::CustomerMissed);
}

void LevelsManager::OutOfCustomers() {
    Level* level = SelectedLevel();
    CustomersManager* cm = CustomersManager::Instance();
    // A "don't burn" level has no failure of its own, but with every customer come and gone short
    // of the target it could never end: it runs out of customers as a customer-limited level does.
    if (!level || !cm ||
        (level->m_LevelTask != enumLevelTask::CompleteInCustomers &&
         level->m_LevelTask != enumLevelTask::DontBurn))
        return;
    if (m_CustomersGenerated >= level->m_TotalNumberofCustomersToCome && cm->m_TotalActiveCustomers == 0)
        RaiseLevelFailed(*this, EnumDialogueBoxes::OutOfCustomer);
}

bool LevelsManager::TargetReached() const {
    Level* level = SelectedLevel();
    return level && m_CustomersServed >= level->m_CustomersToServed;
}

bool LevelsManager::BeginLevelComplete() {
    if (levelCompleteBegun_) return false;
    levelCompleteBegun_ = true;
    return true;
}

void LevelsManager::ResetLevelData() {
    m_CustomersServed = 0;
    m_LevelTimeCounter = 0;
    m_CustomersGenerated = 0;
    m_CustomersMissed = 0;
    m_CustomersWalkedOut = 0;
}

LevelPlay LevelsManager::Play() const {
    LevelPlay play;
    play.served = m_CustomersServed;
    play.servedPatient = m_DiamondsEarned;
    play.walkedOut = m_CustomersWalkedOut;
    Level* level = SelectedLevel();
    if (level && level->m_LevelTask == enumLevelTask::CompleteInTime) {
        play.timeLimit = level->TimeLimit();
        play.timeUsed = m_LevelTimeCounter;
    }
    return play;
}

void LevelsManager::AddMoreCustomersToLevel(int noOfCustomers) {
    if (Level* level = SelectedLevel()) level->m_TotalNumberofCustomersToCome += noOfCustomers;
    if (UIManager* ui = UIManager::Instance()) ui->SelectMenu(static_cast<int>(EnumMenus::GamePlay));
}

void LevelsManager::AddMoreTimeToLevel(int TimeToAdd) {
    // The seconds bought are the seconds the offer names, in assist mode too.
    if (Level* level = SelectedLevel())
        level->m_TimeToCompleteLevel += static_cast<float>(TimeToAdd) / GlobalInfo::AssistStretch();
    if (UIManager* ui = UIManager::Instance()) ui->SelectMenu(static_cast<int>(EnumMenus::GamePlay));
}
