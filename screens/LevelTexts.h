// The texts that tell the player what a level asks and why it was lost, in real numbers.
#pragma once

#include "customers/Level.h"
#include "screens/ScreenState.h"

#include <string>

namespace level_texts {
// How many customers may walk out before the next walk-out loses the level; -1 when walk-outs
// never lose it.
int WalkOutsAllowed(const Level& level);

// The goal line of the level-target dialog: "Serve 5 · at most 2 may leave".
std::string Goal(const Level& level);
// The row of a level that may not lose too many customers.
std::string WalkOutRule(const Level& level);
// Why the level was lost and how far the player got, for the failure dialog of that kind.
std::string FailureReason(EnumDialogueBoxes why, const Level& level, int served, int walkedOut);
} // namespace level_texts
