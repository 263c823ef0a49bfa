// The screen state and the open level dialog: every per-frame activity and every kitchen tap
// reads these two values to decide whether it may act.
#pragma once

#include "platform/Enum.h"

// clang-format off
#define SO_ENUM_MENUS(X)                                                                                     \
    X(Loading, 0)                                                                                            \
    X(ResturantSelection, 1)                                                                                 \
    X(LevelSelection, 2)                                                                                     \
    X(Settings, 3)                                                                                           \
    X(GamePlay, 4)                                                                                           \
    X(Paused, 5)                                                                                             \
    X(LevelComplete, 6)                                                                                      \
    X(LevelFail, 7)                                                                                          \
    X(Upgrades, 8)                                                                                           \
    X(DailyReward, 10)                                                                                       \
    X(Quit, 11)                                                                                              \
    X(DialogueOpen, 12)                                                                                      \
    X(Tutorial, 13)                                                                                          \
    X(Tips, 14)
// clang-format on
SO_ENUM(EnumMenus, SO_ENUM_MENUS)

// clang-format off
#define SO_ENUM_DIALOGUE_BOXES(X)                                                                            \
    X(NONE, 0)                                                                                               \
    X(OutOfCustomer, 1)                                                                                      \
    X(OutOfTime, 2)                                                                                          \
    X(CustomerMissed, 3)                                                                                     \
    X(LevelTarget, 4)
// clang-format on
SO_ENUM(EnumDialogueBoxes, SO_ENUM_DIALOGUE_BOXES)
