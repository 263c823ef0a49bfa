// The shipped kitchens' upgrade offers: with diamonds enough, the rows of the upgrades screen buy
// every station, dish and drink machine that a restaurant authors locked.
#include "TestSupport.h"
#include "app/GameApp.h"
#include "kitchen/Locks.h"
#include "kitchen/ResturantManager.h"
#include "save/GlobalInfo.h"
#include "screens/UIManager.h"

#include <gtest/gtest.h>

namespace {
template <class T>
void ExpectNoneLocked(const std::vector<T>& list, const char* kind, const Restaurant& r) {
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_FALSE(locks::IsLocked(list[i]))
            << EnumName(r.m_ResturantName) << ": " << kind << " " << i << " of group "
            << EnumName(list[i].m_UpgradeID) << " stays locked after every offer was bought out";
}

template <class T>
int LockedCount(const std::vector<T>& list) {
    int n = 0;
    for (const T& member : list) n += locks::IsLocked(member) ? 1 : 0;
    return n;
}
} // namespace

TEST(ShippedUpgrades, EveryAuthoredLockedMemberCanBeBought) {
    TempDir save;
    GameOptions options;
    options.contentDir = ShippedContent();
    options.saveDir = save.path();
    GameApp app(options);
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    auto* rm = app.engine().scene().FindComponent<ResturantManager>();
    auto* ui = app.engine().scene().FindComponent<UIManager>();
    ASSERT_TRUE(rm && ui);
    ASSERT_FALSE(ui->m_UpgradeUiList.empty());
    ASSERT_EQ(rm->m_Resturants.size(), 4u);
    for (Restaurant* r : rm->m_Resturants) {
        ASSERT_NE(r, nullptr);
        rm->m_selectedRestaurant = r;
        const int locked = LockedCount(r->m_Cookers) + LockedCount(r->m_FoodContainersReady) +
                           LockedCount(r->m_DrinkMachines);
        EXPECT_GT(locked, 0) << EnumName(r->m_ResturantName) << " has nothing to buy";
        // Only the rows the screen fills (the first four) can be pressed; a press buys one member.
        for (size_t row = 0; row < ui->m_UpgradeUiList.size() && row <= 3; ++row)
            for (int press = 0; press <= locked; ++press) {
                GlobalInfo::g_Diamonds = 1000000;
                ui->OnUpgradeClick(static_cast<int>(row));
            }
        ExpectNoneLocked(r->m_Cookers, "cooking station", *r);
        ExpectNoneLocked(r->m_FoodContainersReady, "dish", *r);
        ExpectNoneLocked(r->m_DrinkMachines, "drink machine", *r);
    }
}
