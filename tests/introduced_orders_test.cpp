// What a level introduces is ordered on it: the rule that changes the last possible order, and
// every level of every shipped restaurant over several seeds.
#include "ShippedGame.h"
#include "customers/CustomersManager.h"
#include "customers/IntroducedOrders.h"
#include "customers/LevelsManager.h"
#include "kitchen/ResturantManager.h"
#include "screens/UIManager.h"
#include "tutorial/Introductions.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Checks in two stages that a kind of ingredient new to a level turns up in its orders. The first
// test calls introduced_orders::Feature on hand-built orders, which the helpers below put
// together, and reads the changed item's index and its remaining kinds. The second starts the real
// game once per restaurant and seed, and for each level draws customers through CustomersManager,
// collecting what they order. That loop reuses one running game, so it must put back the order
// choices, the selected level and the customer count before it draws.
Ingredient Ing(EnumIngredients kind, int32_t slot, bool must) {
    Ingredient i;
    i.m_Ingredient = kind;
    i.m_ID = slot;
    i.m_MustToHave = must;
    return i;
}
// Builds an item whose ingredients keep the given order. That order matters, because the expected
// lists are compared element by element through Kinds.
FoodItem Item(EnumFoodItems name, std::vector<Ingredient> ingredients) {
    FoodItem f;
    f.m_Name = name;
    f.m_Ingredients.assign(ingredients.begin(), ingredients.end());
    return f;
}
// Reduces an item to its kinds in order, so a comparison ignores slots and must-have flags but
// still notices an ingredient in the wrong place.
std::vector<EnumIngredients> Kinds(const FoodItem& f) {
    std::vector<EnumIngredients> k;
    for (const Ingredient& i : f.m_Ingredients) k.push_back(i.m_Ingredient);
    return k;
}
using E = EnumIngredients;
} // namespace

TEST(IntroducedOrders, AnOrderIsMadeToHoldTheKindFromTheChoiceThatOffersIt) {
    // Two steaks differ only in the sauce in slot 1, and the cone offers two must-have flavours
    // that share slot 0. An order can therefore hold one sauce and one flavour, which is what
    // makes one kind give way to another below.
    const std::vector<FoodItem> choices = {
        Item(EnumFoodItems::STEAK,
             {Ing(E::MEAT, 0, true), Ing(E::YELLOW_SAUSE, 1, false), Ing(E::PARLSLEY, 2, false)}),
        Item(EnumFoodItems::STEAK,
             {Ing(E::MEAT, 0, true), Ing(E::BLACK_SAUSE, 1, false), Ing(E::PARLSLEY, 2, false)}),
        Item(EnumFoodItems::CONE_ICECREAM, {Ing(E::CHOCLATE_FLAVOUR, 0, true),
                                            Ing(E::VANILA_FLAVOUR, 0, true), Ing(E::CHOCO_TOP, 2, false)}),
        Item(EnumFoodItems::DRINK, {Ing(E::DRINK, 0, true)}),
    };
    struct Case {
        const char* what;
        std::vector<FoodItem> order;
        EnumIngredients kind;
        // Index of the item that Feature is expected to change, or -1 when the order stays as it
        // is.
        int changed;
        std::vector<EnumIngredients> after; // of the changed item
    } cases[] = {
        {"a steak's other sauce gives way, its parsley stays",
         {Item(EnumFoodItems::DRINK, {Ing(E::DRINK, 0, true)}),
          Item(EnumFoodItems::STEAK,
               {Ing(E::MEAT, 0, true), Ing(E::YELLOW_SAUSE, 1, false), Ing(E::PARLSLEY, 2, false)})},
         E::BLACK_SAUSE,
         1,
         {E::MEAT, E::BLACK_SAUSE, E::PARLSLEY}},
        {"a vanilla cone keeps its flavour and gets the sauce",
         {Item(EnumFoodItems::CONE_ICECREAM, {Ing(E::VANILA_FLAVOUR, 0, true)})},
         E::CHOCO_TOP,
         0,
         {E::VANILA_FLAVOUR, E::CHOCO_TOP}},
        {"without an item of its food the last item becomes the plain food with it",
         {Item(EnumFoodItems::DRINK, {Ing(E::DRINK, 0, true)}),
          Item(EnumFoodItems::DRINK, {Ing(E::DRINK, 0, true)})},
         E::CHOCO_TOP,
         1,
         {E::CHOCLATE_FLAVOUR, E::CHOCO_TOP}},
        {"a flavour takes its slot from the other one",
         {Item(EnumFoodItems::CONE_ICECREAM,
               {Ing(E::CHOCLATE_FLAVOUR, 0, true), Ing(E::CHOCO_TOP, 2, false)})},
         E::VANILA_FLAVOUR,
         0,
         {E::VANILA_FLAVOUR, E::CHOCO_TOP}},
        {"a kind no choice offers changes nothing",
         {Item(EnumFoodItems::DRINK, {Ing(E::DRINK, 0, true)})},
         E::PATTY,
         -1,
         {}},
    };
    for (Case& c : cases) {
        // Feature edits c.order in place, which is why the loop takes each case by non-const
        // reference. With two drinks and CHOCO_TOP, for example, it returns 1, and that item has
        // become a cone with the first offered flavour, CHOCLATE_FLAVOUR, plus the top.
        const int changed = introduced_orders::Feature(c.order, choices, c.kind);
        EXPECT_EQ(changed, c.changed) << c.what;
        // A result of -1 must not reach the cast to size_t, where it would become a huge index.
        if (changed >= 0) {
            EXPECT_EQ(Kinds(c.order[static_cast<size_t>(changed)]), c.after) << c.what;
        }
    }
    // DRINK is offered by the choices, but an empty order has no last item to turn into one, so
    // the answer is still -1.
    std::vector<FoodItem> none;
    EXPECT_EQ(introduced_orders::Feature(none, choices, E::DRINK), -1);
}

// The orders of the customers a level won without a loss sees, as the game draws them one after
// the other; each introduced kind is in one of them.
TEST(IntroducedOrders, EveryLevelOrdersWhatItIntroduces) {
    for (EnumRestaurantNames name : {EnumRestaurantNames::DONUT, EnumRestaurantNames::STEAK,
                                     EnumRestaurantNames::ICECREAM, EnumRestaurantNames::BURGER}) {
        // Orders are drawn at random, so one seed could pass by luck. Each seed gets its own game
        // and save directory.
        for (uint64_t seed : {1u, 2u, 3u}) {
            TempDir save;
            GameApp app(SeededShippedGame(save, seed));
            std::string error;
            ASSERT_TRUE(app.Start(error)) << error;
            Engine& e = app.engine();
            // Runs 200 frames of 1/60 s, about 3.3 s of game time, before the managers are used.
            for (int i = 0; i < 200; ++i) e.Step(1.0f / 60);
            ResturantManager* rm = ResturantManager::Instance();
            Restaurant* r = rm->m_Resturants[static_cast<size_t>(name)];
            r->m_Islocked = false;
            UIManager::Instance()->SelectRestaurant(static_cast<int>(name));
            ASSERT_EQ(ResturantManager::Selected(), r);
            // This is a copy, not a reference, so it keeps the full choices while the levels
            // change the restaurant's own list.
            const Order offered = r->m_OrdersChoice; // before any level takes its part out
            std::vector<FoodItem> all(offered.m_FoodItems.begin(), offered.m_FoodItems.end());
            for (size_t n = 0; n < r->m_Levels.size(); ++n) {
                const std::string where = EnumName(name) + std::string(" level ") + std::to_string(n + 1) +
                                          " seed " + std::to_string(seed);
                // The level's own copy of the restaurant's choices, as a fresh scene has them.
                r->m_OrdersChoice.m_FoodItems.assign(all.begin(), all.end());
                Order full;
                full.m_FoodItems.assign(all.begin(), all.end());
                const std::vector<EnumIngredients> introduced =
                    introductions::FirstOffered(full, r->m_Levels, n);
                r->m_SelectedLevel = &r->m_Levels[n];
                Level& level = r->m_Levels[n];
                // This changes the level itself, so it must come after FirstOffered has looked at
                // the levels for this round.
                level.m_tutorialObjects.clear(); // the guided orders are over: the random ones follow
                LevelsManager* lm = LevelsManager::Instance();
                CustomersManager* cm = CustomersManager::Instance();
                lm->OnLevelSelection();
                lm->m_CustomersGenerated = 0;
                std::vector<EnumIngredients> ordered;
                // A level won without a loss ends once the required customers are served. If 12
                // may come and 8 must be served, only the first 8 orders count, and a kind first
                // seen in the ninth would be a failure.
                const int horizon = std::min(level.m_TotalNumberofCustomersToCome, level.m_CustomersToServed);
                for (int k = 0; k < horizon; ++k) {
                    // A negative index means no customer could be drawn. The assertion ends the
                    // whole test there, before the index is used on m_Customers.
                    const int idx = cm->GetNewCustomerIndex();
                    ASSERT_GE(idx, 0) << where;
                    cm->CreateOrderToAddCustomersCart(idx);
                    for (const FoodItem& item :
                         cm->m_Customers[static_cast<size_t>(idx)]->m_Order.m_FoodItems)
                        for (const Ingredient& ing : item.m_Ingredients) ordered.push_back(ing.m_Ingredient);
                    // The order has to be read before this reset. Resetting at once also means
                    // that no earlier customer is still waiting when the next one is drawn.
                    cm->ResetCustomer(idx);
                    // No customer is really sent into the scene here, so the test moves the count
                    // on itself: the k-th draw sees k customers generated.
                    lm->m_CustomersGenerated += 1;
                }
                for (EnumIngredients kind : introduced)
                    EXPECT_NE(std::find(ordered.begin(), ordered.end(), kind), ordered.end())
                        << where << ": " << EnumName(kind) << " is introduced and never ordered";
            }
        }
    }
}
