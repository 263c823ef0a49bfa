/*
 * Stretches a level's clock for assist mode and checks its authored numbers, stopping at the first
 * one that cannot be played.
 */
#include "customers/Level.h"

#include "save/GlobalInfo.h"

// AddMoreTimeToLevel divides bought seconds by this same stretch: at 1.5, 30 bought are stored as
// 20 and come back here as 30.
float Level::TimeLimit() const { return m_TimeToCompleteLevel * GlobalInfo::AssistStretch(); }

const char* Level::Check(std::string& field) const {
    struct Count {
        const char* field;
        int32_t value, least;
    };
    const Count counts[] = {
        {"m_LevelNo", m_LevelNo, 1},
        {"m_CustomersToServed", m_CustomersToServed, 1},
        {"m_TotalNumberofCustomersToCome", m_TotalNumberofCustomersToCome, 1},
        {"m_MaxNumberOfCustomersAtATime", m_MaxNumberOfCustomersAtATime, 1},
        {"m_MaxNumberOfItemsPerCustomer", m_MaxNumberOfItemsPerCustomer, 1},
        {"m_NumberOfCustomersCanBeMissed", m_NumberOfCustomersCanBeMissed, 0},
    };
    // The message depends on least alone, so a row with a minimum other than 0 or 1 would need its
    // own text.
    for (const Count& c : counts)
        if (c.value < c.least)
            return field = c.field, c.least == 1 ? "expected at least 1" : "expected at least 0";
    // Negated so that a NaN, which fails the comparison, is rejected too.
    if (!(m_TimeGapBetweenCustomerGeneration > 0))
        return field = "m_TimeGapBetweenCustomerGeneration", "expected a number of seconds above 0";
    // Zero passes for the other tasks, as LevelTimeCounter runs no clock for them.
    if (m_LevelTask == enumLevelTask::CompleteInTime ? !(m_TimeToCompleteLevel > 0)
                                                     : !(m_TimeToCompleteLevel >= 0))
        return field = "m_TimeToCompleteLevel", m_LevelTask == enumLevelTask::CompleteInTime
                                                    ? "expected a number of seconds above 0 for a level "
                                                      "played against the clock"
                                                    : "expected a number of seconds of at least 0";
    return nullptr;
}
