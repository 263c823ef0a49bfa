// Playing with keys and a pad: the spatial step between targets, the bindings and their stored
// form, and the shipped game driven by presses alone (the ring only on what a tap would reach,
// activation as the pointer's tap, back, pause, rumble, and level 1 of every restaurant won).
#include "ShippedGame.h"
#include "TestSupport.h"
#include "app/Autoplay.h"
#include "app/FocusDriver.h"
#include "app/GameApp.h"
#include "kitchen/ClickOnSprite.h"
#include "kitchen/ResturantManager.h"
#include "platform/Engine.h"
#include "platform/Invoke.h"
#include "platform/Store.h"
#include "platform/View.h"
#include "save/GlobalInfo.h"
#include "screens/FocusManager.h"
#include "screens/FocusTargets.h"
#include "screens/InputBindings.h"
#include "screens/TurnPrompt.h"
#include "screens/UIManager.h"
#include "tools/keys_script/EveryScreen.h"
#include "tools/keys_script/WayIntoLevelOne.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {
FocusTarget Box(float cx, float cy, float half = 40) {
    static GameObject objects[16];
    static int next = 0;
    FocusTarget t;
    t.object = &objects[next++ % 16];
    t.left = cx - half, t.right = cx + half, t.top = cy - half, t.bottom = cy + half;
    t.x = cx, t.y = cy;
    return t;
}
} // namespace

TEST(FocusStep, GoesToTheNearestThingInThePressedDirection) {
    // A 3x3 grid 200 px apart, a wide button under it, and one far off to the upper right.
    std::vector<FocusTarget> t;
    for (float row = 0; row < 3; ++row)
        for (float col = 0; col < 3; ++col) t.push_back(Box(200.0f + 200 * col, 200.0f + 200 * row));
    t.push_back(Box(400, 800, 40)); // 9: under the middle column
    t.back().left = 100, t.back().right = 700;
    t.push_back(Box(1100, 150)); // 10: far right, a little above the top row
    struct Case {
        int from;
        FocusDirection dir;
        int to;
    };
    const Case cases[] = {
        {4, FocusDirection::Up, 1},     {4, FocusDirection::Down, 7},   {4, FocusDirection::Left, 3},
        {4, FocusDirection::Right, 5},  {0, FocusDirection::Up, 10},    {0, FocusDirection::Left, -1},
        {6, FocusDirection::Down, 9},   {8, FocusDirection::Down, 9},   {9, FocusDirection::Up, 7},
        {2, FocusDirection::Right, 10}, {5, FocusDirection::Right, 10}, {10, FocusDirection::Left, 2},
        {9, FocusDirection::Down, -1},  {3, FocusDirection::Left, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestInDirection(t, t[static_cast<size_t>(c.from)], c.dir), c.to)
            << "from " << c.from << " direction " << static_cast<int>(c.dir);
    EXPECT_EQ(NearestToCentre(t, 800, 800), 4);
    EXPECT_EQ(NearestInDirection({}, t[0], FocusDirection::Up), -1);
}

TEST(Bindings, DefaultsAndOneMeaningPerPress) {
    InputBindings b;
    struct Case {
        PressDevice device;
        const char* name;
        InputAction action;
    };
    const Case cases[] = {
        {PressDevice::Keyboard, "Up", InputAction::Up},
        {PressDevice::Keyboard, "W", InputAction::Up},
        {PressDevice::Keyboard, "S", InputAction::Down},
        {PressDevice::Keyboard, "A", InputAction::Left},
        {PressDevice::Keyboard, "D", InputAction::Right},
        {PressDevice::Keyboard, "Return", InputAction::Activate},
        {PressDevice::Keyboard, "Space", InputAction::Activate},
        {PressDevice::Keyboard, "Escape", InputAction::Back},
        {PressDevice::Keyboard, "P", InputAction::Pause},
        {PressDevice::Keyboard, "F1", InputAction::Help},
        {PressDevice::Pad, "a", InputAction::Activate},
        {PressDevice::Pad, "b", InputAction::Back},
        {PressDevice::Pad, "start", InputAction::Pause},
        {PressDevice::Pad, "dpleft", InputAction::Left},
        {PressDevice::Pad, "lefty-", InputAction::Up},
        {PressDevice::Pad, "leftx+", InputAction::Right},
        // A key's name from the pad, or a pad button's from the keyboard, means nothing.
        {PressDevice::Pad, "Return", InputAction::None},
        {PressDevice::Keyboard, "a", InputAction::None},
        {PressDevice::Keyboard, "1", InputAction::None},
        {PressDevice::Keyboard, "", InputAction::None},
    };
    for (const Case& c : cases) EXPECT_EQ(b.ActionOf({c.device, c.name}), c.action) << c.name;

    EXPECT_EQ(InputBindings::StationNumberOf({PressDevice::Keyboard, "3"}), 3);
    EXPECT_EQ(InputBindings::StationNumberOf({PressDevice::Keyboard, "Keypad 9"}), 9);
    EXPECT_EQ(InputBindings::StationNumberOf({PressDevice::Keyboard, "0"}), 0);
    EXPECT_EQ(InputBindings::StationNumberOf({PressDevice::Pad, "1"}), 0);

    // W taken for activating leaves moving up; a pad button never lands in a key slot.
    ASSERT_TRUE(b.Bind(InputAction::Activate, BindingSlot::KeyAlt, "W"));
    EXPECT_EQ(b.ActionOf({PressDevice::Keyboard, "W"}), InputAction::Activate);
    EXPECT_EQ(b.Bound(InputAction::Up, BindingSlot::KeyAlt), "");
    EXPECT_EQ(b.ActionOf({PressDevice::Keyboard, "Space"}), InputAction::None);
    EXPECT_FALSE(b.Bind(InputAction::Up, BindingSlot::Key, "dpup"));
    EXPECT_FALSE(b.Bind(InputAction::Up, BindingSlot::Pad, "Up"));
    EXPECT_EQ(b.Bound(InputAction::Up, BindingSlot::Key), "Up");
    b.ResetToDefaults();
    EXPECT_EQ(b.ActionOf({PressDevice::Keyboard, "W"}), InputAction::Up);
}

TEST(Bindings, KeptInTheStoreAndReadBackSafely) {
    Store store;
    InputBindings b;
    ASSERT_TRUE(b.Bind(InputAction::Pause, BindingSlot::Key, "Tab"));
    ASSERT_TRUE(b.Bind(InputAction::Activate, BindingSlot::Pad, "x"));
    ASSERT_TRUE(b.Bind(InputAction::Back, BindingSlot::KeyAlt, ""));
    b.Write(store);
    EXPECT_TRUE(store.HasKey("KeysPause"));
    EXPECT_EQ(store.GetInt("KeysBackAlt"), -1);

    InputBindings read;
    read.Read(store);
    EXPECT_EQ(read.ActionOf({PressDevice::Keyboard, "Tab"}), InputAction::Pause);
    EXPECT_EQ(read.ActionOf({PressDevice::Keyboard, "P"}), InputAction::None);
    EXPECT_EQ(read.ActionOf({PressDevice::Pad, "x"}), InputAction::Activate);
    EXPECT_EQ(read.ActionOf({PressDevice::Pad, "a"}), InputAction::None);
    EXPECT_EQ(read.ActionOf({PressDevice::Keyboard, "Backspace"}), InputAction::None);
    EXPECT_EQ(read.ActionOf({PressDevice::Keyboard, "Escape"}), InputAction::Back);

    // Values no table holds keep the defaults.
    Store damaged;
    damaged.SetInt("KeysUp", 100000);
    damaged.SetInt("PadActivate", -7);
    InputBindings safe;
    safe.Read(damaged);
    EXPECT_EQ(safe.ActionOf({PressDevice::Keyboard, "Up"}), InputAction::Up);
    EXPECT_EQ(safe.ActionOf({PressDevice::Pad, "a"}), InputAction::Activate);
}

namespace {
bool FocusOn(Engine& e, GameObject* target, PressDevice device) {
    return FocusDriver(e, device).FocusOn(target);
}
void Activate(Engine& e, PressDevice device) { FocusDriver(e, device).Activate(); }
} // namespace

TEST(FocusInTheShippedGame, TheRingShowsOnPressesAndActivatingIsThePointersTap) {
    TempDir save;
    GameAtSelection game(SeededShippedGame(save, 7));
    ASSERT_TRUE(game.started) << game.error;
    Engine& e = game.engine();
    UIManager* ui = UIManager::Instance();
    FocusManager* focus = FocusManager::Instance();
    ASSERT_EQ(ui->m_SelectedMenu, EnumMenus::ResturantSelection);
    ASSERT_NE(focus, nullptr);
    EXPECT_FALSE(focus->m_Ring->activeSelf());

    // The first press only shows the ring: nothing is tapped.
    e.PressButton({PressDevice::Keyboard, "Return"});
    e.Step(1.0f / 60);
    ASSERT_TRUE(focus->RingShown());
    EXPECT_TRUE(focus->m_Ring->activeSelf());
    EXPECT_EQ(ui->m_SelectedMenu, EnumMenus::ResturantSelection);

    // It breathes, unless the player asked for less motion: then it stands still.
    for (const auto& [reduced, moves] : {std::pair{false, true}, std::pair{true, false}}) {
        GlobalInfo::g_ReducedMotion = reduced;
        e.Step(1.0f / 60);
        const float before = focus->m_Ring->child(0)->localPosition.x;
        PlaySeconds(e, 0.2f);
        EXPECT_EQ(focus->m_Ring->child(0)->localPosition.x != before, moves) << "reduced motion " << reduced;
    }
    GlobalInfo::g_ReducedMotion = false;

    // A pointer press hides it; the next press shows it again where it was.
    GameObject* shown = focus->Focused();
    e.PointerDown({1, 1});
    e.PointerUp({1, 1});
    e.Step(1.0f / 60);
    EXPECT_FALSE(focus->RingShown());
    EXPECT_FALSE(focus->m_Ring->activeSelf());
    e.PressButton({PressDevice::Keyboard, "Right"});
    EXPECT_EQ(focus->Focused(), shown);

    // Activating the donut shop is the tap on it: its press animation, and the level selection.
    GameObject* donut = e.scene().Find("RestaurantSelectionSprites/Donut");
    ASSERT_NE(donut, nullptr);
    ASSERT_TRUE(FocusOn(e, donut, PressDevice::Keyboard));
    // A held key repeats only moves: a repeated Return taps nothing, a repeated Right moves on.
    e.events.Clear();
    e.PressButton({PressDevice::Keyboard, "Return", true});
    EXPECT_TRUE(e.events.lines().empty());
    e.PressButton({PressDevice::Keyboard, "Right", true});
    EXPECT_NE(focus->Focused(), donut);
    ASSERT_TRUE(FocusOn(e, donut, PressDevice::Keyboard));
    e.events.Clear();
    Activate(e, PressDevice::Keyboard);
    EXPECT_NE(std::find(e.events.lines().begin(), e.events.lines().end(), "log info Sprite Clicked"),
              e.events.lines().end());
    PlaySeconds(e, 1.0f);
    EXPECT_EQ(ui->m_SelectedMenu, EnumMenus::LevelSelection);

    // Escape is the back button: back to the restaurants.
    e.PressButton({PressDevice::Keyboard, "Escape"});
    PlaySeconds(e, 0.5f);
    EXPECT_EQ(ui->m_SelectedMenu, EnumMenus::ResturantSelection);
}

TEST(FocusInTheShippedGame, NeverOnWhatADialogCoversAndPauseAndRumbleAnswerThePad) {
    TempDir save;
    GameAtSelection game(SeededShippedGame(save, 7));
    ASSERT_TRUE(game.started) << game.error;
    Engine& e = game.engine();
    UIManager* ui = UIManager::Instance();
    Restaurant* r = StartOpenedLevel(e, EnumRestaurantNames::DONUT, 4);
    ASSERT_NE(r, nullptr);
    PlaySeconds(e, 0.5f);
    ASSERT_EQ(ui->m_SelectedMenu, EnumMenus::GamePlay);
    // In play, the stations are among the targets, and the number keys pick them left to right.
    e.PressButton({PressDevice::Keyboard, "1"});
    FocusManager* focus = FocusManager::Instance();
    ASSERT_TRUE(focus->RingShown());
    const ClickOnSprite* first = focus->Focused()->GetComponent<ClickOnSprite>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_EnumInputType, enumInputTypes::Cookers);
    e.PressButton({PressDevice::Keyboard, "2"});
    FocusTarget a, b;
    ASSERT_TRUE(FocusTargetOf(e, focus->Focused(), b));
    e.PressButton({PressDevice::Keyboard, "1"});
    ASSERT_TRUE(FocusTargetOf(e, focus->Focused(), a));
    EXPECT_LT(a.centreX(), b.centreX());

    // A tap with nothing to take it (a topping with no dish that wants it) is refused: the pad
    // shakes, unless its switch is off; keys never shake it.
    GameObject* topping = nullptr;
    for (const FocusTarget& t : FocusTargets(e))
        if (const auto* c = t.object->GetComponent<ClickOnSprite>();
            !topping && c && c->m_EnumInputType == enumInputTypes::Toppings)
            topping = t.object;
    ASSERT_NE(topping, nullptr);
    for (const auto& [device, rumbleOn, shakes] :
         {std::tuple{PressDevice::Pad, 1, true}, std::tuple{PressDevice::Pad, 0, false},
          std::tuple{PressDevice::Keyboard, 1, false}}) {
        e.store->SetInt("Rumble", rumbleOn);
        ASSERT_TRUE(FocusOn(e, topping, device));
        e.events.Clear();
        Activate(e, device);
        bool rumbled = false;
        for (const auto& l : e.events.lines()) rumbled = rumbled || l == "rumble";
        EXPECT_EQ(rumbled, shakes) << (device == PressDevice::Pad ? "pad" : "keys") << " rumble " << rumbleOn;
        PlaySeconds(e, 0.5f);
    }

    // Start pauses; the pause panel covers the kitchen, so the ring is never on a station then.
    e.PressButton({PressDevice::Pad, "start"});
    EXPECT_EQ(ui->m_SelectedMenu, EnumMenus::Paused);
    e.Step(1.0f / 60);
    for (const FocusTarget& t : FocusTargets(e)) {
        EXPECT_TRUE(t.object->isUI) << t.object->Path();
        EXPECT_TRUE(t.object->Path().rfind("Canvas/PausedMenu", 0) == 0) << t.object->Path();
    }
    e.PressButton({PressDevice::Pad, "b"});
    EXPECT_EQ(ui->m_SelectedMenu, EnumMenus::GamePlay);

    // The keys' help in play: the level waits paused under it, and back closes the help first.
    e.PressButton({PressDevice::Keyboard, "F1"});
    EXPECT_TRUE(focus->m_KeysHelp->activeInHierarchy());
    EXPECT_EQ(ui->m_SelectedMenu, EnumMenus::Paused);
    e.PressButton({PressDevice::Keyboard, "Escape"});
    EXPECT_FALSE(focus->m_KeysHelp->activeInHierarchy());
    EXPECT_EQ(ui->m_SelectedMenu, EnumMenus::Paused);
}

TEST(FocusInTheShippedGame, APadAloneWinsLevelOneOfEveryRestaurant) {
    for (EnumRestaurantNames name : {EnumRestaurantNames::DONUT, EnumRestaurantNames::STEAK,
                                     EnumRestaurantNames::ICECREAM, EnumRestaurantNames::BURGER}) {
        SCOPED_TRACE(EnumName(name));
        TempDir save;
        GameAtSelection game(SeededShippedGame(save, 7));
        ASSERT_TRUE(game.started) << game.error;
        Engine& e = game.engine();
        UIManager* ui = UIManager::Instance();
        // A returning player with every restaurant open (set up, not played).
        for (Restaurant* r : ResturantManager::Instance()->m_Resturants) r->m_Islocked = false;
        ui->SetRestaurantsLockStatus();
        const uint64_t pointer = e.pointerUses();

        const WayIntoLevelOne way(name);
        ASSERT_TRUE(FocusOn(e, e.scene().Find(way.shop), PressDevice::Pad));
        Activate(e, PressDevice::Pad);
        PlaySeconds(e, 1.5f);
        ASSERT_EQ(ui->m_SelectedMenu, EnumMenus::LevelSelection);
        ASSERT_TRUE(FocusOn(e, e.scene().Find(way.level), PressDevice::Pad));
        Activate(e, PressDevice::Pad);
        PlaySeconds(e, 1.0f);
        ASSERT_TRUE(FocusOn(e, e.scene().Find(way.play), PressDevice::Pad));
        Activate(e, PressDevice::Pad);
        PlaySeconds(e, 0.5f);
        ASSERT_EQ(ui->m_SelectedMenu, EnumMenus::GamePlay);

        // The bot decides what to tap; the pad moves the focus there and presses A.
        Autoplay bot(1.0f);
        int missed = 0;
        bot.tapper = [&](ClickOnSprite& sprite) {
            if (FocusOn(e, sprite.gameObject(), PressDevice::Pad))
                Activate(e, PressDevice::Pad);
            else
                ++missed;
        };
        for (int frame = 0; frame < 60 * 240 && ui->m_SelectedMenu != EnumMenus::LevelComplete; ++frame) {
            e.Step(1.0f / 60);
            bot.AfterFrame(e);
        }
        EXPECT_EQ(missed, 0);
        EXPECT_GE(bot.taps(), 4); // at least one whole order: raw food, station, topping, dish
        EXPECT_EQ(ui->m_SelectedMenu, EnumMenus::LevelComplete);
        EXPECT_EQ(e.pointerUses(), pointer);
    }
}

TEST(FocusInTheShippedGame, KeysReachEveryButtonOfEveryScreenAndDialogAtEveryShape) {
    for (const auto& [w, h] : {std::pair{1280.0f, 720.0f}, std::pair{1024.0f, 768.0f},
                               std::pair{2520.0f, 1080.0f}, std::pair{720.0f, 1280.0f}}) {
        for (const ScreenSetup& screen : EveryScreen()) {
            SCOPED_TRACE(screen.name + std::string(" at ") + std::to_string(static_cast<int>(w)) + "x" +
                         std::to_string(static_cast<int>(h)));
            TempDir save;
            GameOptions options = ShippedGameAt(save, w, h);
            options.seeded = true, options.seed = 7;
            GameApp app(options);
            std::string error;
            ASSERT_TRUE(app.Start(error)) << error;
            Engine& e = app.engine();
            for (const auto& [key, value] : kEveryScreenStoredSettings) e.store->SetInt(key, value);
            app.ReadStartupSettingsAgain();
            PlaySeconds(e, 3.2f);
            for (const auto& [operation, argument] : screen.calls) {
                ASSERT_TRUE(CallOperation(e.scene(), operation, argument, "", error))
                    << operation << ": " << error;
                PlaySeconds(e, 0.6f);
            }
            const std::vector<FocusTarget> targets = FocusTargets(e);
            // Only the prompt to turn a portrait screen leaves nothing to focus (it has no button).
            EXPECT_EQ(targets.empty(), TurnPrompt::KitchenNeedsTurning());
            FocusDriver keys(e, PressDevice::Keyboard);
            // Each in turn, from wherever the last one left the focus.
            for (const FocusTarget& t : targets) EXPECT_TRUE(keys.FocusOn(t.object)) << t.object->Path();
        }
    }
}

TEST(FocusInTheShippedGame, NeverOnLevelButtonsMaskedOffTheStrip) {
    TempDir save;
    GameAtSelection game(SeededShippedGame(save, 7));
    ASSERT_TRUE(game.started) << game.error;
    Engine& e = game.engine();
    ResturantManager::Instance()->m_Resturants[0]->m_LevelsUnlocked = 30;
    UIManager::Instance()->SelectRestaurant(static_cast<int>(EnumRestaurantNames::DONUT));
    PlaySeconds(e, 1.0f);
    // The strip shows one page of six levels (the latest open level's); the other pages' buttons
    // lie outside its mask.
    std::vector<std::string> pages;
    for (const FocusTarget& t : FocusTargets(e))
        if (const std::string path = t.object->Path(); path.find("/Strip/") != std::string::npos)
            pages.push_back(path.substr(0, path.rfind('/')));
    ASSERT_EQ(pages.size(), 6u);
    for (const std::string& page : pages) EXPECT_EQ(page, pages[0]);
}
