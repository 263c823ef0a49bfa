// What "locked" and "unlock" mean for each kind of kitchen member bought by an upgrade: a cooking
// station and a drink machine are locked by their state, a dish by its flag.
#pragma once

#include "kitchen/KitchenTypes.h"

namespace locks {
inline bool IsLocked(const Cooker& c) { return c.m_CookerState == EnumCookerState::LOCKED; }
inline void Unlock(Cooker& c) { c.m_CookerState = EnumCookerState::NONE; }

inline bool IsLocked(const FoodContainer& d) { return d.m_Islocked; }
inline void Unlock(FoodContainer& d) { d.m_Islocked = false; }

inline bool IsLocked(const DrinkMachine& m) { return m.m_MachineState == EnumDrinkMachineState::LOCKED; }
inline void Unlock(DrinkMachine& m) { m.m_MachineState = EnumDrinkMachineState::Idle; }
} // namespace locks
