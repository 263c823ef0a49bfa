/*
 * Builds the sentences for a level's goal, its walk-out rule and the reason it was lost, from the
 * level's fields and the counts passed in. WalkOutsAllowed turns the level's limit into the number
 * that may leave, and the other functions take it from there, so their texts agree. The wording
 * goes through Tr or TrN with named placeholders, and nothing here changes the level or keeps
 * state.
 */
#include "screens/LevelTexts.h"

#include "platform/Texts.h"
#include "screens/ScreenEffects.h"

using texts::Tr;
using texts::TrN;

namespace level_texts {
// A limit of 3 gives 2, and a limit of 1 gives 0, so no one may leave. Another task, or a limit of
// 0 or less, gives -1, which callers must test for before using the result as a count.
int WalkOutsAllowed(const Level& level) {
    if (level.m_LevelTask != enumLevelTask::DontMissCustomer || level.m_NumberOfCustomersCanBeMissed <= 0)
        return -1;
    // The walk-out that brings the count to the limit loses the level.
    return level.m_NumberOfCustomersCanBeMissed - 1;
}

std::string WalkOutRule(const Level& level) {
    const int allowed = WalkOutsAllowed(level);
    if (allowed < 0) return Tr("Customers who leave cost stars");
    if (allowed == 0) return Tr("Don't let a customer leave!");
    return TrN("At most {n} customer may leave", "At most {n} customers may leave", allowed);
}

std::string Goal(const Level& level) {
    const int serve = level.m_CustomersToServed;
    switch (level.m_LevelTask) {
    case enumLevelTask::CompleteInTime:
        // TRANSLATORS: {time} is minutes:seconds, e.g. 02:30.
        return Tr("Serve {serve} in {time}",
                  {{"serve", serve}, {"time", screens::MinutesSeconds(level.TimeLimit())}});
    case enumLevelTask::CompleteInCustomers:
        return Tr("Serve {serve} of {come}",
                  {{"serve", serve}, {"come", level.m_TotalNumberofCustomersToCome}});
    case enumLevelTask::DontMissCustomer: {
        const int allowed = WalkOutsAllowed(level);
        // The escapes are the UTF-8 bytes of the middle dot. The space after them matters, as a
        // hex digit there would be read as part of the escape.
        if (allowed == 0) return Tr("Serve {serve} \xC2\xB7 none may leave", {{"serve", serve}});
        // Both English forms are alike, but a translation may need different ones depending on
        // {n}.
        if (allowed > 0)
            return TrN("Serve {serve} \xC2\xB7 at most {n} may leave",
                       "Serve {serve} \xC2\xB7 at most {n} may leave", allowed, {{"serve", serve}});
        // Reached when the limit is 0 or less, so there is no walk-out rule to mention.
        return Tr("Serve {serve}", {{"serve", serve}});
    }
    // Leaves the switch for the plain serving count below, which names no further condition.
    case enumLevelTask::DontBurn:
        break;
    }
    return TrN("Serve {n} customer", "Serve {n} customers", serve);
}

std::string FailureReason(EnumDialogueBoxes why, const Level& level, int served, int walkedOut) {
    const int goal = level.m_CustomersToServed;
    switch (why) {
    case EnumDialogueBoxes::OutOfTime:
        // Without a time limit there is no time to name, so the sentence does without it.
        if (level.TimeLimit() <= 0)
            return Tr("Time ran out with {served} of {goal} served.", {{"served", served}, {"goal", goal}});
        // TRANSLATORS: {time} is the level's time limit as minutes:seconds, e.g. 02:30.
        return Tr("The {time} ran out with {served} of {goal} served.",
                  {{"time", screens::MinutesSeconds(level.TimeLimit())}, {"served", served}, {"goal", goal}});
    case EnumDialogueBoxes::OutOfCustomer:
        // The plural follows the number of customers due to come, not the number served.
        return TrN("All {n} customer has come: {served} of {goal} served.",
                   "All {n} customers have come: {served} of {goal} served.",
                   level.m_TotalNumberofCustomersToCome, {{"served", served}, {"goal", goal}});
    case EnumDialogueBoxes::CustomerMissed: {
        // Paid second chances leave the count as it was, so a later walk-out goes further over.
        const int allowed = WalkOutsAllowed(level), over = walkedOut - allowed;
        // Must come before the tests of over: with allowed at -1, a single walk-out makes over 2
        // and would be reported as "2 more than allowed".
        if (allowed < 0)
            return TrN("{n} customer walked out: {served} of {goal} served.",
                       "{n} customers walked out: {served} of {goal} served.", walkedOut,
                       {{"served", served}, {"goal", goal}});
        // With a limit of 3, two may leave: the third walk-out makes over 1, and a fourth makes it
        // 2 and takes the next branch.
        if (over == 1)
            return TrN("{n} customer walked out, one more than allowed: {served} of {goal} served.",
                       "{n} customers walked out, one more than allowed: {served} of {goal} served.",
                       walkedOut, {{"served", served}, {"goal", goal}});
        if (over > 1)
            // TRANSLATORS: {over} is always 2 or more.
            return TrN("{n} customer walked out, {over} more than allowed: {served} of {goal} served.",
                       "{n} customers walked out, {over} more than allowed: {served} of {goal} served.",
                       walkedOut, {{"over", over}, {"served", served}, {"goal", goal}});
        // Left for counts within the allowance, where "more than allowed" would be untrue, so both
        // numbers are simply stated.
        return TrN("{n} customer walked out, {allowed} may leave: {served} of {goal} served.",
                   "{n} customers walked out, {allowed} may leave: {served} of {goal} served.", walkedOut,
                   {{"allowed", allowed}, {"served", served}, {"goal", goal}});
    }
    // Covers the remaining dialog kinds, NONE and LevelTarget, with the bare result.
    default:
        return Tr("{served} of {goal} served.", {{"served", served}, {"goal", goal}});
    }
}
} // namespace level_texts
