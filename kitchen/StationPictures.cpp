/*
 * Maps cooker and drink-machine states to pointers to members rather than to objects, so one
 * shared table serves every station once a caller applies an entry to the station at hand.
 */
#include "kitchen/StationPictures.h"

std::span<const CookerPicture> CookerPictures() {
    // Static storage keeps the rows alive after the return, since the span only refers to them.
    static const CookerPicture table[] = {
        {EnumCookerState::LOCKED, &Cooker::m_ImageLock, nullptr, StationRing::None},
        {EnumCookerState::NONE, &Cooker::m_ImageIdle, nullptr, StationRing::None},
        {EnumCookerState::UNCOOKED, &Cooker::m_ImageUnCooked, &Cooker::m_ImageTimer, StationRing::Cooking},
        {EnumCookerState::COOKED, &Cooker::m_ImageCooked, nullptr, StationRing::None},
        {EnumCookerState::BURNING, &Cooker::m_ImageBurning, &Cooker::m_ImageBurningTimer,
         StationRing::Burning},
        {EnumCookerState::BURNED, &Cooker::m_ImageBurned, nullptr, StationRing::None},
    };
    return table;
}

std::span<const DrinkMachinePicture> DrinkMachinePictures() {
    // Filling uses the Cooking ring; no row here uses the Burning one.
    static const DrinkMachinePicture table[] = {
        {EnumDrinkMachineState::LOCKED, &DrinkMachine::m_ImageLock, nullptr, StationRing::None},
        {EnumDrinkMachineState::Idle, &DrinkMachine::m_ImageIdle, nullptr, StationRing::None},
        {EnumDrinkMachineState::Filling, &DrinkMachine::m_ImageFilling, &DrinkMachine::m_ImageTimer,
         StationRing::Cooking},
        {EnumDrinkMachineState::Filled, &DrinkMachine::m_ImageFilled, nullptr, StationRing::None},
    };
    return table;
}
