#include "customers/CustomersManager.h"

#include "audio/SoundsManager.h"
#include "customers/IntroducedOrders.h"
#include "customers/LevelsManager.h"
#include "kitchen/ResturantManager.h"
#include "platform/Engine.h"
#include "platform/Manager.h"
#include "platform/Tween.h"
#include "platform/View.h"
#include "save/Motion.h"
#include "screens/CameraManager.h"
#include "screens/UIManager.h"

#include <algorithm>

namespace {
GameObject* CartSlot(const Customer& c, int k) {
    return c.m_OrderCartObj && k >= 0 ? c.m_OrderCartObj->child(static_cast<size_t>(k)) : nullptr;
}

void SetSortingOrder(GameObject* obj, int order) {
    if (obj->sprite) obj->sprite->sortingOrder = order;
    for (size_t i = 0; i < obj->childCount(); ++i) SetSortingOrder(obj->child(i), order);
}

// Puts a copy of every ingredient picture of an order item into cart slot k and shows the slot
// when a picture went in (or always, with showAlways). The copies are drawn just above the cart,
// in list order, so toppings lie on their base.
void ShowItemInCartSlot(Customer& c, int k, const FoodItem& item, bool showAlways) {
    GameObject* slot = CartSlot(c, k);
    if (!slot) return;
    int order = c.m_OrderCartObj->sprite ? c.m_OrderCartObj->sprite->sortingOrder + 1 : 1;
    Scene& scene = Engine::Current()->scene();
    bool placed = false;
    for (const Ingredient& ing : item.m_Ingredients) {
        if (!ing.m_ImgFoodItem) continue;
        GameObject* pic = scene.Instantiate(ing.m_ImgFoodItem, slot);
        pic->SetActive(true);
        SetSortingOrder(pic, order);
        placed = true;
    }
    if (placed || showAlways) slot->SetActive(true);
}

// An item of customer c named like choice, with its own copy of the choice's ingredient list.
FoodItem CopyOfChoice(Customer& c, const FoodItem& choice) {
    FoodItem item = c.NewItem();
    item.m_Name = choice.m_Name;
    item.m_Ingredients.assign(choice.m_Ingredients.begin(), choice.m_Ingredients.end());
    return item;
}

// Drops optional ingredients at random and keeps at most one ingredient per slot number, with
// coin flips from the game's random source. The scan may step back after a removal, so a
// position can be visited (and drawn for) again. Where the scan position falls before the start
// of the list there is no ingredient to compare, and nothing is removed for it.
void ThinIngredients(std::vector<Ingredient>& list) {
    Random& rng = Rng();
    auto count = [&list] { return static_cast<int>(list.size()); };
    int i = 0;
    while (i < count()) {
        int r1 = rng.Range(0, 2);
        if (r1 == 0 && !list[static_cast<size_t>(i)].m_MustToHave) {
            list.erase(list.begin() + i);
            i = i - 1;
        }
        int r2 = rng.Range(0, 2);
        int p = i;
        if (p < count() - 1) {
            for (int j = p; j + 1 < count(); ++j) {
                if (p < 0) continue;
                if (list[static_cast<size_t>(p)].m_ID != list[static_cast<size_t>(j + 1)].m_ID) continue;
                list.erase(list.begin() + (r2 == 1 ? p : j + 1));
                p = p - 1;
            }
        }
        i = p + 1;
    }
}

bool IsWaiting(const Customer* c) { return c && c->Waiting(); }

// The first item of an order that a dish serves: same name, same length, and every ordered
// ingredient somewhere on the dish. Served (emptied) items never match. -1 when none does.
int MatchingItem(const Order& order, const FoodItem& dish) {
    for (size_t j = 0; j < order.m_FoodItems.size(); ++j) {
        const FoodItem& item = order.m_FoodItems[j];
        if (item.m_Name != dish.m_Name || item.m_Ingredients.empty()) continue;
        if (item.m_Ingredients.size() != dish.m_Ingredients.size()) continue;
        bool all = true;
        for (const Ingredient& want : item.m_Ingredients) {
            bool found = false;
            for (const Ingredient& have : dish.m_Ingredients)
                found = found || have.m_Ingredient == want.m_Ingredient;
            if (!found) {
                all = false;
                break;
            }
        }
        if (all) return static_cast<int>(j);
    }
    return -1;
}
} // namespace

CustomersManager* CustomersManager::Instance() { return FindManager<CustomersManager>(); }

void CustomersManager::Start() { AssignIdsToCustomers(); }

void CustomersManager::Update() {
    UIManager* ui = UIManager::Instance();
    if (ui && ui->InPlay()) GenerateCustomer();
}

void CustomersManager::AssignIdsToCustomers() {
    for (size_t i = 0; i < m_Customers.size(); ++i)
        if (m_Customers[i]) m_Customers[i]->m_Index = static_cast<int32_t>(i);
}

void CustomersManager::GenerateCustomer() {
    Level* level = LevelsManager::SelectedLevel();
    LevelsManager* lm = LevelsManager::Instance();
    if (!level || !lm) return;
    bool tutorial = !level->m_tutorialObjects.empty();
    if (m_TotalActiveCustomers >= 1 && tutorial) return; // one customer at a time in a tutorial
    if (lm->m_CustomersGenerated >= level->m_TotalNumberofCustomersToCome) return;
    m_CustomerGenrationTimer += Time::deltaTime();
    if (!(m_CustomerGenrationTimer > level->m_TimeGapBetweenCustomerGeneration)) return;
    // Never more customers on the floor than are still needed to reach the target.
    if (m_TotalActiveCustomers < level->m_MaxNumberOfCustomersAtATime &&
        level->m_CustomersToServed - lm->m_CustomersServed > m_TotalActiveCustomers) {
        int idx = GetNewCustomerIndex();
        if (idx < 0) return; // no free figure: try again on the next tick
        if (tutorial)
            CreateTutorialOrderToAddCustomersCart(idx);
        else
            CreateOrderToAddCustomersCart(idx);
        AssignVacantOrderPointToCustomer(idx);
        m_TotalActiveCustomers += 1;
        lm->m_CustomersGenerated += 1;
    }
    m_CustomerGenrationTimer = 0;
}

int CustomersManager::GetNewCustomerIndex() {
    int chosen = -1;
    int lowest = 10000;
    for (size_t i = 0; i < m_Customers.size(); ++i) {
        Customer* c = m_Customers[i];
        if (!c || c->m_CustomerState != Customer::EnumCustomerStates::NONE) continue;
        if (c->m_Id < lowest) {
            lowest = c->m_Id;
            chosen = static_cast<int>(i);
        }
    }
    if (chosen >= 0) m_Customers[static_cast<size_t>(chosen)]->m_Id += 1;
    return chosen;
}

void CustomersManager::CreateOrderToAddCustomersCart(int CustomerIndex) {
    if (CustomerIndex < 0 || static_cast<size_t>(CustomerIndex) >= m_Customers.size()) return;
    Customer* c = m_Customers[static_cast<size_t>(CustomerIndex)];
    Restaurant* restaurant = ResturantManager::Selected();
    Level* level = LevelsManager::SelectedLevel();
    if (!c || !restaurant || !level) return;

    // The customer's order is emptied and filled again in place.
    c->EndOrder();
    Order& order = c->m_Order;
    const std::vector<FoodItem>& choices = restaurant->m_OrdersChoice.m_FoodItems;
    for (int k = 0; k < level->m_MaxNumberOfItemsPerCustomer; ++k) {
        if (choices.empty()) break; // nothing left to order after the level's exclusions
        int a = Rng().Range(0, static_cast<int>(choices.size()));
        order.m_FoodItems.push_back(CopyOfChoice(*c, choices[static_cast<size_t>(a)]));
        FoodItem& item = order.m_FoodItems.back();
        ThinIngredients(item.m_Ingredients);
        ShowItemInCartSlot(*c, k, item, false);
    }
    OrderWhatIsIntroduced(*c);
    c->m_CustomerState = Customer::EnumCustomerStates::WALKING_TOWARDS;
    c->gameObject()->SetActive(true);
    c->PlayAnimation("Walk");
}

void CustomersManager::ForgetIntroducedOrdered(const Order& order) {
    for (auto it = introducedToOrder_.begin(); it != introducedToOrder_.end();) {
        const EnumIngredients kind = *it;
        const bool held =
            std::any_of(order.m_FoodItems.begin(), order.m_FoodItems.end(),
                        [kind](const FoodItem& item) { return introduced_orders::Holds(item, kind); });
        it = held ? introducedToOrder_.erase(it) : it + 1;
    }
}

void CustomersManager::OrderWhatIsIntroduced(Customer& c) {
    Restaurant* restaurant = ResturantManager::Selected();
    Level* level = LevelsManager::SelectedLevel();
    LevelsManager* lm = LevelsManager::Instance();
    if (!restaurant || !level || !lm) return;
    ForgetIntroducedOrdered(c.m_Order);
    // Orders stay as drawn while enough customers are still to come for what is not ordered yet:
    // a level won without losing a customer sees as many customers as it asks to serve.
    const int horizon = std::min(level->m_TotalNumberofCustomersToCome, level->m_CustomersToServed);
    const int toCome = horizon - lm->m_CustomersGenerated; // this customer included
    std::vector<FoodItem>& order = c.m_Order.m_FoodItems;
    // The last chance: this order is made to hold one of them, or more when fewer customers
    // are to come than there are kinds left.
    while (!introducedToOrder_.empty() && toCome <= static_cast<int>(introducedToOrder_.size())) {
        const EnumIngredients kind = introducedToOrder_.front();
        introducedToOrder_.erase(introducedToOrder_.begin());
        const int changed = introduced_orders::Feature(order, restaurant->m_OrdersChoice.m_FoodItems, kind);
        if (changed < 0) continue; // nothing left offers it (the level took it out)
        // The slot shows the changed item; its old pictures go at the end of the frame.
        if (GameObject* slot = CartSlot(c, changed)) {
            Scene& scene = Engine::Current()->scene();
            for (size_t p = 0; p < slot->childCount(); ++p) scene.Destroy(slot->child(p));
            ShowItemInCartSlot(c, changed, order[static_cast<size_t>(changed)], false);
        }
        ForgetIntroducedOrdered(c.m_Order);
        if (toCome > 1) break; // one a customer while more are to come
    }
}

void CustomersManager::CreateTutorialOrderToAddCustomersCart(int CustomerIndex) {
    if (CustomerIndex < 0 || static_cast<size_t>(CustomerIndex) >= m_Customers.size()) return;
    Customer* c = m_Customers[static_cast<size_t>(CustomerIndex)];
    Level* level = LevelsManager::SelectedLevel();
    if (!c || !level) return;

    c->EndOrder();
    Order& order = c->m_Order;
    if (!level->m_OrdersChoiceTutorial.m_FoodItems.empty()) {
        order.m_FoodItems.push_back(CopyOfChoice(*c, level->m_OrdersChoiceTutorial.m_FoodItems[0]));
        ShowItemInCartSlot(*c, 0, order.m_FoodItems.back(), true);
    }
    ForgetIntroducedOrdered(order);
    c->m_CustomerState = Customer::EnumCustomerStates::WALKING_TOWARDS;
    c->gameObject()->SetActive(true);
    c->PlayAnimation("Walk");
    c->m_LerpMoveValue = 1; // stands at its order point on its first tick
}

void CustomersManager::AssignVacantOrderPointToCustomer(int CustomerInd) {
    if (CustomerInd < 0 || static_cast<size_t>(CustomerInd) >= m_Customers.size()) return;
    Customer* c = m_Customers[static_cast<size_t>(CustomerInd)];
    if (!c) return;
    for (size_t i = 0; i < m_CustomersOrderPoints.size(); ++i) {
        if (!m_CustomersOrderPoints[i].m_IsVacant) continue;
        c->m_OrderPointIndex = static_cast<int32_t>(i);
        m_CustomersOrderPoints[i].m_IsVacant = false;
        return;
    }
}

void CustomersManager::ResetCustomer(int customerIndex) {
    if (customerIndex < 0 || static_cast<size_t>(customerIndex) >= m_Customers.size()) return;
    Customer* c = m_Customers[static_cast<size_t>(customerIndex)];
    if (!c) return;
    c->m_LerpMoveValue = 0;
    c->SetTimerImageScale(0);
    c->m_CustomerState = Customer::EnumCustomerStates::NONE;
    // Empty the cart slots of the order (item k is shown in slot k). A served-item copy still
    // in flight goes with its slot, so it leaves the flight list too (its tween dies with it).
    Level* level = LevelsManager::SelectedLevel();
    int slots = std::max(level ? level->m_MaxNumberOfItemsPerCustomer : 0,
                         static_cast<int>(c->m_Order.m_FoodItems.size()));
    Scene& scene = Engine::Current()->scene();
    for (int k = 0; k < slots; ++k) {
        GameObject* slot = CartSlot(*c, k);
        if (!slot) continue;
        for (size_t i = 0; i < slot->childCount(); ++i) {
            GameObject* pic = slot->child(i);
            objEmpty.erase(std::remove(objEmpty.begin(), objEmpty.end(), pic), objEmpty.end());
            scene.Destroy(pic);
        }
    }
    c->EndOrder();
    c->gameObject()->SetActive(false);
    if (LevelsManager* lm = LevelsManager::Instance()) lm->OutOfCustomers();
}

Customer* CustomersManager::CustomerToServe(const FoodItem& food, int& item) const {
    // The waiting customer who has waited longest gets the dish; on equal waits the earlier one.
    Customer* winner = nullptr;
    item = -1;
    for (Customer* c : m_Customers) {
        if (!IsWaiting(c)) continue;
        int j = MatchingItem(c->m_Order, food);
        if (j < 0) continue;
        if (!winner || c->m_WaitingTimer > winner->m_WaitingTimer) {
            winner = c;
            item = j;
        }
    }
    return winner;
}

bool CustomersManager::WaitingOrderWants(EnumIngredients kind) const {
    for (const Customer* c : m_Customers) {
        if (!IsWaiting(c)) continue;
        for (const FoodItem& f : c->m_Order.m_FoodItems)
            for (const Ingredient& i : f.m_Ingredients)
                if (i.m_Ingredient == kind) return true;
    }
    return false;
}

bool CustomersManager::FindCustomerToServeOrder(FoodContainer& foodContainer) {
    int item = -1;
    Customer* winner = CustomerToServe(foodContainer.m_FoodItem, item);
    if (!winner) return false;

    winner->m_Order.m_FoodItems[static_cast<size_t>(item)].m_Ingredients.clear();

    // The served item flies from the dish to its cart slot.
    if (GameObject* slot = CartSlot(*winner, item)) {
        Scene& scene = Engine::Current()->scene();
        // Copied beside the slot first, then moved under it: a copy made straight into the
        // object being copied would copy itself.
        GameObject* copy = scene.Instantiate(slot, slot->parent());
        copy->SetParent(slot);
        copy->localPosition = {0, 0, 0};
        copy->localScale = {1, 1, 1};
        copy->localRotation = {0, 0, 0};
        objEmpty.push_back(copy);
        Vec3 from =
            foodContainer.m_ContainerImage ? foodContainer.m_ContainerImage->position() : copy->position();
        Tweens::Move(copy, copy->position(), motion::Seconds(0.5f))
            .From(from)
            .SetEase(Ease::OutCirc)
            .OnComplete([this] { animateOrderServedEnd(); });
    }

    bool complete = true;
    for (const FoodItem& f : winner->m_Order.m_FoodItems) {
        if (!f.m_Ingredients.empty()) {
            complete = false;
            break;
        }
    }

    if (complete) {
        if (winner->m_CustomerState == Customer::EnumCustomerStates::WAITING_IDLE) {
            if (LevelsManager* lm = LevelsManager::Instance()) lm->m_DiamondsEarned += 1;
            FlyDiamondFrom(*winner);
        }
        winner->m_PlayOnceHappy = true;
        winner->m_CustomerState = Customer::EnumCustomerStates::HAPPY;
        winner->PlayAnimation("Happy");
        return true;
    }

    // Part of the order: some patience comes back, and a sad customer may turn patient again.
    winner->GivePatienceBack(winner->Patience() / 3);
    return true;
}

void CustomersManager::FlyDiamondFrom(const Customer& winner) {
    UIManager* ui = UIManager::Instance();
    GameObject* icon = ui ? ui->m_ImgDiamondGameplay : nullptr;
    if (!icon || !winner.m_ImgDiamondOrderCart) return;
    Engine* e = Engine::Current();
    CameraManager* cam = CameraManager::Instance();
    GameObject* camera = cam && cam->m_MainCamera ? cam->m_MainCamera : e->mainCamera();
    GameObject* copy = e->scene().Instantiate(icon, icon->parent());
    copy->SetActive(true);
    if (copy->sprite) copy->sprite->raycastTarget = false; // a diamond in flight takes no taps
    Vec3 start =
        WorldToScreenPoint(camera, winner.m_ImgDiamondOrderCart->position(), e->screenWidth, e->screenHeight);
    start.z = icon->position().z;
    copy->SetPosition(start);
    Tweens::Move(copy, icon->position(), motion::Seconds(1.0f)).SetEase(Ease::InSine).OnComplete([this] {
        OnDiamondMoveComplete();
    });
    objDiamondsList.push_back(copy);
}

void CustomersManager::animateOrderServedEnd() {
    if (objEmpty.empty()) return;
    GameObject* copy = objEmpty.front();
    objEmpty.erase(objEmpty.begin());
    Scene& scene = Engine::Current()->scene();
    // The served item's pictures go with the copy that has landed on them.
    if (GameObject* slot = copy->parent())
        for (size_t i = 0; i < slot->childCount(); ++i)
            if (slot->child(i) != copy) scene.Destroy(slot->child(i));
    scene.Destroy(copy);
}

void CustomersManager::OnDiamondMoveComplete() {
    if (!objDiamondsList.empty()) {
        Engine::Current()->scene().Destroy(objDiamondsList.front());
        objDiamondsList.erase(objDiamondsList.begin());
    }
    if (SoundsManager* s = SoundsManager::Instance())
        s->PlaySound(EnumSounds::DIAMOND, s->m_SoundSourceCustomers);
    UIManager* ui = UIManager::Instance();
    GameObject* icon = ui ? ui->m_ImgDiamondGameplay : nullptr;
    if (!icon || motion::Reduced()) return; // the diamond's count says it without a pulse
    Tweens::NewSequence()
        .Append(Tweens::Scale(icon, {1.5f, 1.5f, 1.5f}, 0.7f).SetEase(Ease::OutElastic))
        .Append(Tweens::Scale(icon, {1, 1, 1}, 0.5f).SetEase(Ease::InOutElastic));
}

void CustomersManager::GivePatienceBackUpToSad() {
    for (Customer* c : m_Customers)
        if (c && c->Waiting()) c->m_WaitingTimer = std::min(c->m_WaitingTimer, c->SadAfter());
}
