/*
 * Works out which ingredient kinds are new on a level and words the captions that introduce them.
 * Offered applies one level's exclusions to the restaurant's choices, and FirstOffered compares
 * that result with those of the earlier levels. Name supplies the player's word for a kind, which
 * Caption and StationCaption build into full sentences. The functions keep no state, so the same
 * arguments give the same answer.
 */
#include "tutorial/Introductions.h"

#include <algorithm>
#include <utility>

namespace introductions {
std::vector<EnumIngredients> Offered(const Order& choices, const FoodItemsAndIngredients& excluded) {
    // A working copy of names and kinds, so exclusions can be erased from it while the
    // restaurant's own choices stay whole for the other levels.
    std::vector<std::pair<EnumFoodItems, std::vector<EnumIngredients>>> left;
    for (const FoodItem& f : choices.m_FoodItems) {
        std::vector<EnumIngredients> kinds;
        for (const Ingredient& i : f.m_Ingredients) kinds.push_back(i.m_Ingredient);
        left.emplace_back(f.m_Name, kinds);
    }
    // Each entry takes out one food item, so a name listed twice removes its first two choices. A
    // name that is not among the choices is ignored.
    for (EnumFoodItems name : excluded.m_FoodItems) {
        auto it = std::find_if(left.begin(), left.end(), [name](const auto& f) { return f.first == name; });
        if (it != left.end()) left.erase(it);
    }
    // Runs after the food items are gone, so an ingredient is taken from a food that is still on
    // offer. One entry removes one occurrence: if two foods carry TOMATO, a single TOMATO entry
    // clears it from the first, and the level still offers it through the second.
    for (EnumIngredients kind : excluded.m_Ingredients) {
        for (auto& f : left) {
            auto it = std::find(f.second.begin(), f.second.end(), kind);
            if (it == f.second.end()) continue;
            f.second.erase(it);
            break;
        }
    }
    std::vector<EnumIngredients> offered;
    for (const auto& f : left)
        for (EnumIngredients kind : f.second)
            if (std::find(offered.begin(), offered.end(), kind) == offered.end()) offered.push_back(kind);
    return offered;
}

std::vector<EnumIngredients> FirstOffered(const Order& choices, const std::vector<Level>& levels, size_t n) {
    // An index past the end offers nothing new. For n = 0 there are no earlier levels, so the
    // whole offer of the first level is fresh.
    if (n >= levels.size()) return {};
    std::vector<EnumIngredients> before;
    for (size_t k = 0; k < n; ++k)
        for (EnumIngredients kind : Offered(choices, levels[k].m_ExcludedFoodAndIngredients))
            before.push_back(kind);
    std::vector<EnumIngredients> fresh;
    for (EnumIngredients kind : Offered(choices, levels[n].m_ExcludedFoodAndIngredients))
        if (std::find(before.begin(), before.end(), kind) == before.end()) fresh.push_back(kind);
    return fresh;
}

std::string Name(EnumIngredients kind) {
    using I = EnumIngredients;
    // There is no default label, so a compiler that checks enum switches can point out a kind
    // added without a word. NONE leaves the switch and gets the general word at the end.
    switch (kind) {
    case I::BUN:
        return "buns";
    case I::PATTY:
        return "patties";
    case I::SALAD:
        return "lettuce";
    case I::CHEEZ:
        return "cheese";
    case I::FRIES:
        return "fries";
    case I::DRINK:
        return "drinks";
    case I::MEAT:
        return "steaks";
    case I::TOMATO:
        return "tomato";
    case I::PARLSLEY:
        return "parsley";
    case I::YELLOW_SAUSE:
        return "yellow sauce";
    case I::BLACK_SAUSE:
        return "dark sauce";
    case I::DONUT:
        return "donuts";
    case I::DONUT_CHOCLATE_TOP:
        return "chocolate glaze";
    case I::DONUT_STRAWBERRY_TOP:
        return "pink glaze";
    case I::WAFER:
        return "waffles";
    case I::VANILA_FLAVOUR:
        return "vanilla";
    case I::CHOCLATE_FLAVOUR:
        return "chocolate";
    case I::STRAWBERRY_FLAVOUR:
        return "strawberry";
    case I::CHOCO_TOP:
        return "chocolate sauce";
    case I::YELLOW_TOP:
        return "caramel sauce";
    case I::WAFER_STRAWBERRY_TOP:
        return "strawberries";
    case I::CONE_CANDY:
        return "sprinkles";
    case I::SCOOP_CUP:
        return "cups";
    case I::DONUT_LEMON_TOP:
        return "lemon glaze";
    case I::WAFER_CREAM_TOP:
        return "cream";
    case I::WAFER_CAREMAL_TOP:
        return "caramel";
    case I::NONE:
        break;
    }
    return "food";
}

std::string Caption(EnumIngredients kind, enumInputTypes tappedAs) {
    // The trailing space joins the two sentences: FRIES as RawFood gives "New: fries! Tap here to
    // start cooking when it is ordered."
    const std::string name = "New: " + Name(kind) + "! ";
    switch (tappedAs) {
    case enumInputTypes::RawFood:
        return name + "Tap here to start cooking when it is ordered.";
    case enumInputTypes::Toppings:
        return name + "Tap it to add it to a dish that takes it.";
    case enumInputTypes::Drinks:
        return name + "This machine fills them; tap a full one to serve.";
    case enumInputTypes::Cookers:
        return name + "This machine makes it; tap it when it is ready.";
    default:
        return name + "Look for it in the orders.";
    }
}

std::string StationCaption(EnumIngredients kind, enumInputTypes station) {
    using I = EnumIngredients;
    // Tested before the kind, so every drink shares this caption whatever its ingredient is.
    if (station == enumInputTypes::Drinks) return "The cup is full! Tap the drink machine to serve it.";
    switch (kind) {
    case I::DONUT:
        return "Cooked! Tap the fryer to move the donut onto a plate.";
    case I::WAFER:
        return "Cooked! Tap the waffle iron to take the cooked waffle.";
    case I::MEAT:
        return "Done! Tap the grill to move the steak onto a plate.";
    case I::PATTY:
        return "Cooked! Tap the grill to move the patty onto the bun.";
    case I::VANILA_FLAVOUR:
    case I::CHOCLATE_FLAVOUR:
    case I::STRAWBERRY_FLAVOUR:
        return "The " + Name(kind) + " cone is ready! Tap its machine to take it.";
    default:
        // Kinds without a sentence of their own end here, as FRIES does: "Ready! Tap the machine
        // to take its fries."
        return "Ready! Tap the machine to take its " + Name(kind) + ".";
    }
}
} // namespace introductions
