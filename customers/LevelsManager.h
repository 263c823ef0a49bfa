// Runs the level being played: its exclusions, counters, time, progress bar and failures.
#pragma once

#include "customers/Level.h"
#include "customers/LevelStars.h"
#include "platform/Component.h"

class LevelsManager : public Component {
    SO_COMPONENT(LevelsManager)
public:
    static LevelsManager* Instance();

    float m_LevelTimeCounter = 0;
    int32_t m_CustomersGenerated = 0;
    int32_t m_CustomersMissed = 0;
    int32_t m_CustomersServed = 0;
    int32_t m_DiamondsEarned = 0;
    float secTmpforDelay = 0;
    // Customers who stormed off this level, whatever its task (the grade counts them).
    int32_t m_CustomersWalkedOut = 0;

    SO_FIELDS(m_LevelTimeCounter, m_CustomersGenerated, m_CustomersMissed, m_CustomersServed,
              m_DiamondsEarned, secTmpforDelay, m_CustomersWalkedOut)

    void Update() override;
    SO_OPERATIONS(OnLevelSelection, LevelTimeCounter, CustomersMissed, OutOfCustomers, ResetLevelData,
                  AddMoreCustomersToLevel, AddMoreTimeToLevel, BeginLevelComplete, LevelCompleteBegun,
                  TargetReached)

    void OnLevelSelection();
    void LevelTimeCounter();
    void DisplayTime(float timeToDisplay);
    void SetCustomerProgressImageScale(float scale);
    void CustomersMissed();
    void OutOfCustomers();
    void ResetLevelData();
    void AddMoreCustomersToLevel(int noOfCustomers);
    void AddMoreTimeToLevel(int TimeToAdd);

    // The selected restaurant's selected level, or nullptr.
    static Level* SelectedLevel();
    // True on the first call only: the customer turning back at the target completes the level,
    // and any later one finds it done (each scene load plays one level).
    bool BeginLevelComplete();
    bool LevelCompleteBegun() const { return levelCompleteBegun_; }
    // The selected level's target has been reached: the level is won once that customer turns
    // back, so no failure may open any more.
    bool TargetReached() const;
    // How the selected level has been played so far, for its grade.
    LevelPlay Play() const;

private:
    bool levelCompleteBegun_ = false;
};
