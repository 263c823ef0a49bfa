/*
 * Runs one customer's visit as a state machine that is stepped on each tick the open menu lets
 * customers move. CustomersManager fills the order and sets the walk towards the counter, and it
 * sets the happy state when the order is complete; the other changes come from the timers here.
 * Angry and happy customers both free their order point first and turn back two seconds later, and
 * the end of the walk back returns the figure to the pool. One progress value serves both walks
 * and one waiting timer serves both waiting moods, so each must be zero again before its next use.
 */
#include "customers/Customer.h"

#include "audio/SoundsManager.h"
#include "customers/CustomersManager.h"
#include "customers/LevelsManager.h"
#include "platform/Engine.h"
#include "platform/Tween.h"
#include "save/GlobalInfo.h"
#include "save/Motion.h"
#include "screens/FocusManager.h"
#include "screens/UIManager.h"
#include "screens/Visibility.h"

namespace {
// The order point a customer uses, or nullptr when its index is out of the list.
const customerPositions* OrderPointOf(const Customer& c) {
    CustomersManager* cm = CustomersManager::Instance();
    if (!cm || c.m_OrderPointIndex < 0 ||
        static_cast<size_t>(c.m_OrderPointIndex) >= cm->m_CustomersOrderPoints.size())
        return nullptr;
    // Points into the manager's own list, so it is looked up again on each tick and not kept.
    return &cm->m_CustomersOrderPoints[static_cast<size_t>(c.m_OrderPointIndex)];
}

void PlayCustomerSound(EnumSounds sound) {
    if (SoundsManager* sm = SoundsManager::Instance()) sm->PlaySound(sound, sm->m_SoundSourceCustomers);
}

void Tint(GameObject* obj, const Color& color) {
    if (obj && obj->sprite) obj->sprite->color = color;
}
} // namespace

void Customer::Start() { vis::Hide(m_OrderCartObj); }

void Customer::Update() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // Other menus (paused, a dialog, a tutorial step) freeze the walk and the patience.
    if (ui->CustomersMove()) CustomerBehaviour();
}

void Customer::PlayAnimation(const char* state) {
    if (!m_Animator || !m_Animator->animator) return;
    m_Animator->animator->Play(state);
    // Show the new state's first picture at once rather than on the next animation step.
    if (const std::string* frame = m_Animator->animator->CurrentFrame())
        if (m_Animator->sprite) m_Animator->sprite->picture = *frame;
}

// Leaves m_WaitingTimer alone, because a sad customer can come back to this mood in the middle of
// a wait.
void Customer::TurnPatient() {
    m_CustomerState = EnumCustomerStates::WAITING_IDLE;
    PlayAnimation("Idle");
    Tint(m_ImgTimerSprite, Color::Green());
    vis::Show(m_ImgDiamondOrderCart);
}

void Customer::TurnSad() {
    m_CustomerState = EnumCustomerStates::WAITING_SAD;
    PlayAnimation("Sad");
    Tint(m_ImgTimerSprite, Color::Red());
    vis::Hide(m_ImgDiamondOrderCart);
}

float Customer::Patience() const { return m_WaitingTimeMax * GlobalInfo::AssistStretch(); }

// With a patience of 10 the sad threshold is 5: a third given back at 7 s leaves about 3.7 and the
// customer turns patient, while at 9 s it leaves about 5.7 and the customer stays sad.
void Customer::GivePatienceBack(float seconds) {
    m_WaitingTimer -= seconds;
    if (m_WaitingTimer < SadAfter()) TurnPatient();
    if (m_WaitingTimer < 0) m_WaitingTimer = 0;
    SetTimerImageScale(-1);
}

void Customer::EndOrder() {
    // The items keep their lists' room for the next order.
    std::vector<FoodItem>& items = m_Order.m_FoodItems;
    for (FoodItem& item : items) spareItems_.push_back(std::move(item));
    items.clear();
}

FoodItem Customer::NewItem() {
    if (!spareItems_.empty()) {
        FoodItem item = std::move(spareItems_.back());
        spareItems_.pop_back();
        // A spare still holds its last order's contents; clearing the list empties it but keeps
        // its room.
        item.m_Name = {};
        item.m_Ingredients.clear();
        item.m_FoodRelatedObjectsInUI = nullptr;
        return item;
    }
    return FoodItem{};
}

// Places the figure by the progress so far and returns true while the walk goes on. The caller
// adds to the progress afterwards, so the tick that finds it at 1 or more puts the figure exactly
// on the end point and returns false. Speed is progress per second, not distance: 0.5 takes about
// two seconds on any path.
bool Customer::CustomerMove(const Vec3& StartPos, const Vec3& EndPos) {
    float v = m_LerpMoveValue;
    gameObject()->SetPosition(StartPos + (EndPos - StartPos) * Clamp01(v));
    return v < 1;
}

// Passing -1 eases the bar towards the share of patience left; any other value starts the wait
// afresh with a full bar, whatever the number.
void Customer::SetTimerImageScale(float scale) {
    if (scale == -1) {
        if (!m_ImgTimer) return;
        // 2.5 s waited out of 10 gives a target of 0.75. The bar covers only part of the gap each
        // tick, so it trails the timer slightly.
        float target = Patience() > 0 ? 1 - m_WaitingTimer / Patience() : 0;
        float& y = m_ImgTimer->localScale.y;
        y += (target - y) * Clamp01(Time::deltaTime() * 4);
        return;
    }
    m_WaitingTimer = 0;
    if (m_ImgTimer) m_ImgTimer->localScale.y = 1;
}

// Must run once per visit, since a second call would lower the active count twice. The point is
// free for a new customer while this one still stands there, and m_OrderPointIndex is kept because
// the walk back needs it.
void Customer::CustomerDone() {
    CustomersManager* cm = CustomersManager::Instance();
    if (cm) {
        if (m_OrderPointIndex >= 0 &&
            static_cast<size_t>(m_OrderPointIndex) < cm->m_CustomersOrderPoints.size())
            cm->m_CustomersOrderPoints[static_cast<size_t>(m_OrderPointIndex)].m_IsVacant = true;
        cm->m_TotalActiveCustomers -= 1;
    }
    if (UIManager* ui = UIManager::Instance()) ui->SetGamePlayInfo();
}

void Customer::SetWalkBackState() {
    vis::Hide(m_OrderCartObj);
    m_CustomerState = EnumCustomerStates::WALKING_BACK;
    PlayAnimation("Walk");

    LevelsManager* lm = LevelsManager::Instance();
    Level* level = LevelsManager::SelectedLevel();
    UIManager* ui = UIManager::Instance();
    if (!lm || !level || !ui) return;
    // Angry customers come through here too, so one of them may be the first to find the target
    // reached.
    if (lm->m_CustomersServed < level->m_CustomersToServed) return;
    // Several customers may turn back after the target was reached (each served within 2 s of
    // the last); only the first completes the level, so its diamonds are credited once.
    if (!lm->BeginLevelComplete()) return;
    // A plain assignment: generation and the level time stop at once, customers keep moving.
    ui->m_SelectedMenu = EnumMenus::LevelComplete;
    ui->CloseLevelFailedDialog();
    InvokeLater(
        this, [this] { OnLevelComplete(); }, 2.0f);
}

void Customer::OnLevelComplete() {
    vis::Hide(m_OrderCartObj);
    if (UIManager* ui = UIManager::Instance()) ui->SelectMenu(static_cast<int>(EnumMenus::LevelComplete));
}

void Customer::CustomerBehaviour() {
    float dt = Time::deltaTime();
    switch (m_CustomerState) {
    case EnumCustomerStates::NONE:
    case EnumCustomerStates::SERVED:
        break;

    case EnumCustomerStates::WALKING_TOWARDS: {
        const customerPositions* point = OrderPointOf(*this);
        if (!point) break;
        if (CustomerMove(point->m_StartPos, point->m_OrderPos)) {
            m_LerpMoveValue += dt * m_WalkSpeed;
            break;
        }
        // Arrived: wait at the order point with the cart open.
        m_LerpMoveValue = 0;
        TurnPatient();
        if (m_OrderCartObj) {
            m_OrderCartObj->SetActive(true);
            // A served visit shrinks the cart to zero, so its full size is put back before the
            // opening tween.
            m_OrderCartObj->localScale = {1, 1, 1};
            Tweens::Scale(m_OrderCartObj, {0, 1, 0}, motion::Seconds(0.5f))
                .From()
                .SetEase(motion::Calm(Ease::OutBounce));
        }
        PlayCustomerSound(EnumSounds::ORDER_CART_OPEN);
        break;
    }

    // The timer runs on through both moods: with a patience of 10 the customer turns sad after 5 s
    // and angry after 10 s in all.
    case EnumCustomerStates::WAITING_IDLE:
        m_WaitingTimer += dt;
        SetTimerImageScale(-1);
        if (m_WaitingTimer > SadAfter()) TurnSad();
        break;

    case EnumCustomerStates::WAITING_SAD:
        m_WaitingTimer += dt;
        SetTimerImageScale(-1);
        if (m_WaitingTimer > Patience()) {
            m_CustomerState = EnumCustomerStates::ANGRY;
            PlayAnimation("Angry");
        }
        break;

    case EnumCustomerStates::ANGRY:
        // The cart is hidden by this work, so it happens once per visit.
        if (m_OrderCartObj && m_OrderCartObj->activeSelf()) {
            CustomerDone();
            m_OrderCartObj->SetActive(false);
            PlayCustomerSound(EnumSounds::WALK_OUT);
            FocusManager::Rumble(0.8f, 0.4f);
            InvokeLater(
                this, [this] { SetWalkBackState(); }, 2.0f);
            if (LevelsManager* lm = LevelsManager::Instance()) lm->CustomersMissed();
        }
        break;

    case EnumCustomerStates::HAPPY:
        // CustomersManager sets this flag together with the state; clearing it keeps the later
        // ticks before the walk back from counting the customer again.
        if (m_PlayOnceHappy) {
            PlayCustomerSound(EnumSounds::CUSTOMER_SERVED);
            m_PlayOnceHappy = false;
            if (LevelsManager* lm = LevelsManager::Instance()) lm->m_CustomersServed += 1;
            CustomerDone();
            // The shrinking ends after 0.9 s, well before the walk back hides the cart at 2 s.
            if (m_OrderCartObj)
                Tweens::Scale(m_OrderCartObj, {0, 0, 0}, 0.4f).SetEase(Ease::OutSine).SetDelay(0.5f);
            InvokeLater(
                this, [this] { SetWalkBackState(); }, 2.0f);
        }
        break;

    case EnumCustomerStates::WALKING_BACK: {
        const customerPositions* point = OrderPointOf(*this);
        if (!point) break;
        if (CustomerMove(point->m_OrderPos, point->m_StartPos)) {
            m_LerpMoveValue += dt * m_WalkSpeed;
            break;
        }
        // Puts the state back to NONE and the progress back to 0, which makes the figure free to
        // be chosen again.
        if (CustomersManager* cm = CustomersManager::Instance()) cm->ResetCustomer(m_Index);
        break;
    }
    }
}
