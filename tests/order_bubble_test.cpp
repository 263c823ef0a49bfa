// Orders read at a glance at 1280x720: in every restaurant each item of a customer's order
// bubble is drawn at least 40 pixels tall, and fits its bubble.
#include "ShippedGame.h"
#include "customers/CustomersManager.h"
#include "kitchen/ResturantManager.h"
#include "platform/View.h"
#include "screens/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>

// Plays one level in each of four restaurants on a fresh save, pausing after every simulated
// second to measure the order items then on show. An item counts again each second it stays up, so
// the total is of measurements, not of distinct orders.
TEST(OrderBubbles, EveryOrderItemIsAtLeastFortyPixelsTallAt1280x720) {
    for (EnumRestaurantNames name : {EnumRestaurantNames::DONUT, EnumRestaurantNames::STEAK,
                                     EnumRestaurantNames::ICECREAM, EnumRestaurantNames::BURGER}) {
        const std::string where = EnumName(name);
        // Declared before the game so that the directory outlives it: locals are destroyed in
        // reverse order.
        TempDir save;
        GameAtSelection game(SeededShippedGame(save, 5));
        ASSERT_TRUE(game.started) << game.error;
        Engine& e = game.engine();
        ASSERT_NE(StartOpenedLevel(e, name, 29), nullptr);
        int items = 0;
        // The limit of 12 is tested only between seconds, so one pass may take the count beyond
        // it.
        for (int second = 0; second < 40 && items < 12; ++second) {
            PlaySeconds(e, 1);
            for (Customer* c : CustomersManager::Instance()->m_Customers) {
                GameObject* cart = c ? c->m_OrderCartObj : nullptr;
                if (!cart || !cart->activeInHierarchy()) continue;
                const LocalRect bubble = ScreenBoundsOf(cart, e.mainCamera(), e.screenWidth, e.screenHeight);
                for (size_t k = 0; k < cart->childCount(); ++k) {
                    GameObject* slot = cart->child(k);
                    // Only an active child with no sprite of its own and with children is measured
                    // as an item.
                    if (!slot->activeInHierarchy() || slot->sprite || slot->childCount() == 0) continue;
                    // Starts inside out so the first picture's bounds replace it; pictures
                    // spanning 100 to 130 and 120 to 145 make an item 45 tall.
                    LocalRect item{1e9f, 1e9f, -1e9f, -1e9f};
                    for (size_t p = 0; p < slot->childCount(); ++p) {
                        LocalRect b =
                            ScreenBoundsOf(slot->child(p), e.mainCamera(), e.screenWidth, e.screenHeight);
                        item = {std::min(item.x0, b.x0), std::min(item.y0, b.y0), std::max(item.x1, b.x1),
                                std::max(item.y1, b.y1)};
                    }
                    EXPECT_GE(item.y1 - item.y0, 40) << where << " " << slot->Path();
                    // One pixel of slack at each end: a bubble from 100 to 160 accepts 99 to 161.
                    EXPECT_GE(item.y0, bubble.y0 - 1) << where << " " << slot->Path();
                    EXPECT_LE(item.y1, bubble.y1 + 1) << where << " " << slot->Path();
                    ++items;
                }
            }
        }
        // Without this, a level that showed no orders would pass with nothing measured.
        EXPECT_GE(items, 12) << where << ": orders were seen";
    }
}
