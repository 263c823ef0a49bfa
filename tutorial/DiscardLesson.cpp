/*
 * Picks the one sprite a throw-away step should point at and words the caption that goes with it.
 * Target looks for burned cookers first and only then for ready dishes that no waiting order can
 * take, reading the kitchen and the customers afresh on each call. The type and kind it hands back
 * are what Caption needs to choose its text.
 */
#include "tutorial/DiscardLesson.h"

#include "customers/CustomersManager.h"
#include "kitchen/ClickOnSprite.h"
#include "kitchen/Restaurant.h"
#include "platform/Texts.h"

namespace discard_lesson {
namespace {
// The first active tappable sprite of this type and click id under o.
GameObject* TappableSprite(GameObject* o, enumInputTypes type, EnumClickIds id) {
    // An inactive object hides its whole subtree, so a sprite under a switched-off parent is not
    // found even if it is active itself.
    if (!o || !o->activeSelf()) return nullptr;
    if (auto* click = o->GetComponent<ClickOnSprite>();
        click && click->m_EnumInputType == type && click->m_EnumClickID == id)
        return o;
    for (size_t c = 0; c < o->childCount(); ++c)
        if (GameObject* found = TappableSprite(o->child(c), type, id)) return found;
    return nullptr;
}

bool Waiting(const Customer* c) {
    return c && (c->m_CustomerState == Customer::EnumCustomerStates::WAITING_IDLE ||
                 c->m_CustomerState == Customer::EnumCustomerStates::WAITING_SAD);
}

// Every ingredient on the dish is in this unserved order item of the same food: the dish is on
// its way to it.
bool OnItsWay(const FoodItem& item, const FoodItem& dish) {
    // An item with an empty ingredient list can take nothing, so it never keeps a dish wanted.
    if (item.m_Name != dish.m_Name || item.m_Ingredients.empty()) return false;
    for (const Ingredient& on : dish.m_Ingredients) {
        bool ordered = false;
        // Only presence is compared, not amounts: a dish of BUN and PATTY fits an item of BUN,
        // PATTY and SALAD, while BUN and TOMATO does not.
        for (const Ingredient& want : item.m_Ingredients)
            ordered = ordered || want.m_Ingredient == on.m_Ingredient;
        if (!ordered) return false;
    }
    return true;
}

// Somebody waits at the counter and no waiting customer's order could take what the dish holds.
bool Unwanted(const FoodItem& dish) {
    const CustomersManager* customers = CustomersManager::Instance();
    // An empty dish must stop here, or it would count as unwanted whenever nobody waiting ordered
    // its food.
    if (!customers || dish.m_Ingredients.empty()) return false;
    bool anybody = false;
    for (const Customer* c : customers->m_Customers) {
        if (!Waiting(c)) continue;
        anybody = true;
        for (const FoodItem& item : c->m_Order.m_FoodItems)
            if (OnItsWay(item, dish)) return false;
    }
    // With nobody waiting there is no order to judge the dish by, so the answer is false.
    return anybody;
}

bool Melts(EnumIngredients kind) {
    return kind == EnumIngredients::VANILA_FLAVOUR || kind == EnumIngredients::CHOCLATE_FLAVOUR ||
           kind == EnumIngredients::STRAWBERRY_FLAVOUR;
}
} // namespace

// The two references are written only when a sprite is returned; on nullptr they keep the caller's
// values.
GameObject* Target(Restaurant& r, enumInputTypes& type, EnumIngredients& kind) {
    for (const Cooker& cooker : r.m_Cookers) {
        if (cooker.m_CookerState != EnumCookerState::BURNED) continue;
        // A burned cooker without an active sprite is passed over, and the search goes on to the
        // next cooker and then the dishes.
        if (GameObject* sprite =
                TappableSprite(r.gameObject(), enumInputTypes::Cookers, cooker.m_CookerMachine)) {
            type = enumInputTypes::Cookers;
            kind = cooker.m_EnumIngredient;
            return sprite;
        }
    }
    for (const FoodContainer& dish : r.m_FoodContainersReady) {
        if (dish.m_Islocked || !Unwanted(dish.m_FoodItem)) continue;
        if (GameObject* sprite =
                TappableSprite(r.gameObject(), enumInputTypes::FoodContainersReady, dish.m_enumClickId)) {
            type = enumInputTypes::FoodContainersReady;
            // Caption tests the type first for a dish, so the kind is not used there.
            kind = EnumIngredients::NONE;
            return sprite;
        }
    }
    return nullptr;
}

std::string Caption(enumInputTypes type, EnumIngredients kind) {
    if (type == enumInputTypes::FoodContainersReady)
        return texts::Tr("Nobody ordered this! Double-tap the dish to throw it away.");
    if (Melts(kind)) return texts::Tr("Melted! Double-tap the machine to throw it away.");
    switch (kind) {
    case EnumIngredients::DONUT:
    case EnumIngredients::FRIES:
        return texts::Tr("Burnt! Double-tap the fryer to throw it away.");
    case EnumIngredients::WAFER:
        return texts::Tr("Burnt! Double-tap the waffle iron to throw it away.");
    case EnumIngredients::MEAT:
    case EnumIngredients::PATTY:
        return texts::Tr("Burnt! Double-tap the grill to throw it away.");
    default:
        return texts::Tr("Burnt! Double-tap the machine to throw it away.");
    }
}
} // namespace discard_lesson
