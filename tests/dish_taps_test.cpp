// A dish takes the taps on the food drawn on it: in every restaurant, with every ingredient its
// dishes can hold, a tap at the centre of a food picture's drawn bounds reaches the dish.
#include "ShippedGame.h"
#include "kitchen/ResturantManager.h"
#include "platform/Engine.h"
#include "platform/View.h"
#include "screens/UIManager.h"

#include <gtest/gtest.h>

TEST(DishTaps, ATapOnTheFoodDrawnOnADishReachesTheDish) {
    for (EnumRestaurantNames name : {EnumRestaurantNames::DONUT, EnumRestaurantNames::STEAK,
                                     EnumRestaurantNames::ICECREAM, EnumRestaurantNames::BURGER}) {
        const std::string where = EnumName(name);
        TempDir save;
        GameAtSelection game(SeededShippedGame(save, 3));
        ASSERT_TRUE(game.started) << game.error;
        Engine& e = game.engine();
        Restaurant* r = StartOpenedLevel(e, name, 29);
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->m_ResturantName, name);
        PlaySeconds(e, 0.5f);
        ASSERT_EQ(UIManager::Instance()->m_SelectedMenu, EnumMenus::GamePlay) << where;
        int placed = 0;
        for (FoodContainer& dish : r->m_FoodContainersReady) {
            GameObject* plate = dish.m_ContainerImage;
            ASSERT_NE(plate, nullptr) << where;
            if (!plate->activeInHierarchy()) continue; // a locked dish shows its lock instead
            for (const FoodItem& item : r->m_OrdersChoice.m_FoodItems) {
                if (item.m_Name != dish.m_FoodItem.m_Name) continue;
                for (const Ingredient& ing : item.m_Ingredients) {
                    if (!ing.m_ImgFoodItem) continue;
                    // The picture as the kitchen places it on the dish.
                    GameObject* food = e.scene().Instantiate(ing.m_ImgFoodItem, plate);
                    food->localPosition = dish.m_Position;
                    food->localScale = dish.m_Scale;
                    LocalRect b = ScreenBoundsOf(food, e.mainCamera(), e.screenWidth, e.screenHeight);
                    // Its centre, and near its top (a burger's top bun, a cone's scoop).
                    float x = (b.x0 + b.x1) / 2;
                    for (float y : {(b.y0 + b.y1) / 2, b.y0 + 0.9f * (b.y1 - b.y0)}) {
                        GameObject* hit =
                            HitTest(e.scene(), e.mainCamera(), x, y, e.screenWidth, e.screenHeight);
                        EXPECT_EQ(hit, plate)
                            << where << " " << plate->Path() << " " << EnumName(ing.m_Ingredient) << " at "
                            << x << "," << y << ": " << (hit ? hit->Path() : "nothing");
                    }
                    e.scene().Destroy(food);
                    ++placed;
                }
            }
        }
        EXPECT_GT(placed, 0) << where;
    }
}
