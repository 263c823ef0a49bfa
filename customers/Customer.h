// One customer figure of the pool: walks to an order point, shows its order, waits (idle, sad,
// angry), is served or storms off, walks back and returns to the pool.
#pragma once

#include "kitchen/KitchenTypes.h"
#include "platform/Component.h"

class Customer : public Component {
    SO_COMPONENT(Customer)
public:
// clang-format off
#define SO_ENUM_CUSTOMER_STATES(X)                                                                           \
    X(NONE, 0)                                                                                               \
    X(WALKING_TOWARDS, 1)                                                                                    \
    X(WAITING_IDLE, 2) X(WAITING_SAD, 3) X(ANGRY, 4) X(HAPPY, 5) X(WALKING_BACK, 6) X(SERVED, 7)
    // clang-format on
    SO_NESTED_ENUM(EnumCustomerStates, SO_ENUM_CUSTOMER_STATES)

    int32_t m_Id = 0;
    int32_t m_Index = 0;
    Order m_Order;
    float m_WaitingTimeMax = 10.0f;
    float m_WaitingTimer = 0;
    float m_WalkSpeed = 0;
    GameObject* m_Animator =
        nullptr; // the object whose animator plays "Walk", "Idle", "Sad", "Angry", "Happy"
    EnumCustomerStates m_CustomerState = EnumCustomerStates::NONE;
    int32_t m_OrderPointIndex = 0;
    GameObject* m_OrderCartObj = nullptr;
    float m_LerpMoveValue = 0;
    GameObject* m_ImgTimer = nullptr;
    GameObject* m_ImgTimerSprite = nullptr;
    GameObject* m_ImgDiamondOrderCart = nullptr;
    bool m_PlayOnceHappy = false;

    SO_FIELDS(m_Id, m_Index, m_Order, m_WaitingTimeMax, m_WaitingTimer, m_WalkSpeed, m_Animator,
              m_CustomerState, m_OrderPointIndex, m_OrderCartObj, m_LerpMoveValue, m_ImgTimer,
              m_ImgTimerSprite, m_ImgDiamondOrderCart, m_PlayOnceHappy)

    void Start() override;
    void Update() override;

    void CustomerBehaviour();
    bool CustomerMove(const Vec3& StartPos, const Vec3& EndPos);
    void SetTimerImageScale(float scale);
    // The waiting time after which the customer turns sad: half of its patience.
    // The seconds this customer waits in all: the figure's own, longer in assist mode.
    float Patience() const;
    float SadAfter() const { return 0.5f * Patience(); }
    // The two moods of waiting and their look: patient shows the "Idle" figure, a green bar and
    // the diamond badge; sad shows the "Sad" figure, a red bar and no badge.
    void TurnPatient();
    void TurnSad();
    // Takes seconds off the wait (never below none); a wait back under the sad threshold makes
    // the customer patient again.
    void GivePatienceBack(float seconds);
    // Waiting at the counter (its order open, patience running).
    bool Waiting() const {
        return m_CustomerState == EnumCustomerStates::WAITING_IDLE ||
               m_CustomerState == EnumCustomerStates::WAITING_SAD;
    }
    void CustomerDone();
    void SetWalkBackState();
    void OnLevelComplete();
    // Plays an animation state of the figure by name.
    void PlayAnimation(const char* state);

    // The items of its order are kept when the order ends and refilled for a later one, so that
    // once a customer has had an order as large, a new one allocates nothing. EndOrder empties
    // the order; NewItem is an empty item with an ingredient list of its own.
    void EndOrder();
    FoodItem NewItem();

private:
    std::vector<FoodItem> spareItems_;
};
