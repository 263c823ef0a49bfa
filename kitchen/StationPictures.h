// What a cooker or a drink machine shows in each of its states: one picture and, while the
// station runs, a timer ring in a holder. The tables hold every picture and holder a station has,
// so showing one state hides the pictures of all the others.
#pragma once

#include "kitchen/KitchenTypes.h"

#include <span>

// The template a state's timer ring is copied from.
enum class StationRing { None, Cooking, Burning };

template <class Station, class State>
struct StationPicture {
    State state;
    GameObject* Station::*picture;
    GameObject* Station::*ringHolder; // nullptr when the state shows no ring
    StationRing ring;
};

using CookerPicture = StationPicture<Cooker, EnumCookerState>;
using DrinkMachinePicture = StationPicture<DrinkMachine, EnumDrinkMachineState>;

// Every state with its picture, one entry per state.
std::span<const CookerPicture> CookerPictures();
std::span<const DrinkMachinePicture> DrinkMachinePictures();

// The entry of a state, or nullptr when the table has none.
template <class Station, class State>
const StationPicture<Station, State>* PictureOf(std::span<const StationPicture<Station, State>> table,
                                                State state) {
    for (const StationPicture<Station, State>& entry : table)
        if (entry.state == state) return &entry;
    return nullptr;
}
