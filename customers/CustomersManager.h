// The customer pool during a level: when the next customer comes, who plays it, what it orders,
// where it stands, and who gets a finished dish.
#pragma once

#include "customers/Customer.h"
#include "kitchen/KitchenTypes.h"
#include "platform/Component.h"

#include <utility>
#include <vector>

struct customerPositions {
    Vec3 m_StartPos;
    Vec3 m_OrderPos;
    bool m_IsVacant = false;

    SO_FIELDS(m_StartPos, m_OrderPos, m_IsVacant)
};

class CustomersManager : public Component {
    SO_COMPONENT(CustomersManager)
public:
    SO_OPERATIONS(AssignIdsToCustomers, GenerateCustomer, GetNewCustomerIndex, CreateOrderToAddCustomersCart,
                  CreateTutorialOrderToAddCustomersCart, AssignVacantOrderPointToCustomer, ResetCustomer,
                  animateOrderServedEnd, OnDiamondMoveComplete, GivePatienceBackUpToSad, WaitingOrderWants)
    static CustomersManager* Instance();

    std::vector<customerPositions> m_CustomersOrderPoints;
    std::vector<Customer*> m_Customers;
    int32_t m_TotalActiveCustomers = 0;
    float m_CustomerGenrationTimer = 1.5f;
    std::vector<GameObject*> objEmpty;
    std::vector<GameObject*> objDiamondsList;

    SO_FIELDS(m_CustomersOrderPoints, m_Customers, m_TotalActiveCustomers, m_CustomerGenrationTimer, objEmpty,
              objDiamondsList)

    void Start() override;
    void Update() override;

    void AssignIdsToCustomers();
    void GenerateCustomer();
    int GetNewCustomerIndex();
    void CreateOrderToAddCustomersCart(int CustomerIndex);
    void CreateTutorialOrderToAddCustomersCart(int CustomerIndex);
    void AssignVacantOrderPointToCustomer(int CustomerInd);
    void ResetCustomer(int customerIndex);
    bool FindCustomerToServeOrder(FoodContainer& foodContainer);
    // The waiting customer a dish holding this food would be served to, or nullptr; `item` is the
    // index of the order item it serves. Changes nothing.
    Customer* CustomerToServe(const FoodItem& food, int& item) const;
    // True when a waiting customer's unserved order holds an ingredient of this kind.
    bool WaitingOrderWants(EnumIngredients kind) const;
    void animateOrderServedEnd();
    void OnDiamondMoveComplete();
    // A second chance after too many walk-outs: every customer waiting at the counter gets its
    // patience back up to where it turns sad, so that the one about to storm off does not leave
    // at once and the next walk-out is a real one.
    void GivePatienceBackUpToSad();
    // The ingredients the level introduces: the first random orders lacking one are made to hold
    // it (see IntroducedOrders.h). Set when the level is chosen.
    void PlanIntroducedOrders(std::vector<EnumIngredients> kinds) { introducedToOrder_ = std::move(kinds); }

private:
    void OrderWhatIsIntroduced(Customer& c);
    void ForgetIntroducedOrdered(const Order& order);
    std::vector<EnumIngredients> introducedToOrder_;
    // Starts the flight of an earned diamond from the customer's cart badge to the diamond icon.
    void FlyDiamondFrom(const Customer& winner);
};
