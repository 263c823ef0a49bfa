/*
 * Plays the kitchen by looking at the scene and tapping one sprite at a time. AfterFrame first
 * finishes a pending double tap, then calls Decide once the reaction time has passed. During
 * gameplay Decide gathers the visible sprites and the waiting customers' orders afresh, sorts the
 * orders by patience used, matches them to dishes in a Kitchen and takes the first useful action,
 * from serving down to clearing away waste. That picture is dropped after each decision; what
 * lives on is the second half of a double tap, the timing, the tap count and the last action. The
 * play style limits or bends the choices.
 */
#include "app/Autoplay.h"

#include "customers/CustomersManager.h"
#include "customers/LevelsManager.h"
#include "kitchen/ClickOnSprite.h"
#include "kitchen/DishRule.h"
#include "kitchen/OrderChoices.h"
#include "kitchen/ResturantManager.h"
#include "platform/Engine.h"
#include "platform/Invoke.h"
#include "screens/UIManager.h"
#include "tutorial/TutorialManager.h"

#include <algorithm>
#include <vector>

namespace {
// The second tap of a double tap follows the first this much later (well inside both windows).
constexpr double kDoubleTapGap = 0.15;

using Kinds = std::vector<EnumIngredients>;

bool Has(const Kinds& kinds, EnumIngredients k) {
    return std::find(kinds.begin(), kinds.end(), k) != kinds.end();
}

// Keeps the order and any duplicates of the list; Complete compares sizes, so nothing may be
// dropped here.
Kinds KindsOf(const std::vector<Ingredient>& list) {
    Kinds out;
    for (const Ingredient& i : list) out.push_back(i.m_Ingredient);
    return out;
}

// One unserved item of a waiting customer's order.
struct Need {
    EnumFoodItems food;
    Kinds kinds;
    float urgency; // share of the customer's patience used
    int dish = -1; // the dish chosen to assemble it
};

// What the bot can see of the kitchen's tappable sprites.
struct Sprites {
    // Bare pointers, good for one decision only: a sprite needed in a later frame goes into a
    // SceneHandle instead.
    std::vector<ClickOnSprite*> all;

    // All three values must match, and the first sprite in scene order wins. Null means the player
    // has nothing of the sort to tap, and callers then try something else.
    ClickOnSprite* Find(enumInputTypes type, EnumFoodItems food, EnumIngredients kind) const {
        for (ClickOnSprite* s : all)
            if (s->m_EnumInputType == type && s->m_FoodItemType == food && s->m_EnumIngredientType == kind)
                return s;
        return nullptr;
    }
    ClickOnSprite* ById(enumInputTypes type, EnumClickIds id) const {
        for (ClickOnSprite* s : all)
            if (s->m_EnumInputType == type && s->m_EnumClickID == id) return s;
        return nullptr;
    }
};

// Whether a sprite is one CollectSprites lists.
bool Visible(const ClickOnSprite& s) {
    const GameObject* o = s.gameObject();
    return !s.removed() && !o->markedForDestroy() && o->activeInHierarchy();
}

// The tappable sprites of active objects, in scene order. An inactive object's subtree is
// skipped whole: nothing below it is active in the hierarchy.
void CollectSprites(GameObject* o, std::vector<ClickOnSprite*>& out) {
    if (!o->activeSelf()) return;
    // The mark for destruction hides only the object's own sprites; its children are still visited
    // and judged by their own marks.
    if (!o->markedForDestroy())
        for (const auto& c : o->components())
            if (auto* s = dynamic_cast<ClickOnSprite*>(c.get()); s && !c->removed()) out.push_back(s);
    for (size_t i = 0; i < o->childCount(); ++i) CollectSprites(o->child(i), out);
}

Sprites VisibleSprites(Scene& scene) {
    Sprites out;
    for (const auto& root : scene.roots()) CollectSprites(root.get(), out.all);
    return out;
}

// Looks at the object itself, not at its children, and accepts null, since a tutorial step may
// have no target.
ClickOnSprite* SpriteOn(GameObject* o) {
    if (!o) return nullptr;
    for (const auto& c : o->components())
        if (auto* s = dynamic_cast<ClickOnSprite*>(c.get()); s && !c->removed()) return s;
    return nullptr;
}

// The look and the plan of one decision.
struct Kitchen {
    // onDish and dishFor run parallel to m_FoodContainersReady. A need's dish and the dish's entry
    // in dishFor point at each other by index, so needs must not be reordered or resized once
    // AssignDishes has run. The restaurant and the sprites are borrowed and must outlive this
    // object.
    Restaurant& r;
    const Sprites& sprites;
    std::vector<Need> needs;
    std::vector<Kinds> onDish;
    std::vector<int> dishFor; // need served by each dish, or -1

    Kitchen(Restaurant& restaurant, const Sprites& s) : r(restaurant), sprites(s) {}

    // The order of the ingredients does not matter. A need of A and B is met by a dish holding B
    // and A, but not by A alone or by A, B and C, which fail the size test.
    bool Complete(const Need& n, const Kinds& on) const {
        if (n.kinds.size() != on.size()) return false;
        for (EnumIngredients k : n.kinds)
            if (!Has(on, k)) return false;
        return true;
    }
    // True while nothing on the dish is unwanted, so the need can still be finished there. An
    // empty dish passes too, which is why AssignDishes tests for emptiness separately.
    bool OnTrack(const Need& n, const Kinds& on) const {
        for (EnumIngredients k : on)
            if (!Has(n.kinds, k)) return false;
        return true;
    }
    bool Unlocked(size_t d) const { return !r.m_FoodContainersReady[d].m_Islocked; }
    EnumFoodItems DishFood(size_t d) const { return r.m_FoodContainersReady[d].m_FoodItem.m_Name; }

    // Gives each need the dish that has got furthest towards it, or an empty one.
    void AssignDishes() {
        const size_t dishes = r.m_FoodContainersReady.size();
        onDish.assign(dishes, {});
        dishFor.assign(dishes, -1);
        for (size_t d = 0; d < dishes; ++d)
            onDish[d] = KindsOf(r.m_FoodContainersReady[d].m_FoodItem.m_Ingredients);
        // The first pass hands out dishes already begun, the second empty ones. Needs are taken in
        // their sorted order, so the most urgent chooses first in each pass. Drinks take no dish.
        for (int pass = 0; pass < 2; ++pass)
            for (size_t n = 0; n < needs.size(); ++n) {
                Need& need = needs[n];
                if (need.dish >= 0 || need.food == EnumFoodItems::DRINK) continue;
                int best = -1;
                for (size_t d = 0; d < dishes; ++d) {
                    if (!Unlocked(d) || dishFor[d] >= 0 || DishFood(d) != need.food) continue;
                    if (pass == 0 && (onDish[d].empty() || !OnTrack(need, onDish[d]))) continue;
                    if (pass == 1 && !onDish[d].empty()) continue;
                    // For a need of A, B and C with dishes holding A, A+B and A+D, the last is off
                    // track and the second wins with 2 over 1. Being strictly greater keeps the
                    // first dish on a tie, as among empty ones.
                    if (best < 0 || onDish[d].size() > onDish[static_cast<size_t>(best)].size())
                        best = static_cast<int>(d);
                }
                if (best >= 0) {
                    need.dish = best;
                    dishFor[static_cast<size_t>(best)] = static_cast<int>(n);
                }
            }
    }

    // Whether an ingredient landing on dish d helps: the dish's need wants it and lacks it.
    bool Helps(int d, EnumIngredients k) const {
        // A negative index stands for no dish at all; a dish assigned to no need is not helped by
        // anything either.
        if (d < 0) return false;
        int n = dishFor[static_cast<size_t>(d)];
        return n >= 0 && Has(needs[static_cast<size_t>(n)].kinds, k) &&
               !Has(onDish[static_cast<size_t>(d)], k);
    }

    // The ingredients of a need that may go on its dish next, in the order the dish rule allows.
    Kinds NextIngredients(const Need& need) const {
        // The need must have a dish, since its index is used unchecked; Decide skips needs without
        // one.
        const Kinds& on = onDish[static_cast<size_t>(need.dish)];
        const FoodContainer& dish = r.m_FoodContainersReady[static_cast<size_t>(need.dish)];
        Kinds out;
        // Opening ingredients go on strictly by position: with two of them and one ingredient on
        // the dish, only the second is offered, whatever else the need wants.
        if (on.size() < dish.m_OpeningIngredientList.size()) {
            out.push_back(dish.m_OpeningIngredientList[on.size()].m_OpeningIngredient);
            return out;
        }
        // Until the dish holds an ingredient marked as a must, only such ingredients are offered;
        // after that every missing one is. A kind without an entry in the order choices counts as
        // not a must.
        bool holdsMustHave = false;
        for (const Ingredient& i : dish.m_FoodItem.m_Ingredients)
            holdsMustHave = holdsMustHave || i.m_MustToHave;
        for (EnumIngredients k : need.kinds) {
            if (Has(on, k)) continue;
            const Ingredient* choice = order_choices::First(r.m_OrdersChoice, need.food, k);
            if (!holdsMustHave && !(choice && choice->m_MustToHave)) continue;
            out.push_back(k);
        }
        return out;
    }

    // Asks whether the kind comes from a station at all, not whether a portion is ready. A locked
    // station does not count.
    bool Cooked(EnumIngredients k) const {
        for (const Cooker& c : r.m_Cookers)
            if (c.m_EnumIngredient == k && c.m_CookerState != EnumCookerState::LOCKED) return true;
        return false;
    }

    // How many of the visible needs still want kind k, and how many stations hold it or cook it.
    int Demand(EnumIngredients k) const {
        // A need without a dish counts as wanting the kind, so food is also cooked for orders
        // still waiting for a free dish.
        int n = 0;
        for (const Need& need : needs)
            if (Has(need.kinds, k) && (need.dish < 0 || !Has(onDish[static_cast<size_t>(need.dish)], k))) ++n;
        return n;
    }
    int Supply(EnumIngredients k) const {
        // Burned food is left out because it can no longer serve an order; burning food still can.
        int n = 0;
        for (const Cooker& c : r.m_Cookers)
            if (c.m_EnumIngredient == k &&
                (c.m_CookerState == EnumCookerState::UNCOOKED || c.m_CookerState == EnumCookerState::COOKED ||
                 c.m_CookerState == EnumCookerState::BURNING))
                ++n;
        return n;
    }
};

// The share of a customer's patience used.
float Urgency(const Customer& c) { return c.Patience() > 0 ? c.m_WaitingTimer / c.Patience() : 0; }

// A raw food sprite of the kind, whichever food it belongs to.
ClickOnSprite* RawFoodOf(const Sprites& sprites, EnumIngredients kind) {
    // Unlike Sprites::Find this ignores the food, because cooking ahead starts from a station,
    // which names only its ingredient.
    for (ClickOnSprite* s : sprites.all)
        if (s->m_EnumInputType == enumInputTypes::RawFood && s->m_EnumIngredientType == kind) return s;
    return nullptr;
}

// The sprites a tap on a topping could land on instead; the style picks among them.
std::vector<ClickOnSprite*> ToppingsOf(const Sprites& sprites, EnumFoodItems food) {
    std::vector<ClickOnSprite*> out;
    for (ClickOnSprite* s : sprites.all)
        if (s->m_EnumInputType == enumInputTypes::Toppings && s->m_FoodItemType == food) out.push_back(s);
    return out;
}

bool Waiting(const Customer& c) {
    return c.m_CustomerState == Customer::EnumCustomerStates::WAITING_IDLE ||
           c.m_CustomerState == Customer::EnumCustomerStates::WAITING_SAD;
}
} // namespace

void Autoplay::Tap(ClickOnSprite* sprite, const std::string& what) {
    // Counted and noted before the tap runs, so whatever the tap sets off already sees this action
    // as the last one.
    ++taps_;
    lastAction_ = what;
    TapNow(*sprite);
}

void Autoplay::TapNow(ClickOnSprite& sprite) {
    if (tapper)
        tapper(sprite);
    else
        sprite.OnTap();
}

void Autoplay::AfterFrame(Engine& engine) {
    const double now = engine.time;
    // Checked before the decision timer and independent of it, so a reaction time longer than the
    // gap does not delay the second tap.
    if (secondTap_ && now >= secondTapAt_) {
        // The sprite may have gone with a reload or been hidden meanwhile: tap it only if the bot
        // can still see it.
        ClickOnSprite* again = secondTap_.get();
        // Released before the tap and even when the sprite is gone, so the second half is tried
        // only once.
        secondTap_.reset();
        if (again && Visible(*again)) {
            ++taps_;
            TapNow(*again);
        }
    }
    // A negative time means no decision is planned yet. With a reaction of 0.5 and a first call at
    // 10.0, the first decision falls in the first frame at or after 10.5.
    if (nextDecision_ < 0) nextDecision_ = now + reaction_;
    if (now < nextDecision_) return;
    // Counted from this frame, not from the time that was due, so a slow frame is not followed by
    // a burst of catch-up decisions.
    nextDecision_ = now + reaction_;
    Decide(engine);
}

// Returns whether something was done. The branches run in order of preference and each ends the
// decision with its tap, so moving one changes how the bot plays.
bool Autoplay::Decide(Engine& engine) {
    UIManager* ui = UIManager::Instance();
    ResturantManager* rm = ResturantManager::Instance();
    CustomersManager* cm = CustomersManager::Instance();
    Restaurant* r = rm ? rm->m_selectedRestaurant : nullptr;
    if (!ui || !r || !cm) return false;
    std::string error;

    // The level-target dialog: its close button.
    if (ui->m_SelectedMenu == EnumMenus::DialogueOpen &&
        ui->m_SelectedDialogueBox == EnumDialogueBoxes::LevelTarget) {
        lastAction_ = "close the level target";
        // This press goes through an operation instead of Tap, so it is counted by hand.
        ++taps_;
        return CallOperation(engine.scene(), "UIManager.SelectDialogueBoxLevelStart", "NONE", "", error);
    }
    // A tutorial step: the hand points at the one thing to tap.
    if (ui->m_SelectedMenu == EnumMenus::Tutorial) {
        // The level's own tutorial list goes first; the introduction target is asked for only when
        // that list is empty or no level is selected.
        Level* level = LevelsManager::SelectedLevel();
        TutorialManager* tutorial = TutorialManager::Instance();
        GameObject* wanted = nullptr;
        if (level && !level->m_tutorialObjects.empty())
            wanted = level->m_tutorialObjects.front().m_ObjectToClick;
        else if (tutorial) // a new food's or station's introduction
            wanted = tutorial->ShowingIntroductionTarget();
        if (ClickOnSprite* s = SpriteOn(wanted)) {
            Tap(s, "tutorial step");
            return true;
        }
        return false;
    }
    // In any other menu, or with a dialog open over the game, the bot waits.
    if (ui->m_SelectedMenu != EnumMenus::GamePlay || ui->m_SelectedDialogueBox != EnumDialogueBoxes::NONE)
        return false;

    Sprites sprites = VisibleSprites(engine.scene());
    Kitchen k(*r, sprites);
    std::vector<Customer*> workedFor;
    for (Customer* c : cm->m_Customers)
        if (c && Waiting(*c)) workedFor.push_back(c);
    // A limit of 0 means everyone is served. With a limit of 2 and shares of 0.2, 0.9, 0.5 and
    // 0.4, only the customers at 0.9 and 0.5 are worked for; equal shares keep their order in the
    // customer list.
    if (const size_t most = style_->CustomersWorkedFor(); most > 0 && workedFor.size() > most) {
        std::stable_sort(workedFor.begin(), workedFor.end(),
                         [](const Customer* a, const Customer* b) { return Urgency(*a) > Urgency(*b); });
        workedFor.resize(most);
    }
    for (Customer* c : workedFor) {
        // Every item of one order shares its customer's urgency, so the stable sort below keeps
        // the items of an order in sequence.
        float urgency = Urgency(*c);
        for (const FoodItem& item : c->m_Order.m_FoodItems)
            if (!item.m_Ingredients.empty())
                k.needs.push_back({item.m_Name, KindsOf(item.m_Ingredients), urgency});
    }
    // Has to come before AssignDishes, which gives out dishes in this order and stores positions
    // in this list.
    std::stable_sort(k.needs.begin(), k.needs.end(),
                     [](const Need& a, const Need& b) { return a.urgency > b.urgency; });
    k.AssignDishes();

    // 1. Serve a finished dish or a filled drink somebody waits for.
    for (size_t d = 0; d < r->m_FoodContainersReady.size(); ++d) {
        // Any need the dish completes will do, not only the one it was assigned to.
        if (!k.Unlocked(d) || k.onDish[d].empty()) continue;
        for (const Need& need : k.needs)
            if (need.food == k.DishFood(d) && k.Complete(need, k.onDish[d]))
                if (ClickOnSprite* s = sprites.ById(enumInputTypes::FoodContainersReady,
                                                    r->m_FoodContainersReady[d].m_enumClickId)) {
                    Tap(s, std::string("serve ") + EnumName(r->m_FoodContainersReady[d].m_enumClickId));
                    return true;
                }
    }
    bool drinkWanted = false;
    // The kind of drink is not compared: one drink order is enough for any filled machine to be
    // tapped.
    for (const Need& need : k.needs) drinkWanted = drinkWanted || need.food == EnumFoodItems::DRINK;
    if (drinkWanted)
        for (const DrinkMachine& m : r->m_DrinkMachines)
            if (m.m_MachineState == EnumDrinkMachineState::Filled)
                if (ClickOnSprite* s = sprites.ById(enumInputTypes::Drinks, m.m_DrinkMachine)) {
                    Tap(s, std::string("serve ") + EnumName(m.m_DrinkMachine));
                    return true;
                }

    // A style that keeps the stations busy starts every free one ahead of the orders.
    if (style_->CooksAhead())
        for (const Cooker& c : r->m_Cookers)
            if (c.m_CookerState == EnumCookerState::NONE && !c.m_IsAutoCook)
                if (ClickOnSprite* s = RawFoodOf(sprites, c.m_EnumIngredient)) {
                    // Auto-cook stations are passed over, and neither demand nor the orders' food
                    // is looked at here.
                    Tap(s, std::string("raw ahead ") + EnumName(c.m_EnumIngredient));
                    return true;
                }

    // 2. Work on the most urgent orders first: move cooked food, add toppings, start cooking.
    auto trashBurned = [&](EnumIngredients kind, bool any) {
        // With any set the kind is ignored, which lets the last step pass NONE. The style is asked
        // only about a burned station that qualifies, and its refusal leaves the search running to
        // the next one.
        for (const Cooker& c : r->m_Cookers)
            if (c.m_CookerState == EnumCookerState::BURNED && (any || c.m_EnumIngredient == kind) &&
                style_->ThrowsAwayNow(static_cast<int>(c.m_CookerMachine), engine.time))
                if (ClickOnSprite* s = sprites.ById(enumInputTypes::Cookers, c.m_CookerMachine)) {
                    Tap(s, std::string("trash ") + EnumName(c.m_CookerMachine));
                    secondTap_ = s;
                    // Throwing away takes two taps. One made at 20.00 leaves the second due at
                    // 20.15, and AfterFrame makes it in the first frame from then on.
                    secondTapAt_ = engine.time + kDoubleTapGap;
                    return true;
                }
        return false;
    };
    // An urgent order that cannot move on right now does not block the rest: the loop goes on to
    // its next ingredient, then to the next order.
    for (const Need& need : k.needs) {
        if (need.food == EnumFoodItems::DRINK || need.dish < 0) continue;
        for (EnumIngredients kind : k.NextIngredients(need)) {
            // A kind with a topping sprite for this food goes straight onto a dish and is never
            // looked for on the stations, even when no dish takes it now.
            if (ClickOnSprite* s = sprites.Find(enumInputTypes::Toppings, need.food, kind)) {
                const Ingredient* topping = order_choices::Last(r->m_OrdersChoice, need.food, kind);
                // A tap names only the sprite, not a dish. AcceptingDish tells where the topping
                // would land, and the bot holds back if that dish has no use for it.
                if (topping &&
                    k.Helps(AcceptingDish(*r, *topping, false, need.food, EnumIngredients::NONE), kind)) {
                    // The style may return a neighbouring topping, which is then tapped in place
                    // of the intended one; the note names both.
                    ClickOnSprite* landed = style_->ToppingTapped(s, ToppingsOf(sprites, need.food));
                    Tap(landed, std::string("top ") + EnumName(kind) +
                                    (landed != s ? std::string(" slipped onto ") +
                                                       EnumName(landed->m_EnumIngredientType)
                                                 : std::string()));
                    return true;
                }
                continue;
            }
            if (!k.Cooked(kind)) continue;
            // Cooked food waiting on a station: burning first.
            for (EnumCookerState state : {EnumCookerState::BURNING, EnumCookerState::COOKED})
                for (const Cooker& c : r->m_Cookers) {
                    // The state is the outer loop, so a burning portion on the last station is
                    // moved before a cooked one on the first.
                    if (c.m_EnumIngredient != kind || c.m_CookerState != state) continue;
                    if (!k.Helps(
                            AcceptingDish(*r, c.m_IngredientProperties, true, need.food, c.m_EnumIngredient),
                            kind))
                        continue;
                    if (ClickOnSprite* s = sprites.ById(enumInputTypes::Cookers, c.m_CookerMachine)) {
                        Tap(s, std::string("move ") + EnumName(c.m_CookerMachine));
                        return true;
                    }
                }
            // Two orders lacking the kind and one portion on the stations give 1 < 2, so another
            // is started; with two portions nothing more is cooked.
            if (k.Supply(kind) >= k.Demand(kind)) continue;
            bool free = false, burned = false;
            for (const Cooker& c : r->m_Cookers)
                if (c.m_EnumIngredient == kind) {
                    // A free station is used before a burned one is cleared; an auto-cook station
                    // does not count as free.
                    free = free || (c.m_CookerState == EnumCookerState::NONE && !c.m_IsAutoCook);
                    burned = burned || c.m_CookerState == EnumCookerState::BURNED;
                }
            if (free)
                if (ClickOnSprite* s = sprites.Find(enumInputTypes::RawFood, need.food, kind)) {
                    Tap(s, std::string("raw ") + EnumName(kind));
                    return true;
                }
            // When the style puts off the throwing away, the loop carries on with other work.
            if (burned && trashBurned(kind, false)) return true;
        }
    }

    // 3. A dish that nobody's order fits, while an order of its food has no dish: throw it away.
    for (size_t n = 0; n < k.needs.size(); ++n) {
        const Need& need = k.needs[n];
        if (need.food == EnumFoodItems::DRINK || need.dish >= 0) continue;
        for (size_t d = 0; d < r->m_FoodContainersReady.size(); ++d) {
            // The need got no dish, so every begun dish of its food is either taken or off track.
            // Only an unassigned one is given up, never one that another order is using.
            if (!k.Unlocked(d) || k.dishFor[d] >= 0 || k.DishFood(d) != need.food || k.onDish[d].empty())
                continue;
            // The style may refuse for now; the dish stays and is asked about again at a later
            // decision.
            if (!style_->ThrowsAwayNow(static_cast<int>(r->m_FoodContainersReady[d].m_enumClickId),
                                       engine.time))
                continue;
            if (ClickOnSprite* s = sprites.ById(enumInputTypes::FoodContainersReady,
                                                r->m_FoodContainersReady[d].m_enumClickId)) {
                Tap(s, std::string("trash ") + EnumName(r->m_FoodContainersReady[d].m_enumClickId));
                secondTap_ = s;
                secondTapAt_ = engine.time + kDoubleTapGap;
                return true;
            }
        }
    }
    // 4. Burned food blocks a station: clear it when there is nothing better to do.
    return trashBurned(EnumIngredients::NONE, true);
}
