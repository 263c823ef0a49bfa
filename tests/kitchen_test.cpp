// The kitchen on a small authored fixture: station and machine timers with their strict edges,
// the timer overlays, the gate, every kind of kitchen tap with the dish rule and the double-tap
// windows, the tap procedure of a sprite, the stored upgrade counts and the next restaurant.
#include "TestSupport.h"
#include "app/GameApp.h"
#include "audio/SoundsManager.h"
#include "kitchen/ClickOnSprite.h"
#include "kitchen/InputManager.h"
#include "kitchen/ResturantManager.h"
#include "platform/ContentLoader.h"
#include "platform/Engine.h"
#include "save/GlobalInfo.h"
#include "screens/UIManager.h"
#include "tutorial/TutorialManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace {
// Builds a small donut shop from JSON text and plays it by moving the engine clock and sending
// taps. KitchenTest writes the text to a temporary directory, builds and wakes the scene, and
// opens it for play before each test. The tests then put stations, dishes or the drink machine
// into a state, advance frames or tap, and read back states, shown pictures, scales and the
// engine's event lines. Taps enter either at InputManager, for the bare rule, or at a sprite,
// which adds the log line, sound and animation. GlobalInfo and the stored preferences are shared
// by the process, so SetUp resets GlobalInfo first.
std::string StationObject(const std::string& name, const std::string& clickId) {
    return R"({"like": "Station", "name": ")" + name +
           R"(", "components": [{"type": "ClickOnSprite", "m_EnumInputType": "Cookers", "m_EnumClickID": ")" +
           clickId + R"("}]})";
}

// Describes a station as the restaurant sees it. The picture paths start at the shop and must
// match the children of the Station definition: "Fryer1" gives "./Fryer1/Idle" and so on. The
// click id must equal the one given to StationObject, since a tap finds its station by that id.
std::string CookerRecord(const std::string& name, const std::string& clickId) {
    std::string p = "./" + name + "/";
    return R"({"m_CookerMachine": ")" + clickId + R"(", "m_EnumIngredient": "DONUT", "m_CookerState": "NONE",
        "m_UpgradeID": "DonutCooker", "m_IngredientProperties": {"m_Ingredient": "DONUT", "m_BelongsToFood": "DONUT"},
        "m_ImageIdle": ")" +
           p + R"(Idle", "m_ImageUnCooked": ")" + p + R"(UnCooked", "m_ImageCooked": ")" + p +
           R"(Cooked", "m_ImageBurning": ")" + p + R"(Burning", "m_ImageBurned": ")" + p + R"(Burned",
        "m_ImageLock": ")" +
           p + R"(Lock", "m_ImageTimer": ")" + p + R"(Timer", "m_ImageBurningTimer": ")" + p +
           R"(BurnTimer"})";
}

// The tappable part is the plate, not the dish object, so sprite taps go to "Dish1/Plate". Keep
// the lock as the second child: a test fetches it by index 1.
std::string DishObject(const std::string& name, const std::string& clickId) {
    return R"({"name": ")" + name + R"(", "children": [
        {"name": "Plate", "sprite": {"size": [2, 1], "collider": true},
         "components": [{"type": "ClickOnSprite", "m_EnumInputType": "FoodContainersReady", "m_EnumClickID": ")" +
           clickId + R"("}]},
        {"name": "Lock"}]})";
}

// The position and scale are where food pictures sit on the plate. Tests expect exactly these
// numbers on the placed picture, so change both together.
std::string DishRecord(const std::string& name, const std::string& clickId) {
    return R"({"m_FoodItem": {"m_Name": "DONUT"}, "m_ContainerImage": "./)" + name +
           R"(/Plate", "m_Position": [0, 0.2], "m_Scale": [0.8, 0.8, 1], "m_enumClickId": ")" + clickId +
           R"(", "m_UpgradeID": "DonutDish"})";
}

// A donut shop with two fryers, two dishes, a drink machine and a trash can. The screen
// controller and the tutorial sit on an inactive object so that their own start-up stays out.
std::string Fixture() {
    // The tests work out their frame counts from these times: a donut cooks in 4 s with a burn
    // time of 6 s, and a drink fills in 5 s. Both toppings have m_ID 1, so they compete for one
    // slot of a dish. The ring templates start at a full _Arc2 of 360 and sit on an inactive
    // object, so they are copied but not shown themselves.
    return R"({
      "defs": {"Station": {"name": "x", "sprite": {"size": [2, 1.5], "collider": true}, "children": [
          {"name": "Idle"}, {"name": "UnCooked"}, {"name": "Cooked"}, {"name": "Burning"}, {"name": "Burned"},
          {"name": "Lock"}, {"name": "Timer"}, {"name": "BurnTimer"}]}},
      "objects": [
        {"name": "UI", "active": false, "components": [{"type": "UIManager"}, {"type": "TutorialManager"}]},
        {"name": "Sounds", "components": [{"type": "SoundsManager", "m_SoundSourceCookerDone": "./CookerDone",
                                            "m_SoundSourceGamplayClick": "./Click"}],
         "children": [{"name": "CookerDone", "components": [{"type": "AudioChannel"}]},
                      {"name": "Click", "components": [{"type": "AudioChannel"}]}]},
        {"name": "Kitchen", "components": [
            {"type": "ResturantManager", "m_Resturants": ["Kitchen/Shop"],
             "m_CookingTimerTemplate": "./Templates/Cooking", "m_BurningTimerTemplate": "./Templates/Burning"},
            {"type": "InputManager"}],
         "children": [
          {"name": "Templates", "active": false, "children": [
            {"name": "Cooking", "children": [{"name": "Ring", "sprite": {"shape": "ring", "material": {"_Arc2": 360}}}]},
            {"name": "Burning", "children": [{"name": "Ring", "sprite": {"shape": "ring", "material": {"_Arc2": 360}}}]},
            {"name": "Pic", "sprite": {"picture": "kitchen/on_donut"}}]},
          {"name": "Shop", "components": [{"type": "DonutRestaurant", "m_ResturantName": "DONUT", "m_TrashCan": "./Trash",
             "m_OrdersChoice": {"m_FoodItems": [
               {"m_Name": "DONUT", "m_Ingredients": [
                 {"m_Ingredient": "DONUT", "m_TimeToCook": 4, "m_TimeToBurnOrMelt": 6, "m_MustToHave": true,
                  "m_ID": 0, "m_BelongsToFood": "DONUT", "m_ImgFoodItem": "Kitchen/Templates/Pic"},
                 {"m_Ingredient": "DONUT_STRAWBERRY_TOP", "m_ID": 1, "m_BelongsToFood": "DONUT",
                  "m_ImgFoodItem": "Kitchen/Templates/Pic"},
                 {"m_Ingredient": "DONUT_CHOCLATE_TOP", "m_ID": 1, "m_BelongsToFood": "DONUT",
                  "m_ImgFoodItem": "Kitchen/Templates/Pic"}]},
               {"m_Name": "DRINK", "m_Ingredients": [
                 {"m_Ingredient": "DRINK", "m_TimeToCook": 5, "m_MustToHave": true, "m_BelongsToFood": "DRINK"}]}]},
             "m_Cookers": [)" +
           CookerRecord("Fryer1", "DonutInMachine1") + ", " + CookerRecord("Fryer2", "DonutInMachine2") +
           R"(],
             "m_FoodContainersReady": [)" +
           DishRecord("Dish1", "DonutDish1") + ", " + DishRecord("Dish2", "DonutDish2") + R"(],
             "m_DrinkMachines": [{"m_DrinkMachine": "DrinkMachine1", "m_MachineState": "Idle", "m_UpgradeID": "Drinks",
               "m_EnumIngredient": "DRINK", "m_ImageIdle": "./Machine/Idle", "m_ImageFilling": "./Machine/Filling",
               "m_ImageFilled": "./Machine/Filled", "m_ImageLock": "./Machine/Lock", "m_ImageTimer": "./Machine/Timer"}]}],
           "children": [
             )" +
           StationObject("Fryer1", "DonutInMachine1") + ", " + StationObject("Fryer2", "DonutInMachine2") +
           ", " + DishObject("Dish1", "DonutDish1") + ", " + DishObject("Dish2", "DonutDish2") + R"(,
             {"name": "Raw", "scale": [1.2, 1.2, 1], "sprite": {"size": [1, 1], "collider": true},
              "components": [{"type": "ClickOnSprite", "m_EnumInputType": "RawFood", "m_EnumClickID": "DonutRaw",
                              "m_FoodItemType": "DONUT", "m_EnumIngredientType": "DONUT"}]},
             {"name": "Strawberry", "sprite": {"size": [1, 1], "collider": true},
              "components": [{"type": "ClickOnSprite", "m_EnumInputType": "Toppings",
                              "m_EnumClickID": "DonutStrawberryTop", "m_FoodItemType": "DONUT",
                              "m_EnumIngredientType": "DONUT_STRAWBERRY_TOP"}]},
             {"name": "Machine", "children": [{"name": "Idle"}, {"name": "Filling"}, {"name": "Filled"},
                                              {"name": "Lock"}, {"name": "Timer"}],
              "components": [{"type": "ClickOnSprite", "m_EnumInputType": "Drinks", "m_EnumClickID": "DrinkMachine1",
                              "m_FoodItemType": "DRINK", "m_EnumIngredientType": "DRINK"}]},
             {"name": "Trash"}]}]}]})";
}

Vec3 ScaleOf(const GameObject* o) { return o->localScale; }
// Compares with a small tolerance, for scales and positions that come out of an animation. Values
// that are set directly are compared exactly instead.
bool Near(const Vec3& a, const Vec3& b) { return (a - b).Length() < 1e-5f; }

// Googletest makes a new object of this type for each test, so every test gets its own scene and
// save directory. The raw pointers refer to components that belong to the scene and are not freed
// here.
struct KitchenTest : ::testing::Test {
    TempDir dir;
    Engine engine;
    ComponentRegistry registry;
    UIManager* ui = nullptr;
    ResturantManager* rm = nullptr;
    Restaurant* r = nullptr;

    void SetUp() override {
        // Comes before anything is built, so that settings a previous test changed in these
        // statics cannot affect how this scene starts.
        GlobalInfo::ResetToInitial();
        RegisterGameComponents(registry);
        std::filesystem::create_directories(dir.path() + "/scene");
        WriteFile(dir.path() + "/scene/main.json", Fixture());
        SceneContent content;
        std::string error;
        // Build runs only if Read succeeded. A failed assertion in SetUp makes googletest skip the
        // test body, so the null pointers below are never used by a test.
        ASSERT_TRUE(content.Read(dir.path(), error) && content.Build(engine.scene(), registry, error))
            << error;
        // The objects have to be awake before the Instance() calls that follow can be relied on;
        // the next assertion checks that they gave something.
        engine.scene().AwakeNew();
        ui = UIManager::Instance();
        rm = ResturantManager::Instance();
        ASSERT_TRUE(ui && rm && rm->m_Resturants.size() == 1);
        r = rm->m_Resturants[0];
        // The restaurant, menu and clock are set by hand because no screen is driven to choose
        // them. Timers move only in GamePlay with no dialog open.
        rm->m_selectedRestaurant = r;
        ui->m_SelectedMenu = EnumMenus::GamePlay;
        engine.time = 100;
        engine.Step(0); // starts; the idle drink machine starts filling on this first tick
        // Drops the lines written during start-up, so a test that counts events starts from zero.
        engine.events.Clear();
    }

    // Returns the live station, not a copy. A reference kept from here is no longer valid once a
    // test replaces or grows m_Cookers.
    Cooker& Fryer(int i) { return r->m_Cookers[static_cast<size_t>(i)]; }
    FoodContainer& Dish(int i) { return r->m_FoodContainersReady[static_cast<size_t>(i)]; }
    DrinkMachine& Machine() { return r->m_DrinkMachines[0]; }
    // In the fixture (0, 0) is the donut, (0, 1) the strawberry top, (0, 2) the chocolate top and
    // (1, 0) the drink. Writing through the result changes what later taps copy, but not food
    // already on a station.
    Ingredient& Choice(size_t food, size_t ingredient) {
        return r->m_OrdersChoice.m_FoodItems[food].m_Ingredients[ingredient];
    }
    GameObject* Obj(const std::string& path) { return engine.scene().Find("Kitchen/Shop/" + path); }

    // Sends a tap straight to the input rules, past the sprite's dialog and tutorial checks, its
    // sound and its press. The result says whether the tap counts as having done something;
    // throwing away burned food gives false although the station is cleared.
    bool Tap(enumInputTypes kind, EnumClickIds id, EnumFoodItems food = EnumFoodItems::NONE,
             EnumIngredients ingredient = EnumIngredients::NONE) {
        return InputManager::Instance()->InputHandler(kind, id, food, ingredient, EnumRestaurantNames::NONE);
    }
    bool TapRaw() {
        return Tap(enumInputTypes::RawFood, EnumClickIds::DonutRaw, EnumFoodItems::DONUT,
                   EnumIngredients::DONUT);
    }
    bool TapStation(int i) {
        return Tap(enumInputTypes::Cookers,
                   i == 0 ? EnumClickIds::DonutInMachine1 : EnumClickIds::DonutInMachine2);
    }
    // The click id stays the strawberry's whatever topping is asked for. The chocolate top is
    // still placed through it, so the kind decides which topping is meant.
    bool TapTopping(EnumIngredients kind) {
        return Tap(enumInputTypes::Toppings, EnumClickIds::DonutStrawberryTop, EnumFoodItems::DONUT, kind);
    }
    // Takes the full path of a player's tap, including feedback. The path must name an object that
    // has a ClickOnSprite, as the result is used without a null check.
    void TapSprite(const std::string& path) { Obj(path)->GetComponent<ClickOnSprite>()->OnTap(); }

    // Half a second has an exact binary form, so eight frames add up to exactly 4 s. The tests of
    // strict edges depend on this; a step such as 0.1 would drift past or short of the limit.
    void Frames(int n, float dt = 0.5f) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    // The holder's first child is the copied overlay and that copy's first child is the ring. The
    // ring must have been shown once before this is called, or there is no child to read. The
    // value runs from 360 down to 0 as time passes.
    float Arc(GameObject* holder) { return holder->child(0)->child(0)->sprite->material->Get("_Arc2"); }
    // Counts exact matches of a whole line since the last Clear, so a changed word in the event
    // text makes the count 0 rather than raising an error.
    long Events(const std::string& line) {
        const auto& l = engine.events.lines();
        return std::count(l.begin(), l.end(), line);
    }
    // Puts cooked food straight on a fryer.
    void Cooked(int i) {
        // Copies the ingredient as the order choices have it now. A test that wants another burn
        // time must change the choice before this call.
        Fryer(i).m_IngredientProperties = Choice(0, 0);
        r->SetCookerState(Fryer(i), EnumCookerState::COOKED);
    }
    // Lists the kinds in the order they were placed, which lets a test check the sequence as well
    // as the contents.
    std::vector<EnumIngredients> OnDish(int i) {
        std::vector<EnumIngredients> kinds;
        for (const Ingredient& x : Dish(i).m_FoodItem.m_Ingredients) kinds.push_back(x.m_Ingredient);
        return kinds;
    }
};
} // namespace

// ---- Stations and machines on the frame ticks -----------------------------------------------

TEST_F(KitchenTest, CookingRunsItsRingAndEndsOnTheFirstFramePastTheCookTime) {
    ASSERT_TRUE(TapRaw());
    Cooker& f = Fryer(0);
    EXPECT_EQ(f.m_CookerState, EnumCookerState::UNCOOKED);
    EXPECT_TRUE(f.m_ImageUnCooked->activeSelf() && f.m_ImageTimer->activeSelf());
    EXPECT_FALSE(f.m_ImageIdle->activeSelf());
    // Four frames are 2 s of the 4 s cook time, so half the ring is left: 360 * (1 - 2 / 4) = 180.
    Frames(4);
    EXPECT_FLOAT_EQ(Arc(f.m_ImageTimer), 180);
    Frames(4); // exactly 4 s: not yet past the cook time
    EXPECT_EQ(f.m_CookerState, EnumCookerState::UNCOOKED);
    EXPECT_EQ(Events("sound m_SoundSourceCookerDone COOKER_DONE"), 0);
    // The ninth frame brings the timer to 4.5 s, the first value greater than 4.
    Frames(1);
    EXPECT_EQ(f.m_CookerState, EnumCookerState::COOKED);
    // The timer starts again from 0 for the cooked state; otherwise the 4.5 s of cooking would
    // count towards burning.
    EXPECT_EQ(f.m_Timer, 0);
    EXPECT_TRUE(f.m_ImageCooked->activeSelf());
    EXPECT_FALSE(f.m_ImageTimer->activeSelf() || f.m_ImageUnCooked->activeSelf());
    EXPECT_EQ(Events("sound m_SoundSourceCookerDone COOKER_DONE"), 1);
}

TEST_F(KitchenTest, CookedFoodBurnsAfterAThirdOfItsBurnTimeAndIsBurnedAfterTheWholeOfIt) {
    Cooked(0);
    Cooker& f = Fryer(0);
    Frames(4); // 2 s = burn time / 3, not more
    EXPECT_EQ(f.m_CookerState, EnumCookerState::COOKED);
    engine.events.Clear();
    // 2.5 s is now more than 6 / 3 = 2 s, so the food starts to burn.
    Frames(1);
    EXPECT_EQ(f.m_CookerState, EnumCookerState::BURNING);
    EXPECT_TRUE(engine.events.lines().empty()); // burning starts silently
    EXPECT_TRUE(f.m_ImageBurning->activeSelf() && f.m_ImageBurningTimer->activeSelf());
    // Burning counts from its own zero: 3 s of 6 s leaves half the ring. The 2.5 s spent cooked
    // are not included.
    Frames(6);
    EXPECT_FLOAT_EQ(Arc(f.m_ImageBurningTimer), 180);
    Frames(6); // 6 s of burning: not more than the burn time
    EXPECT_EQ(f.m_CookerState, EnumCookerState::BURNING);
    Frames(1);
    EXPECT_EQ(f.m_CookerState, EnumCookerState::BURNED);
    EXPECT_TRUE(f.m_ImageBurned->activeSelf());
    EXPECT_FALSE(f.m_ImageBurningTimer->activeSelf());
    // Ten more seconds change nothing, since burned is an end state that only a tap clears. The
    // single sound below shows that it is entered once.
    Frames(20);
    EXPECT_EQ(f.m_CookerState, EnumCookerState::BURNED);
    EXPECT_EQ(Events("sound m_SoundSourceCookerDone COOKER_BURNED"), 1);
}

TEST_F(KitchenTest, AssistModeMakesCookedFoodBurnHalfAsLateAgainAndOnlyThen) {
    struct Case {
        bool assist;
        int cookedFrames, burningFrames; // half-second frames each state lasts at most
    };
    // A burn time of 6 s: burning after 2 s and burned 6 s later; in assist mode after 3 s and 9 s.
    const Case cases[] = {{false, 4, 12}, {true, 6, 18}};
    // Both cases use the same station one after the other; Cooked puts it back to the start of the
    // cooked state each time.
    for (const Case& k : cases) {
        GlobalInfo::g_AssistMode = k.assist;
        Cooked(0);
        Cooker& f = Fryer(0);
        Frames(k.cookedFrames);
        EXPECT_EQ(f.m_CookerState, EnumCookerState::COOKED) << k.assist;
        Frames(1);
        EXPECT_EQ(f.m_CookerState, EnumCookerState::BURNING) << k.assist;
        // Halfway through burning the ring must show 180 in both modes, after 3 s of 6 or 4.5 s of
        // 9. This checks that the ring is measured against the stretched time and not the authored
        // one.
        Frames(k.burningFrames / 2);
        EXPECT_FLOAT_EQ(Arc(f.m_ImageBurningTimer), 180) << k.assist;
        Frames(k.burningFrames - k.burningFrames / 2);
        EXPECT_EQ(f.m_CookerState, EnumCookerState::BURNING) << k.assist;
        Frames(1);
        EXPECT_EQ(f.m_CookerState, EnumCookerState::BURNED) << k.assist;
        // The extra half is applied when the time is used. If it were written into the choices, it
        // would grow again with each donut cooked.
        EXPECT_EQ(Choice(0, 0).m_TimeToBurnOrMelt, 6) << "the authored burn time stays as it is";
    }
    // The flag is a process-wide static, so it is put back here.
    GlobalInfo::g_AssistMode = false;
}

TEST_F(KitchenTest, FoodWithoutABurnTimeStaysCookedForEver) {
    for (float burn : {0.0f, -1.0f}) {
        // Zero and negative times both mean that the food never burns. Compared like normal times,
        // any timer above 0 / 3 would be past the limit and the food would burn on the first
        // frame. The timer does not even run, as its value of 0 after 100 s shows.
        Choice(0, 0).m_TimeToBurnOrMelt = burn;
        Cooked(0);
        Frames(200);
        EXPECT_EQ(Fryer(0).m_CookerState, EnumCookerState::COOKED) << burn;
        EXPECT_EQ(Fryer(0).m_Timer, 0) << burn;
    }
}

// Every declared state of a station shows its own picture and nothing else, and a running state
// its ring, copied from the template of its kind.
TEST_F(KitchenTest, EveryStationStateShowsItsPictureAloneAndARunningOneItsRing) {
    struct Look {
        const char* picture;
        const char* ring; // the shown ring holder, "" for none
        const char* ringTemplate;
    };
    // The keys are the names of the enum's members. The loops below go through the enum itself, so
    // a newly added state fails with a message until it gets an entry here.
    const std::map<std::string, Look> cooker = {
        {"LOCKED", {"Lock", "", ""}},
        {"NONE", {"Idle", "", ""}},
        {"UNCOOKED", {"UnCooked", "Timer", "Cooking"}},
        {"COOKED", {"Cooked", "", ""}},
        {"BURNING", {"Burning", "BurnTimer", "Burning"}},
        {"BURNED", {"Burned", "", ""}},
    };
    const std::map<std::string, Look> machine = {
        {"LOCKED", {"Lock", "", ""}},
        {"Idle", {"Idle", "", ""}},
        {"Filling", {"Filling", "Timer", "Cooking"}},
        {"Filled", {"Filled", "", ""}},
    };
    // Checks all children of a station, so a picture left on from the previous state fails as much
    // as a missing one. An empty ring name matches no child, which is how a state without a ring
    // is written.
    auto expectShown = [](GameObject* station, const Look& look, const std::string& state) {
        for (size_t i = 0; i < station->childCount(); ++i) {
            GameObject* part = station->child(i);
            bool shown = part->name == look.picture || part->name == look.ring;
            EXPECT_EQ(part->activeSelf(), shown) << state << ": " << part->name;
            if (part->name == look.ring) {
                // In a lambda this assertion leaves only the lambda, and it keeps child(0) from
                // being read when there is none. Exactly one child also means that repeated states
                // did not pile up overlays.
                ASSERT_EQ(part->childCount(), 1u) << state;
                // A copy keeps its template's name, so the name tells whether the cooking or the
                // burning template was used.
                EXPECT_EQ(part->child(0)->name, look.ringTemplate) << state;
            }
        }
    };
    for (const auto& [name, value] : EnumInfoOf(static_cast<EnumCookerState*>(nullptr)).members) {
        ASSERT_TRUE(cooker.count(name)) << "cooker state " << name << " has no expected look";
        Fryer(1).m_IngredientProperties = Choice(0, 0);
        r->SetCookerState(Fryer(1), static_cast<EnumCookerState>(value));
        expectShown(Obj("Fryer2"), cooker.at(name), name);
    }
    for (const auto& [name, value] : EnumInfoOf(static_cast<EnumDrinkMachineState*>(nullptr)).members) {
        ASSERT_TRUE(machine.count(name)) << "machine state " << name << " has no expected look";
        r->SetDrinkMachineState(Machine(), static_cast<EnumDrinkMachineState>(value));
        expectShown(Obj("Machine"), machine.at(name), name);
    }
}

TEST_F(KitchenTest, EachHolderGetsOneOverlayOfItsOwnWhoseRingHasItsOwnMaterial) {
    ASSERT_TRUE(TapRaw());
    Frames(2);
    ASSERT_TRUE(TapRaw()); // the second fryer starts 1 s later
    Frames(2);
    GameObject* t1 = Fryer(0).m_ImageTimer;
    GameObject* t2 = Fryer(1).m_ImageTimer;
    ASSERT_EQ(t1->childCount(), 1u);
    ASSERT_EQ(t2->childCount(), 1u);
    EXPECT_FLOAT_EQ(Arc(t1), 180);
    // The first fryer has cooked 2 s of 4 and the second 1 s, so 180 and 270 are left. With a
    // shared material both rings would show the same value.
    EXPECT_FLOAT_EQ(Arc(t2), 270);
    // The template has to stay at 360: had a station written to it, later copies would start with
    // a partly used ring.
    EXPECT_FLOAT_EQ(rm->m_CookingTimerTemplate->child(0)->sprite->material->Get("_Arc2"), 360);
    // Cooked, moved to a dish and cooking again: the same overlay is shown again.
    Frames(5);
    // After 4.5 s in all the first fryer is cooked, so this tap frees it and the next raw donut
    // goes there again.
    ASSERT_TRUE(TapStation(0));
    ASSERT_TRUE(TapRaw());
    engine.Step(0.5f);
    EXPECT_EQ(t1->childCount(), 1u);
    // One frame into the second donut: 360 * (1 - 0.5 / 4) = 315. The reused overlay shows the new
    // time, not what was left from the first donut.
    EXPECT_FLOAT_EQ(Arc(t1), 315);
}

TEST_F(KitchenTest, ASelfStartingStationEndsThePassOfItsFrame) {
    Fryer(0).m_IsAutoCook = true;
    Fryer(1).m_IngredientProperties = Choice(0, 0);
    r->SetCookerState(Fryer(1), EnumCookerState::UNCOOKED);
    // Set after the state, so that changing the state cannot overwrite it.
    Fryer(1).m_Timer = 1;
    float machineTimer = Machine().m_Timer;
    engine.Step(0.5f);
    // Starting itself takes up the station's turn and stops the loop over the stations, so the
    // second fryer misses one frame. In the next frame both move, to 0.5 and 1.5.
    EXPECT_EQ(Fryer(0).m_CookerState, EnumCookerState::UNCOOKED);
    EXPECT_EQ(Fryer(0).m_IngredientProperties.m_TimeToCook, 4); // a copy from the order choices
    EXPECT_EQ(Fryer(1).m_Timer, 1);                             // not advanced in that frame
    EXPECT_EQ(Machine().m_Timer, machineTimer + 0.5f);          // the machines' pass still runs
    engine.Step(0.5f);
    EXPECT_EQ(Fryer(0).m_Timer, 0.5f);
    EXPECT_EQ(Fryer(1).m_Timer, 1.5f);
}

TEST_F(KitchenTest, ASelfStartingStationWithoutItsEntryInTheOrderChoicesStaysIdle) {
    Fryer(0).m_IsAutoCook = true;
    // The ingredient is searched for inside the food named here. The choices have no wafer, so
    // nothing is found and the station must not start with empty data.
    Fryer(0).m_IngredientProperties.m_BelongsToFood = EnumFoodItems::WAFER; // looked up under the wrong food
    Frames(3);
    EXPECT_EQ(Fryer(0).m_CookerState, EnumCookerState::NONE);
}

TEST_F(KitchenTest, NoTimerMovesOutsidePlayOrWhileADialogIsOpen) {
    struct Case {
        EnumMenus menu;
        EnumDialogueBoxes dialog;
        bool runs;
    };
    const Case cases[] = {
        {EnumMenus::GamePlay, EnumDialogueBoxes::NONE, true},
        {EnumMenus::Tutorial, EnumDialogueBoxes::NONE, false},
        {EnumMenus::DialogueOpen, EnumDialogueBoxes::LevelTarget, false},
        {EnumMenus::GamePlay, EnumDialogueBoxes::OutOfTime, false},
        {EnumMenus::Paused, EnumDialogueBoxes::NONE, false},
        {EnumMenus::LevelComplete, EnumDialogueBoxes::NONE, false},
    };
    ASSERT_TRUE(TapRaw());
    for (const Case& c : cases) {
        ui->m_SelectedMenu = c.menu;
        ui->m_SelectedDialogueBox = c.dialog;
        // Compares with the value just before each step, so the cases need no reset. The timers
        // move only in the first case, by 0.25 s, and so come nowhere near the end of cooking or
        // filling.
        float station = Fryer(0).m_Timer, machine = Machine().m_Timer;
        engine.Step(0.25f);
        EXPECT_EQ(Fryer(0).m_Timer > station, c.runs) << EnumName(c.menu) << " " << EnumName(c.dialog);
        EXPECT_EQ(Machine().m_Timer > machine, c.runs) << EnumName(c.menu) << " " << EnumName(c.dialog);
    }
}

TEST_F(KitchenTest, AnIdleMachineFillsByItselfAndAFilledDrinkNobodyWantsStaysReady) {
    DrinkMachine& m = Machine();
    EXPECT_EQ(m.m_MachineState, EnumDrinkMachineState::Filling); // started on the first tick
    EXPECT_EQ(m.m_IngredientProperties.m_Ingredient, EnumIngredients::DRINK);
    EXPECT_TRUE(m.m_ImageFilling->activeSelf() && m.m_ImageTimer->activeSelf());
    // Ten frames are exactly the 5 s fill time. The ring is already at 0, but the machine needs a
    // time greater than 5 s before it is filled.
    Frames(10); // 5 s: not past the fill time
    EXPECT_EQ(m.m_MachineState, EnumDrinkMachineState::Filling);
    EXPECT_FLOAT_EQ(Arc(m.m_ImageTimer), 0);
    Frames(1);
    EXPECT_EQ(m.m_MachineState, EnumDrinkMachineState::Filled);
    EXPECT_TRUE(m.m_ImageFilled->activeSelf());
    EXPECT_EQ(Events("sound m_SoundSourceCookerDone COOKER_DONE"), 1);
    engine.events.Clear();
    // There is no customer to take the drink, so the tap is logged but gives no click sound, and
    // the drink is kept for later.
    TapSprite("Machine");
    EXPECT_EQ(m.m_MachineState, EnumDrinkMachineState::Filled);
    EXPECT_EQ(Events("log info Sprite Clicked"), 1);
    EXPECT_EQ(Events("sound m_SoundSourceGamplayClick GAMEPLAY_CLICK"), 0);
}

TEST_F(KitchenTest, WithoutADrinkInTheOrderChoicesAMachineStaysIdle) {
    // The drink is the last food in the fixture's choices, so this removes it and leaves the
    // donut.
    r->m_OrdersChoice.m_FoodItems.pop_back();
    // SetUp's first tick has already started the filling, so the machine is put back to idle to
    // make it try again without an entry.
    r->SetDrinkMachineState(Machine(), EnumDrinkMachineState::Idle);
    Frames(3);
    EXPECT_EQ(Machine().m_MachineState, EnumDrinkMachineState::Idle);
    EXPECT_FALSE(Tap(enumInputTypes::Drinks, EnumClickIds::DrinkMachine1, EnumFoodItems::DRINK,
                     EnumIngredients::DRINK));
}

TEST_F(KitchenTest, LockedStationsAndMachinesShowTheirLockAndStandStill) {
    r->SetCookerState(Fryer(0), EnumCookerState::LOCKED);
    r->SetDrinkMachineState(Machine(), EnumDrinkMachineState::LOCKED);
    EXPECT_TRUE(Fryer(0).m_ImageLock->activeSelf());
    EXPECT_FALSE(Fryer(0).m_ImageIdle->activeSelf());
    EXPECT_TRUE(Machine().m_ImageLock->activeSelf());
    ASSERT_TRUE(TapRaw()); // goes past the locked fryer
    EXPECT_EQ(Fryer(1).m_CookerState, EnumCookerState::UNCOOKED);
    // Ten seconds are longer than the cook time and the fill time, so a timer running behind the
    // lock would have changed a state by now.
    Frames(20);
    EXPECT_EQ(Fryer(0).m_CookerState, EnumCookerState::LOCKED);
    EXPECT_EQ(Machine().m_MachineState, EnumDrinkMachineState::LOCKED);
}

TEST_F(KitchenTest, ADishShowsItsPictureOrItsLock) {
    GameObject* plate = Dish(0).m_ContainerImage;
    // The lock is found by position: it is the dish object's second child, beside the plate.
    GameObject* lock = plate->parent()->child(1);
    for (bool locked : {true, false}) {
        Dish(0).m_Islocked = locked;
        r->SetDishesImagesState(Dish(0));
        EXPECT_EQ(plate->activeSelf(), !locked);
        EXPECT_EQ(lock->activeSelf(), locked);
    }
}

// ---- Kitchen taps ---------------------------------------------------------------------------

TEST_F(KitchenTest, RawFoodGoesToTheFirstFreeStationThatCooksIt) {
    Fryer(0).m_EnumIngredient = EnumIngredients::WAFER; // cooks something else
    ASSERT_TRUE(TapRaw());
    EXPECT_EQ(Fryer(0).m_CookerState, EnumCookerState::NONE);
    EXPECT_EQ(Fryer(1).m_CookerState, EnumCookerState::UNCOOKED);
    // The refused tap must not fall back to the first fryer, although that one is free, because it
    // is set to another ingredient.
    EXPECT_FALSE(TapRaw()); // no free donut fryer left

    // With both fryers free and set to donuts, two taps in a row fill them in list order.
    Fryer(0).m_EnumIngredient = EnumIngredients::DONUT;
    r->SetCookerState(Fryer(1), EnumCookerState::NONE);
    ASSERT_TRUE(TapRaw());
    ASSERT_TRUE(TapRaw());
    EXPECT_EQ(Fryer(0).m_CookerState, EnumCookerState::UNCOOKED);
    EXPECT_EQ(Fryer(1).m_CookerState, EnumCookerState::UNCOOKED);
}

TEST_F(KitchenTest, RawFoodThatTheLevelExcludedGoesNowhere) {
    auto& donut = r->m_OrdersChoice.m_FoodItems[0].m_Ingredients;
    // The food item is still there but lacks this ingredient; the erase further down removes the
    // item too. The two lookups can fail separately, so both are tried. Don't use the donut
    // reference after that second erase, as it then refers to a removed element.
    donut.erase(donut.begin()); // the level took the donut out
    EXPECT_FALSE(TapRaw());
    r->m_OrdersChoice.m_FoodItems.erase(r->m_OrdersChoice.m_FoodItems.begin()); // and the food item
    EXPECT_FALSE(TapRaw());
    EXPECT_EQ(Fryer(0).m_CookerState, EnumCookerState::NONE);
}

TEST_F(KitchenTest, CookedFoodGoesToTheFirstDishThatTakesIt) {
    Cooked(0);
    ASSERT_TRUE(TapStation(0));
    EXPECT_EQ(Fryer(0).m_CookerState, EnumCookerState::NONE);
    EXPECT_EQ(OnDish(0), std::vector<EnumIngredients>{EnumIngredients::DONUT});
    EXPECT_TRUE(OnDish(1).empty());
    // The placed picture becomes a child of the plate and takes its position and scale from the
    // dish's record.
    GameObject* pic = Dish(0).m_ContainerImage->child(0);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->localPosition, Vec3(0, 0.2f, 0));
    EXPECT_EQ(pic->localScale, Vec3(0.8f, 0.8f, 1));

    // Its kind is already on the first dish: that dish is skipped even with another slot.
    Cooked(1);
    // Changes the station's own copy only. A slot number of 7 is free on the first dish, so what
    // keeps the donut off it is the kind already lying there.
    Fryer(1).m_IngredientProperties.m_ID = 7;
    r->SetCookerState(Fryer(1), EnumCookerState::BURNING); // burning food may still be moved
    ASSERT_TRUE(TapStation(1));
    EXPECT_EQ(OnDish(1), std::vector<EnumIngredients>{EnumIngredients::DONUT});

    // Both dishes hold a donut: the cooked one stays and the tap is recorded.
    Cooked(0);
    engine.time = 101;
    EXPECT_FALSE(TapStation(0));
    EXPECT_EQ(Fryer(0).m_CookerState, EnumCookerState::COOKED);
    // The time is kept even though nothing moved. It is the same field that decides whether a
    // later tap is the second of a pair.
    EXPECT_EQ(Fryer(0).m_LastClickTime, 101);
}

TEST_F(KitchenTest, ALockedDishOrADishOfAnotherFoodTakesNothing) {
    Dish(0).m_Islocked = true;
    // One dish is ruled out by its lock and the other by its food, so the first tap has nowhere to
    // go. Giving the second dish its food back is enough for the next tap to succeed.
    Dish(1).m_FoodItem.m_Name = EnumFoodItems::WAFER;
    Cooked(0);
    EXPECT_FALSE(TapStation(0));
    Dish(1).m_FoodItem.m_Name = EnumFoodItems::DONUT;
    ASSERT_TRUE(TapStation(0));
    EXPECT_TRUE(OnDish(0).empty());
    EXPECT_EQ(OnDish(1).size(), 1u);
}

TEST_F(KitchenTest, AnOpeningSequenceOrdersTheFirstIngredientsOfADish) {
    // A burger: bun, then patty (both must-have), then cheese in its own slot.
    auto ingredient = [](EnumIngredients kind, int slot, bool must) {
        Ingredient i;
        i.m_Ingredient = kind, i.m_ID = slot, i.m_MustToHave = must,
        i.m_BelongsToFood = EnumFoodItems::BURGER;
        return i;
    };
    FoodItem burger;
    burger.m_Name = EnumFoodItems::BURGER;
    burger.m_Ingredients.push_back(ingredient(EnumIngredients::BUN, 0, true));
    burger.m_Ingredients.push_back(ingredient(EnumIngredients::PATTY, 1, true));
    burger.m_Ingredients.push_back(ingredient(EnumIngredients::CHEEZ, 2, false));
    burger.m_Ingredients.push_back(ingredient(EnumIngredients::SALAD, 3, false));
    // The choices must contain the burger as well, since tapped toppings are looked up there by
    // food and kind.
    r->m_OrdersChoice.m_FoodItems.push_back(burger);
    Dish(0).m_FoodItem.m_Name = EnumFoodItems::BURGER;
    // Each inner list is one step of the opening. A dish takes nothing else until the current
    // step's ingredient is on it, whether that comes from a station or from the toppings.
    Dish(0).m_OpeningIngredientList = {{EnumIngredients::BUN}, {EnumIngredients::PATTY}};
    Fryer(0).m_EnumIngredient = EnumIngredients::PATTY;
    auto topping = [&](EnumIngredients kind) {
        return Tap(enumInputTypes::Toppings, EnumClickIds::BurgerBunTop, EnumFoodItems::BURGER, kind);
    };
    // Cooks a patty anew for each try, because a successful move empties the station. The refused
    // first try leaves its patty there, which this simply replaces.
    auto patty = [&] {
        Fryer(0).m_IngredientProperties = burger.m_Ingredients[1];
        r->SetCookerState(Fryer(0), EnumCookerState::COOKED);
        return TapStation(0);
    };

    EXPECT_FALSE(patty());                         // the bun comes first
    EXPECT_FALSE(topping(EnumIngredients::CHEEZ)); // so does it for the cheese
    EXPECT_TRUE(topping(EnumIngredients::BUN));
    EXPECT_FALSE(topping(EnumIngredients::CHEEZ)); // the patty is next
    EXPECT_TRUE(patty());
    // The salad has slot 3 and the cheese slot 2, so taking the salad first shows that slot
    // numbers do not set the order after the opening.
    EXPECT_TRUE(topping(EnumIngredients::SALAD)); // then any order
    EXPECT_TRUE(topping(EnumIngredients::CHEEZ));
    EXPECT_EQ(OnDish(0), (std::vector<EnumIngredients>{EnumIngredients::BUN, EnumIngredients::PATTY,
                                                       EnumIngredients::SALAD, EnumIngredients::CHEEZ}));
}

TEST_F(KitchenTest, ToppingsNeedAMustHaveFirstAndAFreeSlot) {
    EXPECT_FALSE(TapTopping(EnumIngredients::DONUT_STRAWBERRY_TOP)); // empty dishes take no optional topping
    // Makes the chocolate top a must-have for one tap, so that slot 1 of the first dish is filled
    // before any donut lies there. The flag is put back before the next checks.
    Choice(0, 2).m_MustToHave = true;                                // a must-have topping is taken at once
    EXPECT_TRUE(TapTopping(EnumIngredients::DONUT_CHOCLATE_TOP));
    EXPECT_EQ(OnDish(0), std::vector<EnumIngredients>{EnumIngredients::DONUT_CHOCLATE_TOP});
    Choice(0, 2).m_MustToHave = false;

    // Dish 1 now holds slot 1; the strawberry (slot 1) goes to the second dish once it has a donut.
    EXPECT_FALSE(TapTopping(EnumIngredients::DONUT_STRAWBERRY_TOP));
    Cooked(0);
    ASSERT_TRUE(TapStation(0));
    EXPECT_EQ(OnDish(0).size(), 2u); // the donut went to the first dish: slot 0 and kind were free there
    // The first dish already holds a donut, so this second one goes to the second dish, which
    // gives the strawberry a dish with a must-have and a free slot 1.
    Cooked(0);
    ASSERT_TRUE(TapStation(0));
    EXPECT_TRUE(TapTopping(EnumIngredients::DONUT_STRAWBERRY_TOP));
    EXPECT_EQ(OnDish(1),
              (std::vector<EnumIngredients>{EnumIngredients::DONUT, EnumIngredients::DONUT_STRAWBERRY_TOP}));
    // Slot 1 is taken on every dish now.
    EXPECT_FALSE(TapTopping(EnumIngredients::DONUT_CHOCLATE_TOP));
    EXPECT_FALSE(TapTopping(EnumIngredients::DONUT_LEMON_TOP)); // not in the order choices at all
}

TEST_F(KitchenTest, ATappedToppingIsTheLastMatchInTheOrderChoices) {
    Choice(0, 1).m_ID = 5;
    // A copy, not a reference: push_back may move the list's elements, and the copy needs its own
    // slot number. The same kind is then listed with slots 5 and 6, and the dish must receive 6,
    // the later entry.
    Ingredient later = Choice(0, 1);
    later.m_ID = 6;
    r->m_OrdersChoice.m_FoodItems[0].m_Ingredients.push_back(later);
    Cooked(0);
    ASSERT_TRUE(TapStation(0));
    ASSERT_TRUE(TapTopping(EnumIngredients::DONUT_STRAWBERRY_TOP));
    EXPECT_EQ(Dish(0).m_FoodItem.m_Ingredients[1].m_ID, 6);
}

TEST_F(KitchenTest, BurnedFoodIsThrownAwayByASecondTapWithinHalfASecond) {
    struct Case {
        double gap;
        bool thrown;
    };
    double base = 200;
    // The limit is strict: a gap of exactly 0.5 s is too long. Whole base times make base + 0.5
    // exact as a float too, so rounding cannot decide that case.
    for (const Case c : {Case{0.4, true}, Case{0.5, false}, Case{0.7, false}}) {
        // Ten seconds between cases keep the last tap of one case from pairing with the first tap
        // of the next.
        base += 10;
        r->SetCookerState(Fryer(0), EnumCookerState::BURNED);
        engine.time = base;
        engine.events.Clear();
        EXPECT_FALSE(TapStation(0)); // the first tap only records the time
        EXPECT_EQ(Fryer(0).m_CookerState, EnumCookerState::BURNED);
        engine.time = base + c.gap;
        EXPECT_FALSE(TapStation(0)) << c.gap; // no feedback on the station either way
        EXPECT_EQ(Fryer(0).m_CookerState == EnumCookerState::NONE, c.thrown) << c.gap;
        // The time is recorded whether or not the food was thrown away, so after a gap that was
        // too long the late tap can begin a new pair.
        EXPECT_EQ(Fryer(0).m_LastClickTime, static_cast<float>(base + c.gap)) << c.gap;
        EXPECT_EQ(Events("sound m_SoundSourceCookerDone TRASH_BIN"), c.thrown ? 1 : 0) << c.gap;
        // The trash can takes its squeezed scale at the tap itself, before a frame has run, so an
        // exact comparison works.
        EXPECT_EQ(ScaleOf(r->m_TrashCan) == Vec3(0.5f, 0.95f, 1), c.thrown) << c.gap;
        Frames(2); // the trash can settles again
        EXPECT_TRUE(Near(ScaleOf(r->m_TrashCan), Vec3(1, 1, 1)));
    }
}

TEST_F(KitchenTest, ADishNobodyWantsIsEmptiedByASecondTapWithinAThirdOfASecond) {
    struct Case {
        double gap;
        bool emptied;
    };
    double base = 300;
    // The two gaps bracket the limit: 0.2 s empties the dish and 0.3 s does not. The window is
    // thus shorter than the one for burned food, where 0.4 s is still quick enough.
    for (const Case c : {Case{0.2, true}, Case{0.3, false}}) {
        base += 10;
        Cooked(0);
        ASSERT_TRUE(TapStation(0));
        ASSERT_EQ(OnDish(0).size(), 1u);
        engine.time = base;
        engine.events.Clear();
        TapSprite("Dish1/Plate");
        EXPECT_EQ(OnDish(0).size(), 1u);
        EXPECT_EQ(Events("sound m_SoundSourceGamplayClick GAMEPLAY_CLICK"), 0);
        engine.time = base + c.gap;
        TapSprite("Dish1/Plate");
        // The list of ingredients is empty at once, while the pictures are checked only after a
        // further 0.6 s.
        EXPECT_EQ(OnDish(0).empty(), c.emptied) << c.gap;
        EXPECT_EQ(Events("sound m_SoundSourceCookerDone TRASH_BIN"), c.emptied ? 1 : 0) << c.gap;
        EXPECT_EQ(Events("sound m_SoundSourceGamplayClick GAMEPLAY_CLICK"), c.emptied ? 1 : 0) << c.gap;
        EXPECT_EQ(ScaleOf(r->m_TrashCan) == Vec3(0.5f, 0.95f, 1), c.emptied) << c.gap;
        // Emptying leaves the last-tap time as it was; a tap that did nothing records it.
        EXPECT_EQ(Dish(0).m_LastClickTime, static_cast<float>(c.emptied ? base : base + c.gap)) << c.gap;
        engine.Step(0.6f);
        EXPECT_EQ(Dish(0).m_ContainerImage->childCount(), c.emptied ? 0u : 1u) << c.gap;
        // Start the next case from an empty dish.
        if (!c.emptied) {
            // Counts from the recorded time of the late tap, not from base. That tap is now the
            // first of a pair, so one more tap 0.1 s later empties the dish.
            engine.time = Dish(0).m_LastClickTime + 0.1;
            TapSprite("Dish1/Plate");
            engine.Step(0);
        }
        ASSERT_TRUE(OnDish(0).empty());
    }
}

TEST_F(KitchenTest, ADoubleTapOnAnEmptyDishStillPlaysTheTrashSoundAndAnimations) {
    engine.time = 400;
    EXPECT_FALSE(Tap(enumInputTypes::FoodContainersReady, EnumClickIds::DonutDish2));
    engine.time = 400.1;
    // The result is true although there was nothing to remove: a quick second tap counts as acting
    // on a dish whatever it holds.
    EXPECT_TRUE(Tap(enumInputTypes::FoodContainersReady, EnumClickIds::DonutDish2));
    EXPECT_EQ(Events("sound m_SoundSourceCookerDone TRASH_BIN"), 1);
    EXPECT_EQ(ScaleOf(r->m_TrashCan), Vec3(0.5f, 0.95f, 1));
}

TEST_F(KitchenTest, WithoutATrashCanThrowingAwayStillSounds) {
    // The trash can is optional. Without one its animation is left out, but the station must still
    // be cleared and the sound played.
    r->m_TrashCan = nullptr;
    r->SetCookerState(Fryer(0), EnumCookerState::BURNED);
    engine.time = 500;
    TapStation(0);
    engine.time = 500.1;
    TapStation(0);
    EXPECT_EQ(Fryer(0).m_CookerState, EnumCookerState::NONE);
    EXPECT_EQ(Events("sound m_SoundSourceCookerDone TRASH_BIN"), 1);
}

TEST_F(KitchenTest, EachKindOfTapActsOnlyInItsScreens) {
    struct Case {
        enumInputTypes kind;
        EnumMenus menu;
        bool acts;
    };
    const Case cases[] = {
        {enumInputTypes::RawFood, EnumMenus::GamePlay, true},
        {enumInputTypes::RawFood, EnumMenus::Tutorial, true},
        {enumInputTypes::RawFood, EnumMenus::Paused, false},
        {enumInputTypes::RawFood, EnumMenus::DialogueOpen, false},
        {enumInputTypes::RawFood, EnumMenus::ResturantSelection, false},
        {enumInputTypes::MenuRestaurantSelection, EnumMenus::GamePlay, false},
        {enumInputTypes::None, EnumMenus::GamePlay, false},
        {static_cast<enumInputTypes>(42), EnumMenus::GamePlay, false},
    };
    for (const Case& c : cases) {
        // Both fryers are freed for each case, so a tap that does nothing was stopped by its kind
        // or its screen and not by a busy station.
        r->SetCookerState(Fryer(0), EnumCookerState::NONE);
        r->SetCookerState(Fryer(1), EnumCookerState::NONE);
        ui->m_SelectedMenu = c.menu;
        // The remaining arguments are those of a valid raw donut tap throughout, even for the
        // value 42, which is no declared kind. Kind and menu are all that differs between the
        // cases.
        bool did = Tap(c.kind, EnumClickIds::DonutRaw, EnumFoodItems::DONUT, EnumIngredients::DONUT);
        EXPECT_EQ(did, c.acts) << EnumName(c.kind) << " in " << EnumName(c.menu);
        EXPECT_EQ(Fryer(0).m_CookerState == EnumCookerState::UNCOOKED, c.acts) << EnumName(c.kind);
    }
}

TEST_F(KitchenTest, ARestaurantTapActsInTheRestaurantSelectionEvenForALockedRestaurant) {
    for (int locked : {0, 1}) {
        r->m_Islocked = locked;
        // Set again in each round, so the second tap does not depend on the menu the first one
        // left behind.
        ui->m_SelectedMenu = EnumMenus::ResturantSelection;
        EXPECT_TRUE(InputManager::Instance()->InputHandler(enumInputTypes::MenuRestaurantSelection,
                                                           EnumClickIds::DonutRaw, EnumFoodItems::NONE,
                                                           EnumIngredients::NONE, EnumRestaurantNames::DONUT))
            << locked;
    }
}

// ---- The tap procedure of a sprite ----------------------------------------------------------

TEST_F(KitchenTest, ATapThatDidSomethingPressesTheSpriteAndClicks) {
    GameObject* raw = Obj("Raw");
    TapSprite("Raw");
    EXPECT_EQ(Fryer(0).m_CookerState, EnumCookerState::UNCOOKED);
    // Compares the whole list, so the order counts: the tap is logged first and the click follows
    // once it has acted.
    EXPECT_EQ(engine.events.lines(),
              (std::vector<std::string>{"log info Sprite Clicked",
                                        "sound m_SoundSourceGamplayClick GAMEPLAY_CLICK"}));
    // The pressed scale is a fixed value and not a share of the sprite's own 1.2, so the sprite
    // has to remember its scale to get back to it.
    EXPECT_EQ(raw->localScale, Vec3(0.5f, 0.95f, 1));
    Frames(2);
    EXPECT_TRUE(Near(raw->localScale, Vec3(1.2f, 1.2f, 1))); // back to the scale it had at start
}

TEST_F(KitchenTest, ATapWhileADialogIsOpenOnlyLogs) {
    // The menu is still GamePlay here. The open dialog alone is enough to stop the tap after its
    // log line, with no press and no sound.
    ui->m_SelectedDialogueBox = EnumDialogueBoxes::LevelTarget;
    TapSprite("Raw");
    EXPECT_EQ(Fryer(0).m_CookerState, EnumCookerState::NONE);
    EXPECT_EQ(engine.events.lines(), std::vector<std::string>{"log info Sprite Clicked"});
    EXPECT_EQ(Obj("Raw")->localScale, Vec3(1.2f, 1.2f, 1));
}

TEST_F(KitchenTest, DuringATutorialStepOnlyTheStepsObjectCountsAndItsTapEndsTheStep) {
    Level level;
    TutorialObject step;
    step.m_Type = enumInputTypes::RawFood;
    step.m_SpriteObj = step.m_ObjectToClick = Obj("Raw");
    level.m_tutorialObjects.push_back(step);
    r->m_Levels.push_back(level);
    // The pointer goes to the copy inside the list and is taken after push_back, which may move
    // the elements. The local level would not be the one the restaurant holds.
    r->m_SelectedLevel = &r->m_Levels.back();
    // This is the menu the game returns to when the step ends, as the check after the second tap
    // shows.
    TutorialManager::Instance()->m_LastMenuOpened = EnumMenus::GamePlay;
    ui->m_SelectedMenu = EnumMenus::Tutorial;

    TapSprite("Strawberry"); // not the step's object: ignored without a log line
    EXPECT_TRUE(engine.events.lines().empty());
    TapSprite("Raw");
    // One tap does two things: it ends the step and still puts the donut on to cook.
    EXPECT_EQ(ui->m_SelectedMenu, EnumMenus::GamePlay); // the step ended
    EXPECT_EQ(Fryer(0).m_CookerState, EnumCookerState::UNCOOKED);
    EXPECT_EQ(Events("log info Sprite Clicked"), 1);
    EXPECT_EQ(Events("sound m_SoundSourceGamplayClick GAMEPLAY_CLICK"), 1);
}

TEST_F(KitchenTest, ATapBeforeTheSpritesFirstFrameKeepsItsOwnScale) {
    // A sprite shown during a frame can be tapped at the start of the next one, before it starts.
    GameObject* fresh = engine.scene().CreateObject("Fresh", engine.scene().Find("Kitchen/Shop"));
    fresh->localScale = {2, 2, 1};
    auto* click = fresh->AddComponent<ClickOnSprite>();
    click->m_EnumInputType = enumInputTypes::RawFood;
    click->m_FoodItemType = EnumFoodItems::DONUT;
    click->m_EnumIngredientType = EnumIngredients::DONUT;
    // No frame has run since the component was added. If the scale were remembered only at
    // start-up, the sprite would store the pressed (0.5, 0.95, 1) and settle there instead of at
    // (2, 2, 1).
    click->OnTap();
    EXPECT_EQ(fresh->localScale, Vec3(0.5f, 0.95f, 1));
    Frames(2);
    EXPECT_TRUE(Near(fresh->localScale, Vec3(2, 2, 1)));
    EXPECT_TRUE(Near(click->m_Scale, Vec3(2, 2, 1)));
}

TEST_F(KitchenTest, ATapThatCanDoNothingShakesItsSpriteWithASoftRefusal) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        const char* sprite;
        bool refused;
        int clicks; // taps that acted sound their click instead
    };
    // Writes the states directly, without pictures or food, since a raw food tap needs no more
    // than the state to pass a station over.
    auto busy = [&] { Fryer(0).m_CookerState = Fryer(1).m_CookerState = EnumCookerState::UNCOOKED; };
    const std::vector<Case> cases = {
        {"a topping with no dish holding a donut", [] {}, "Strawberry", true, 0},
        {"a dish nobody wants", [&] { Cooked(0), TapStation(0); }, "Dish1/Plate", true, 0},
        {"a station with nothing on it", [] {}, "Fryer1", true, 0},
        {"raw food with every station busy", busy, "Raw", true, 0},
        {"a drink machine still filling", [] {}, "Machine", true, 0},
        {"cooked food with a free dish", [&] { Cooked(0); }, "Fryer1", false, 1},
        {"raw food with a free station", [] {}, "Raw", false, 1},
        {"burned food thrown away by a double tap",
         [&] {
             r->SetCookerState(Fryer(0), EnumCookerState::BURNED);
             // Makes the last tap appear to have happened just now, so the single tap of this case
             // counts as the second of a pair. It acts without a click sound, yet it must not be
             // answered as a refusal.
             Fryer(0).m_LastClickTime = static_cast<float>(engine.time);
         },
         "Fryer1", false, 0},
    };
    double base = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        base += 10;
        engine.time = base;
        // The cases share one kitchen, so stations, dishes and the machine go back to a known
        // state before each setUp. Without this, food from the second case would still lie on a
        // dish in the later ones.
        for (int i : {0, 1}) {
            r->SetCookerState(Fryer(i), EnumCookerState::NONE);
            Dish(i).m_FoodItem.m_Ingredients.clear();
        }
        r->SetDrinkMachineState(Machine(), EnumDrinkMachineState::Filling);
        c.setUp();
        engine.events.Clear();
        GameObject* sprite = Obj(c.sprite);
        TapSprite(c.sprite);
        EXPECT_EQ(Events("sound m_SoundSourceGamplayClick REFUSED"), c.refused ? 1 : 0);
        EXPECT_EQ(Events("sound m_SoundSourceGamplayClick GAMEPLAY_CLICK"), c.clicks);
        // A short step catches the shake while it is under way; the two longer frames after it
        // give it time to end.
        engine.Step(0.05f);
        EXPECT_EQ(std::abs(sprite->localRotation.z) > 1, c.refused) << sprite->localRotation.z;
        Frames(2);
        EXPECT_NEAR(sprite->localRotation.z, 0, 1e-4); // settled at its rest angle
    }
}

TEST_F(KitchenTest, WithReducedMotionARefusedTapKeepsStillAndShowsTheRefusalMark) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        GlobalInfo::g_ReducedMotion = reduced;
        engine.time += 10;
        GameObject* sprite = Obj("Strawberry");
        engine.events.Clear();
        TapSprite("Strawberry"); // no dish holds a donut: refused
        EXPECT_EQ(Events("sound m_SoundSourceGamplayClick REFUSED"), 1);
        engine.Step(0.05f);
        EXPECT_EQ(std::abs(sprite->localRotation.z) > 1, !reduced) << sprite->localRotation.z;
        GameObject* mark = sprite->Find("RefusedMark");
        // With full motion the mark may not exist at all, so the pointer is tested first. With
        // reduced motion a missing mark fails here.
        EXPECT_EQ(mark && mark->activeSelf(), reduced);
        if (mark) {
            EXPECT_EQ(mark->sprite->picture, "kitchen/refused_mark");
        }
        engine.Step(0.5f);
        EXPECT_FALSE(mark && mark->activeSelf()) << "the mark goes with the refusal's moment";
        // An accepted tap presses the sprite without a springy overshoot.
        const Vec3 rest = Obj("Raw")->localScale;
        // The press is followed for half a second at 60 frames per second as a ratio to the rest
        // size. A full press to 0.5 on a rest size of 1.2 is about 0.42, far below the 0.85 limit.
        // With reduced motion the ratio must stay between 0.85 and 1.01.
        TapSprite("Raw");
        float least = 10, most = 0;
        for (int i = 0; i < 30; ++i) {
            engine.Step(1.0f / 60);
            least = std::min(least, Obj("Raw")->localScale.x / rest.x);
            most = std::max(most, Obj("Raw")->localScale.x / rest.x);
        }
        EXPECT_EQ(least < 0.85f, !reduced) << least;
        EXPECT_EQ(most > 1.01f, !reduced) << most; // the springy press overshoots its rest size
        EXPECT_FLOAT_EQ(Obj("Raw")->localScale.x, rest.x);
        // Frees the fryer that the accepted tap filled, so the second round begins with the same
        // free stations.
        r->SetCookerState(Fryer(0), EnumCookerState::NONE);
    }
    GlobalInfo::g_ReducedMotion = false;
}

TEST_F(KitchenTest, CookedFoodAndToppingsFlyFromWhereTheyWereTappedToTheirDish) {
    // The sprites are moved well apart, with the dish on the right, so the progress of a flight
    // can be read from the x distance alone.
    Obj("Fryer1/Cooked")->localPosition = {-4, 1, 0};
    Obj("Strawberry")->localPosition = {0, -3, 0};
    Obj("Dish1")->localPosition = {5, 0, 0};
    // The topping's flight starts at the object named here, so the counter sprite is given to the
    // choice before the tap.
    Choice(0, 1).m_ImgToppingOnCounter = Obj("Strawberry");
    struct Case {
        const char* what;
        std::function<bool()> tap;
        const char* from;
        size_t onDish;
    };
    // The cases build on each other and must stay in this order: the strawberry needs the donut
    // the first case put on the dish, and so the dish then holds two pictures.
    const std::vector<Case> cases = {
        {"cooked food", [&] { return Cooked(0), TapStation(0); }, "Fryer1/Cooked", 1},
        {"a topping", [&] { return TapTopping(EnumIngredients::DONUT_STRAWBERRY_TOP); }, "Strawberry", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.tap());
        // The dish holds the food at once; a copy of its picture sets off from the tapped sprite.
        ASSERT_EQ(Dish(0).m_ContainerImage->childCount(), c.onDish);
        // The newest picture is the last child. It is already in its final place and serves as the
        // target that the flying copy is measured against.
        GameObject* landed = Dish(0).m_ContainerImage->child(c.onDish - 1);
        GameObject* copy = engine.scene().Find("FoodInFlight");
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(Near(copy->position(), Obj(c.from)->position()));
        EXPECT_EQ(copy->sprite->picture, landed->sprite->picture);
        // The copy must be drawn above the food it flies to, and it must not catch taps meant for
        // what lies under it.
        EXPECT_GT(copy->sprite->sortingOrder, landed->sprite->sortingOrder);
        EXPECT_FALSE(copy->sprite->raycastTarget);
        EXPECT_TRUE(Near(copy->localScale, Vec3(0.8f, 0.8f, 1)));
        engine.Step(0.1f);
        // The distance left after 0.1 s has to be above zero but below the whole way, which proves
        // movement without fixing the speed or the curve.
        const float dx = landed->position().x - copy->position().x;
        EXPECT_GT(dx, 0.1f); // on its way, not there yet
        EXPECT_LT(dx, landed->position().x - Obj(c.from)->position().x);
        Frames(2, 0.15f);
        // Looked up by name after 0.4 s in all. A copy that stayed would also be found by the next
        // case and be taken for its own.
        EXPECT_EQ(engine.scene().Find("FoodInFlight"), nullptr); // gone once it arrived
    }
}

// ---- Stored upgrade counts and the next restaurant ------------------------------------------

TEST_F(KitchenTest, StoredUpgradeCountsUnlockTheFirstMembersOfEachGroup) {
    auto station = [](EnumUpgradeID group, EnumCookerState state) {
        Cooker c;
        c.m_UpgradeID = group, c.m_CookerState = state;
        return c;
    };
    using S = EnumCookerState;
    using G = EnumUpgradeID;
    // An ungrouped station, then four stations of which two are authored unlocked, then a group
    // with nothing stored: it inherits what the group before it left over.
    r->m_Cookers = {station(G::None, S::LOCKED),        station(G::DonutCooker, S::NONE),
                    station(G::DonutCooker, S::NONE),   station(G::DonutCooker, S::LOCKED),
                    station(G::DonutCooker, S::LOCKED), station(G::WaffleCooker, S::LOCKED)};
    Dish(0).m_Islocked = Dish(1).m_Islocked = true;
    Machine().m_MachineState = EnumDrinkMachineState::LOCKED;
    // The key is the group's name followed by the restaurant's. The count of 3 covers both
    // stations authored as open and one more, so the fourth donut station stays locked and nothing
    // is left for the waffle group.
    Prefs().SetInt("DonutCookerDONUT", 3);
    Prefs().SetInt("DonutDishDONUT", 1);
    Prefs().SetInt("DrinksDONUT", 1);

    r->SettingKitchenUpgradesFromPlayerPrefsValues();
    std::vector<S> states;
    for (const Cooker& c : r->m_Cookers) states.push_back(c.m_CookerState);
    EXPECT_EQ(states, (std::vector<S>{S::LOCKED, S::NONE, S::NONE, S::NONE, S::LOCKED, S::LOCKED}));
    EXPECT_FALSE(Dish(0).m_Islocked);
    EXPECT_TRUE(Dish(1).m_Islocked);
    EXPECT_EQ(Machine().m_MachineState, EnumDrinkMachineState::Idle);

    // A count larger than its group runs on into a following group that has nothing stored.
    Prefs().SetInt("DonutCookerDONUT", 5);
    r->SettingKitchenUpgradesFromPlayerPrefsValues();
    EXPECT_EQ(r->m_Cookers[4].m_CookerState, S::NONE);
    EXPECT_EQ(r->m_Cookers[5].m_CookerState, S::NONE);
    EXPECT_EQ(r->m_Cookers[0].m_CookerState, S::LOCKED);
}

TEST_F(KitchenTest, CompletingTheLastLevelUnlocksTheNextRestaurantOnce) {
    // Adds a bare shop at the end of the list of restaurants. The fixture's donut shop is first,
    // so the order becomes donut, steak, ice cream.
    auto add = [&](EnumRestaurantNames name, int locked) {
        GameObject* o = engine.scene().CreateObject(EnumName(name), nullptr);
        auto* shop = o->AddComponent<SteakRestaurant>();
        shop->m_ResturantName = name, shop->m_Islocked = locked;
        rm->m_Resturants.push_back(shop);
        return shop;
    };
    Restaurant* steak = add(EnumRestaurantNames::STEAK, 1);
    Restaurant* icecream = add(EnumRestaurantNames::ICECREAM, 1);

    rm->UnlockNextRestaurant();
    EXPECT_EQ(steak->m_Islocked, 0);
    EXPECT_EQ(icecream->m_Islocked, 1);
    // The value 1 is the steak shop's place in that list, counted from 0.
    EXPECT_EQ(GlobalInfo::g_NewKitchenUnlocked, 1);

    // Put back to -1 so that the next check can tell whether the second call announced a kitchen
    // again.
    GlobalInfo::g_NewKitchenUnlocked = -1;
    rm->UnlockNextRestaurant(); // the next one is open already
    EXPECT_EQ(GlobalInfo::g_NewKitchenUnlocked, -1);

    // Nothing follows the ice cream shop in the list, so the call must neither run past the end
    // nor announce anything.
    rm->m_selectedRestaurant = icecream; // the last one has no next restaurant
    rm->UnlockNextRestaurant();
    EXPECT_EQ(GlobalInfo::g_NewKitchenUnlocked, -1);
    EXPECT_EQ(steak->m_Islocked, 0);
}
