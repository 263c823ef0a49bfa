#include "screens/LevelTexts.h"

#include "screens/ScreenEffects.h"

namespace level_texts {
namespace {
std::string Customers(int n) { return std::to_string(n) + (n == 1 ? " customer" : " customers"); }
const char* kDot = " \xC2\xB7 ";
} // namespace

int WalkOutsAllowed(const Level& level) {
    if (level.m_LevelTask != enumLevelTask::DontMissCustomer || level.m_NumberOfCustomersCanBeMissed <= 0)
        return -1;
    // The walk-out that brings the count to the limit loses the level.
    return level.m_NumberOfCustomersCanBeMissed - 1;
}

std::string WalkOutRule(const Level& level) {
    const int allowed = WalkOutsAllowed(level);
    if (allowed < 0) return "Customers who leave cost stars";
    if (allowed == 0) return "Don't let a customer leave!";
    return "At most " + Customers(allowed) + " may leave";
}

std::string Goal(const Level& level) {
    std::string goal = "Serve " + std::to_string(level.m_CustomersToServed);
    switch (level.m_LevelTask) {
    case enumLevelTask::CompleteInTime:
        return goal + " in " + screens::MinutesSeconds(level.m_TimeToCompleteLevel);
    case enumLevelTask::CompleteInCustomers:
        return goal + " of " + std::to_string(level.m_TotalNumberofCustomersToCome);
    case enumLevelTask::DontMissCustomer: {
        const int allowed = WalkOutsAllowed(level);
        if (allowed == 0) return goal + kDot + "none may leave";
        if (allowed > 0) return goal + kDot + "at most " + std::to_string(allowed) + " may leave";
        return goal;
    }
    case enumLevelTask::DontBurn:
        break;
    }
    return goal + " customers";
}

std::string FailureReason(EnumDialogueBoxes why, const Level& level, int served, int walkedOut) {
    const std::string got =
        std::to_string(served) + " of " + std::to_string(level.m_CustomersToServed) + " served";
    switch (why) {
    case EnumDialogueBoxes::OutOfTime:
        if (level.m_TimeToCompleteLevel <= 0) return "Time ran out with " + got + ".";
        return "The " + screens::MinutesSeconds(level.m_TimeToCompleteLevel) + " ran out with " + got + ".";
    case EnumDialogueBoxes::OutOfCustomer:
        return "All " + Customers(level.m_TotalNumberofCustomersToCome) + " have come: " + got + ".";
    case EnumDialogueBoxes::CustomerMissed: {
        // Paid second chances leave the count as it was, so a later walk-out goes further over.
        const int allowed = WalkOutsAllowed(level), over = walkedOut - allowed;
        std::string walked = Customers(walkedOut) + " walked out";
        if (allowed < 0) return walked + ": " + got + ".";
        if (over == 1) return walked + ", one more than allowed: " + got + ".";
        if (over > 1) return walked + ", " + std::to_string(over) + " more than allowed: " + got + ".";
        return walked + ", " + std::to_string(allowed) + " may leave: " + got + ".";
    }
    default:
        return got + ".";
    }
}
} // namespace level_texts
