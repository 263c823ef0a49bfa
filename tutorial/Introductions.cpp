/*
 * Works out which ingredients a level offers for the first time and words the captions that
 * introduce them. Offered applies one level's exclusions to the restaurant's choices, and
 * FirstOffered runs it over that level and all earlier ones to keep what is new. Name gives the
 * word for an ingredient, which Caption and, in its fallback, StationCaption put into their
 * sentences.
 */
#include "tutorial/Introductions.h"

#include "platform/Texts.h"

#include <algorithm>
#include <utility>

using texts::Tr;

namespace introductions {
std::vector<EnumIngredients> Offered(const Order& choices, const FoodItemsAndIngredients& excluded) {
    // A list of pairs rather than a map keeps the order of the choices and lets the same food
    // appear more than once.
    std::vector<std::pair<EnumFoodItems, std::vector<EnumIngredients>>> left;
    for (const FoodItem& f : choices.m_FoodItems) {
        std::vector<EnumIngredients> kinds;
        for (const Ingredient& i : f.m_Ingredients) kinds.push_back(i.m_Ingredient);
        left.emplace_back(f.m_Name, kinds);
    }
    // Each excluded name removes only the first entry left with that name, so a food listed twice
    // must be excluded twice to vanish. A name that is not found is ignored.
    for (EnumFoodItems name : excluded.m_FoodItems) {
        auto it = std::find_if(left.begin(), left.end(), [name](const auto& f) { return f.first == name; });
        if (it != left.end()) left.erase(it);
    }
    // Each exclusion uses up one occurrence, in the first remaining food that has it. With CHEEZ
    // in two foods, one CHEEZ exclusion still leaves it offered through the second; two remove it.
    // Whole foods go first, so no exclusion is spent on a food that is already gone.
    for (EnumIngredients kind : excluded.m_Ingredients) {
        for (auto& f : left) {
            auto it = std::find(f.second.begin(), f.second.end(), kind);
            if (it == f.second.end()) continue;
            f.second.erase(it);
            break;
        }
    }
    // Each kind is listed once, in the order it first appears among the remaining foods.
    std::vector<EnumIngredients> offered;
    for (const auto& f : left)
        for (EnumIngredients kind : f.second)
            if (std::find(offered.begin(), offered.end(), kind) == offered.end()) offered.push_back(kind);
    return offered;
}

// The index n counts from zero, and one past the end gives an empty list. For n = 0 there is
// nothing earlier, so everything offered is new.
std::vector<EnumIngredients> FirstOffered(const Order& choices, const std::vector<Level>& levels, size_t n) {
    if (n >= levels.size()) return {};
    std::vector<EnumIngredients> before;
    // All earlier levels count, not just the previous one: a kind offered in level 0, excluded in
    // level 1 and back in level 2 is not new again. Repeats in this list do no harm, as it is only
    // searched.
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
    // TRANSLATORS: what a new food, topping or drink is called in a tutorial caption ("New: {name}!").
    switch (kind) {
    case I::BUN:
        return Tr("buns");
    case I::PATTY:
        return Tr("patties");
    case I::SALAD:
        return Tr("lettuce");
    case I::CHEEZ:
        return Tr("cheese");
    case I::FRIES:
        return Tr("fries");
    case I::DRINK:
        return Tr("drinks");
    case I::MEAT:
        return Tr("steaks");
    case I::TOMATO:
        return Tr("tomato");
    case I::PARLSLEY:
        return Tr("parsley");
    case I::YELLOW_SAUSE:
        return Tr("yellow sauce");
    case I::BLACK_SAUSE:
        return Tr("dark sauce");
    case I::DONUT:
        return Tr("donuts");
    case I::DONUT_CHOCLATE_TOP:
        return Tr("chocolate glaze");
    case I::DONUT_STRAWBERRY_TOP:
        return Tr("pink glaze");
    case I::WAFER:
        return Tr("waffles");
    case I::VANILA_FLAVOUR:
        return Tr("vanilla");
    case I::CHOCLATE_FLAVOUR:
        return Tr("chocolate");
    case I::STRAWBERRY_FLAVOUR:
        return Tr("strawberry");
    // Toppings need words distinct from the flavours above, since both can be introduced:
    // "chocolate sauce" here against "chocolate" for CHOCLATE_FLAVOUR.
    case I::CHOCO_TOP:
        return Tr("chocolate sauce");
    case I::YELLOW_TOP:
        return Tr("caramel sauce");
    case I::WAFER_STRAWBERRY_TOP:
        return Tr("strawberries");
    case I::CONE_CANDY:
        return Tr("sprinkles");
    case I::SCOOP_CUP:
        return Tr("cups");
    case I::DONUT_LEMON_TOP:
        return Tr("lemon glaze");
    case I::WAFER_CREAM_TOP:
        return Tr("cream");
    case I::WAFER_CAREMAL_TOP:
        return Tr("caramel");
    case I::NONE:
        break;
    }
    // Reached for NONE and for a value without a case, so a caption never has a blank name.
    return Tr("food");
}

// How the thing is tapped picks the sentence, and the kind only fills in the name: CHEEZ tapped as
// Toppings starts with "New: cheese!" before translation.
std::string Caption(EnumIngredients kind, enumInputTypes tappedAs) {
    const std::string name = Name(kind);
    switch (tappedAs) {
    case enumInputTypes::RawFood:
        return Tr("New: {name}! Tap here to start cooking when it is ordered.", {{"name", name}});
    case enumInputTypes::Toppings:
        return Tr("New: {name}! Tap it to add it to a dish that takes it.", {{"name", name}});
    case enumInputTypes::Drinks:
        return Tr("New: {name}! This machine fills them; tap a full one to serve.", {{"name", name}});
    case enumInputTypes::Cookers:
        return Tr("New: {name}! This machine makes it; tap it when it is ready.", {{"name", name}});
    default:
        return Tr("New: {name}! Look for it in the orders.", {{"name", name}});
    }
}

std::string StationCaption(EnumIngredients kind, enumInputTypes station) {
    using I = EnumIngredients;
    // Tested before the kind, so every drink gets this text whatever kind is passed.
    if (station == enumInputTypes::Drinks) return Tr("The cup is full! Tap the drink machine to serve it.");
    switch (kind) {
    case I::DONUT:
        return Tr("Cooked! Tap the fryer to move the donut onto a plate.");
    case I::WAFER:
        return Tr("Cooked! Tap the waffle iron to take the cooked waffle.");
    case I::MEAT:
        return Tr("Done! Tap the grill to move the steak onto a plate.");
    case I::PATTY:
        return Tr("Cooked! Tap the grill to move the patty onto the bun.");
    case I::VANILA_FLAVOUR:
        return Tr("The vanilla cone is ready! Tap its machine to take it.");
    case I::CHOCLATE_FLAVOUR:
        return Tr("The chocolate cone is ready! Tap its machine to take it.");
    case I::STRAWBERRY_FLAVOUR:
        return Tr("The strawberry cone is ready! Tap its machine to take it.");
    default:
        // A kind without its own sentence borrows its word from Name: FRIES gives "Ready! Tap the
        // machine to take its fries."
        return Tr("Ready! Tap the machine to take its {name}.", {{"name", Name(kind)}});
    }
}
} // namespace introductions
