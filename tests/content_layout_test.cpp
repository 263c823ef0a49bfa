// The shipped kitchens fit every screen shape: whatever the player taps lies inside the area the
// camera shows at all aspect ratios of its zoom table (|y| <= 5 on wide screens, |x| within the
// half-width of a 3:2 screen).
#include "PainterSurface.h"
#include "ShippedGame.h"
#include "TestSupport.h"
#include "app/GameApp.h"
#include "customers/CustomersManager.h"
#include "customers/LevelsManager.h"
#include "kitchen/ResturantManager.h"
#include "platform/Catalog.h"
#include "platform/FileReader.h"
#include "platform/Texts.h"
#include "platform/View.h"
#include "platform/sdl/Painter.h"
#include "save/GlobalInfo.h"
#include "screens/CameraManager.h"
#include "screens/FocusManager.h"
#include "screens/LanguageSettings.h"
#include "screens/TurnPrompt.h"
#include "screens/UIManager.h"
#include "tutorial/DiscardLesson.h"
#include "tutorial/Introductions.h"
#include "tutorial/TutorialManager.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {
// World units, not pixels. The height limit is a little tighter than the 5 units named above, and
// kSlack absorbs rounding in the matrix product, so a corner passes up to x = 9.61 and y = 4.96 on
// either side of the origin.
constexpr float kHalfWidth = 9.6f, kHalfHeight = 4.95f, kSlack = 0.01f;

// Walks the whole tree below `o` and checks the objects whose sprite has a collider, since those
// are what a tap can meet in the kitchen. Neither the active flag nor the parent's result is
// asked, so an object that starts hidden is held to the same limits as one in view.
void CheckTree(const GameObject* o, const std::string& restaurant) {
    if (o->sprite && o->sprite->collider) {
        Affine m = o->WorldMatrix();
        LocalRect r = RectOf(o);
        // All four corners go through the world matrix because a rotated or mirrored parent can
        // turn any of them into the outermost one. Two opposite corners would be enough only for
        // an upright rectangle.
        for (Vec3 corner : {Vec3{r.x0, r.y0}, Vec3{r.x1, r.y0}, Vec3{r.x0, r.y1}, Vec3{r.x1, r.y1}}) {
            Vec3 w = m.Apply(corner);
            EXPECT_LE(std::fabs(w.x), kHalfWidth + kSlack) << restaurant << ": " << o->Path();
            EXPECT_LE(std::fabs(w.y), kHalfHeight + kSlack) << restaurant << ": " << o->Path();
        }
    }
    for (size_t i = 0; i < o->childCount(); ++i) CheckTree(o->child(i), restaurant);
}
} // namespace

// The limits are in world units and already stand for the tightest view, so one start of the game
// is enough and no screen size is set here.
TEST(ShippedKitchens, EverythingTappableIsOnScreenAtEveryAspect) {
    GameOptions options;
    options.contentDir = ShippedContent();
    GameApp app(options);
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    auto* rm = app.engine().scene().FindComponent<ResturantManager>();
    ASSERT_NE(rm, nullptr);
    // A fatal check, because the loop below would pass without testing anything if the list were
    // empty. A fifth restaurant has to be counted here as well.
    ASSERT_EQ(rm->m_Resturants.size(), 4u);
    for (Restaurant* r : rm->m_Resturants) {
        ASSERT_NE(r, nullptr);
        CheckTree(r->gameObject(), EnumName(r->m_ResturantName));
    }
}

// ---- Menus and dialogs at every screen shape ------------------------------------------------------

namespace {
// Size in screen pixels. The fields are floats so that w / h gives the true aspect ratio and not
// an integer quotient.
struct Shape {
    float w, h;
};
// 4:3, 16:10, 16:9, 20:9 and 21:9, and two portrait phones.
const Shape kShapes[] = {{1024, 768},  {1280, 800}, {1280, 720}, {2220, 1000},
                         {2520, 1080}, {720, 1280}, {1080, 2340}};

// Allows half a pixel of rounding at each edge: on a 1280 wide screen a rectangle from -0.5 to
// 1280.5 still counts as inside.
bool Inside(const LocalRect& r, const Shape& s) {
    return r.x0 >= -0.5f && r.y0 >= -0.5f && r.x1 <= s.w + 0.5f && r.y1 <= s.h + 0.5f;
}

// Climbs from `o` to the root. A null `o` gives false, which lets callers pass the result of
// HitTest straight in: a tap that meets nothing belongs to nobody.
bool IsOrUnder(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// The masking ancestor whose rectangle clips an object, or nullptr.
const GameObject* MaskOf(const GameObject* o) {
    // The search starts at the parent, so a masking object is not clipped by itself. With nested
    // masks the nearest one is returned.
    for (const GameObject* p = o->parent(); p; p = p->parent())
        if (p->isUI && p->masksChildren) return p;
    return nullptr;
}

// A tap in the middle of `o` reaches it (or a button of its own drawn on it).
bool Reachable(Engine& e, const GameObject* o) {
    // Uses the engine's own screen size, while CheckButtons measures with the shape it is given.
    // The two must agree, so callers pass the shape the running game was started with.
    LocalRect r = ScreenBoundsOf(o, e.mainCamera(), e.screenWidth, e.screenHeight);
    GameObject* hit = HitTest(e.scene(), e.mainCamera(), (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2, e.screenWidth,
                              e.screenHeight);
    // Anything drawn over the middle of `o` becomes the hit object instead, and as it is not under
    // `o` the answer is false. A picture or label inside the button still counts as the button.
    return IsOrUnder(hit, o);
}

// The frontmost open full-screen panel that takes taps (a menu's or a dialog's backdrop): what lies
// beneath it is out of play while it is open. nullptr when none is.
const GameObject* FrontPanel(const GameObject* canvas) {
    // Children are drawn in their order, so the search does not stop at the first match: the last
    // one that qualifies lies in front. Only direct children of the canvas are looked at, and a
    // backdrop is told from a small widget by stretchHeight.
    const GameObject* front = nullptr;
    for (size_t i = 0; i < canvas->childCount(); ++i) {
        const GameObject* c = canvas->child(i);
        if (c->activeSelf() && c->stretchHeight && c->sprite && c->sprite->raycastTarget) front = c;
    }
    return front;
}

// Decides whether `o` lies on or in front of the front panel, from the order of the canvas's
// children. With children menu, dialog, banner and the dialog in front, a button of the menu is
// out of play, while buttons of the dialog and of the banner are in play.
bool InPlay(const GameObject* o, const GameObject* canvas, const GameObject* front) {
    if (!front) return true;
    // The object may be nested deeply, but only the canvas's direct children can be compared with
    // `front`, so it is first replaced by its ancestor at that level.
    const GameObject* top = o;
    while (top->parent() && top->parent() != canvas) top = top->parent();
    // Whichever of the two is met first lies further back. The test for `front` must come before
    // the one for `top`: for the panel's own buttons both are the same child, and the other order
    // would put them out of play.
    for (size_t i = 0; i < canvas->childCount(); ++i) {
        if (canvas->child(i) == front) return true; // the front panel or one drawn after it
        if (canvas->child(i) == top) return false;
    }
    // Reached only when neither is a child of this canvas. A panel found by FrontPanel on the same
    // canvas ends the loop earlier.
    return true;
}

// Every button in play on the canvas lies on the screen and takes a tap in its middle; a button
// inside a masked strip counts where the strip shows it, and the strip lies on the screen.
void CheckButtons(Engine& e, const Shape& s, const std::string& where) {
    const GameObject* canvas = e.canvas();
    // A fatal check leaves only this function, not the test that called it, so the remaining
    // screens are still visited.
    ASSERT_NE(canvas, nullptr);
    // Found once before the walk, since no step of the engine runs during it and the front panel
    // cannot change.
    const GameObject* front = FrontPanel(canvas);
    e.scene().ForEach([&](GameObject* o) {
        // Leaves only this object's visit; the walk goes on with the next. Hidden buttons and
        // those under an open panel are skipped because the player cannot press them now.
        if (!o->isUI || !o->button || !o->activeInHierarchy() || !InPlay(o, canvas, front)) return;
        LocalRect r = ScreenBoundsOf(o, e.mainCamera(), s.w, s.h);
        // A masked button may lie off the strip on purpose, so the strip itself is checked first
        // and the button only if it is on the page shown.
        if (const GameObject* mask = MaskOf(o)) {
            LocalRect m = ScreenBoundsOf(mask, e.mainCamera(), s.w, s.h);
            EXPECT_TRUE(Inside(m, s)) << where << ": mask " << mask->Path();
            // The centre decides the page. With a strip from 100 to 900, a button from 850 to 990
            // has its centre at 920 and is skipped, while one from 780 to 920 has it at 850 and
            // must pass the checks below. Only x is compared.
            float cx = (r.x0 + r.x1) / 2;
            if (cx < m.x0 || cx > m.x1) return; // on another page of the strip
        }
        EXPECT_TRUE(Inside(r, s)) << where << ": " << o->Path() << " at " << r.x0 << "," << r.y0 << " .. "
                                  << r.x1 << "," << r.y1;
        // Being on the screen is not enough: a neighbour or a panel drawn later could still take
        // the tap. Both checks are non-fatal, so one run reports all the misplaced buttons of a
        // screen.
        EXPECT_TRUE(Reachable(e, o)) << where << ": " << o->Path() << " does not take a tap";
    });
}

// One state of the interface: a label for failure messages and the steps that bring it up. `open`
// is a plain function pointer, so the lambdas in the tables may capture nothing and must reach
// what they need through the UIManager or the singletons.
struct Screen {
    const char* name;
    void (*open)(UIManager&);
};
// In the order a player meets them; the dialogs open over the play screen.
const Screen kScreens[] = {
    {"restaurant selection", [](UIManager& ui) { ui.ShowResturantsMenu(); }},
    {"level selection", [](UIManager& ui) { ui.SelectRestaurant(int(EnumRestaurantNames::DONUT)); }},
    {"settings", [](UIManager& ui) { ui.SelectMenu(int(EnumMenus::Settings)); }},
    {"credits",
     [](UIManager& ui) {
         // The credits lie over the settings, so the settings are opened first. The entries that
         // follow do the same, which leaves each of them independent of the menu shown before it.
         ui.SelectMenu(int(EnumMenus::Settings));
         ui.ShowCredits(true);
     }},
    {"more settings",
     [](UIManager& ui) {
         ui.SelectMenu(int(EnumMenus::Settings));
         ui.ShowMoreSettings(true);
     }},
    {"languages",
     [](UIManager& ui) {
         ui.SelectMenu(int(EnumMenus::Settings));
         // The language list is the third layer: settings, then more settings, then the list.
         // CloseDialogs takes the layers off in the opposite order.
         ui.ShowMoreSettings(true);
         LanguageSettings::Instance()->ShowLanguages(true);
     }},
    {"keys help",
     [](UIManager& ui) {
         ui.SelectMenu(int(EnumMenus::Settings));
         FocusManager::Instance()->ShowKeysHelp(true);
     }},
    {"controls",
     [](UIManager& ui) {
         ui.SelectMenu(int(EnumMenus::Settings));
         FocusManager::Instance()->ShowControls(true);
     }},
    {"daily reward", [](UIManager& ui) { ui.SelectMenu(int(EnumMenus::DailyReward)); }},
    {"quit", [](UIManager& ui) { ui.SelectMenu(int(EnumMenus::Quit)); }},
    {"tips", [](UIManager& ui) { ui.SelectMenu(int(EnumMenus::Tips)); }},
    {"upgrades", [](UIManager& ui) { ui.SelectMenu(int(EnumMenus::Upgrades)); }},
    {"level target", [](UIManager& ui) { ui.SelectLevel(0); }},
    {"play", [](UIManager& ui) { ui.SelectMenu(int(EnumMenus::GamePlay)); }},
    {"paused", [](UIManager& ui) { ui.SelectMenu(int(EnumMenus::Paused)); }},
    {"out of time",
     [](UIManager& ui) { ui.SelectDialogueBoxLevelFailed(int(EnumDialogueBoxes::OutOfTime)); }},
    {"out of customers",
     [](UIManager& ui) { ui.SelectDialogueBoxLevelFailed(int(EnumDialogueBoxes::OutOfCustomer)); }},
    {"customer missed",
     [](UIManager& ui) { ui.SelectDialogueBoxLevelFailed(int(EnumDialogueBoxes::CustomerMissed)); }},
    {"level complete", [](UIManager& ui) { ui.SelectMenu(int(EnumMenus::LevelComplete)); }},
    {"level complete against the clock",
     [](UIManager& ui) {
         // The longest summary a timed level gives: two-digit counts and minutes to spare.
         Restaurant* r = ResturantManager::Instance()->m_selectedRestaurant;
         // The last of a restaurant's thirty levels. It needs a selected restaurant, which the
         // level selection entry near the top of the table provides, so this entry cannot be moved
         // ahead of that one.
         r->m_SelectedLevel = &r->m_Levels[29];
         LevelsManager* lm = LevelsManager::Instance();
         // The results are put in place before the menu is opened, because no level is really
         // played here to produce them.
         lm->m_CustomersServed = 24, lm->m_DiamondsEarned = 22, lm->m_CustomersWalkedOut = 13;
         lm->m_LevelTimeCounter = 30;
         ui.SelectMenu(int(EnumMenus::LevelComplete));
     }},
    {"level failed", [](UIManager& ui) { ui.SelectMenu(int(EnumMenus::LevelFail)); }},
    {"item received",
     [](UIManager& ui) {
         ui.ShowResturantsMenu(); // a reward arrives on the restaurants' screen
         ui.SelectDialogueBoxItemRecieved(int(enumRecievedItems::Diamonds), "5");
     }},
    {"restaurant unlocked",
     [](UIManager& ui) {
         ui.ShowResturantsMenu();
         ui.SelectDialogueBoxItemRecieved(int(enumRecievedItems::Restaurant), "");
     }},
};

// Closes what a screen left open over the next one, as the dialogs' own buttons do.
void CloseDialogs(UIManager& ui) {
    // Closes from the innermost layer outwards, so the language list goes before the more settings
    // panel that holds it. The help and controls panels are told to hide without asking whether
    // they are open, while the others are closed only when they are.
    if (LanguageSettings::Instance()->ListOpen()) LanguageSettings::Instance()->ShowLanguages(false);
    FocusManager::Instance()->ShowKeysHelp(false);
    FocusManager::Instance()->ShowControls(false);
    // The pointer is tested before its active flag, so a scene that lacks one of these panels
    // passes through without a call.
    if (ui.m_Credits && ui.m_Credits->activeSelf()) ui.ShowCredits(false);
    if (ui.m_MoreSettings && ui.m_MoreSettings->activeSelf()) ui.ShowMoreSettings(false);
    if (ui.m_PnlDialoguesBoxesItemRecieved && ui.m_PnlDialoguesBoxesItemRecieved->activeSelf())
        ui.CloseDialogueItemRecived();
    if (ui.m_PnlDialoguesBoxesLevelFailed && ui.m_PnlDialoguesBoxesLevelFailed->activeSelf())
        ui.CloseLevelFailedDialog();
    if (ui.m_PnlDialoguesBoxesLevelStart && ui.m_PnlDialoguesBoxesLevelStart->activeSelf())
        ui.SelectDialogueBoxLevelStart(int(EnumDialogueBoxes::NONE));
}

// Runs game time, not real time, in steps of a thirtieth of a second. The count is cut to a whole
// number: 3.5 seconds give 105 steps, 0.5 give 15, and anything under a thirtieth gives none.
void Settle(Engine& e, float seconds) {
    for (int n = static_cast<int>(seconds * 30); n > 0; --n) e.Step(1.0f / 30);
}
} // namespace

// Starts the game once for each shape and leads it through the whole table of screens, so a screen
// is reached from the state the previous one left, as in a real session.
TEST(ShippedScreens, EveryButtonIsOnScreenAndTakesATapAtEveryScreenShape) {
    for (const Shape& s : kShapes) {
        // Declared before the app, so it is destroyed after it: the save folder still exists while
        // the game shuts down. A new folder for each shape keeps one run's progress out of the
        // next.
        TempDir save;
        GameApp app(ShippedGameAt(save, s.w, s.h));
        std::string error;
        ASSERT_TRUE(app.Start(error)) << error;
        Engine& e = app.engine();
        Settle(e, 3.5f); // the loading screen gives way to the restaurants
        auto* ui = e.scene().FindComponent<UIManager>();
        ASSERT_NE(ui, nullptr);
        const std::string shape = std::to_string(int(s.w)) + "x" + std::to_string(int(s.h));
        for (const Screen& screen : kScreens) {
            screen.open(*ui);
            // Two seconds of game time pass between opening a screen and measuring it, so that
            // positions are not read in the frame of opening.
            Settle(e, 2.0f);
            CheckButtons(e, s, shape + " " + screen.name);
            // Must follow each screen. A dialog left open would stay the front panel, and the
            // buttons of the next screen would count as out of play and go unchecked.
            CloseDialogs(*ui);
        }
    }
}

TEST(ShippedScreens, EveryOpenRestaurantIsOnScreenAndTakesATapAtEveryScreenShape) {
    for (const Shape& s : kShapes) {
        TempDir save;
        GameApp app(ShippedGameAt(save, s.w, s.h));
        std::string error;
        ASSERT_TRUE(app.Start(error)) << error;
        Engine& e = app.engine();
        Settle(e, 3.5f);
        auto* rm = e.scene().FindComponent<ResturantManager>();
        ASSERT_NE(rm, nullptr);
        // The locks are changed in the running game, after the menu has already been shown once.
        for (Restaurant* r : rm->m_Resturants) r->m_Islocked = 0; // every restaurant, as when all are open
        // The menu is opened again after the locks change, so that its buttons are set up from the
        // new state before they are measured.
        if (auto* ui = e.scene().FindComponent<UIManager>()) ui->ShowResturantsMenu();
        Settle(e, 2.0f);
        for (Restaurant* r : rm->m_Resturants) {
            GameObject* button = r->m_ImgRestaurantSelectionMenuBtn;
            ASSERT_NE(button, nullptr);
            // Measured directly and not through CheckButtons, so a restaurant button that was
            // hidden or out of play fails here instead of being skipped.
            LocalRect b = ScreenBoundsOf(button, e.mainCamera(), s.w, s.h);
            EXPECT_TRUE(Inside(b, s)) << s.w << "x" << s.h << ": " << button->Path();
            EXPECT_TRUE(Reachable(e, button)) << s.w << "x" << s.h << ": " << button->Path();
        }
    }
}

// A very wide screen leaves room on both sides of the level panel, where the neighbouring pages of
// the strip would show and take taps if the panel did not clip them.
TEST(ShippedScreens, LevelButtonsOfOtherPagesNeitherShowNorTakeTapsBesideTheLevelPanel) {
    TempDir save;
    GameApp app(ShippedGameAt(save, 2220, 1000));
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    Engine& e = app.engine();
    Settle(e, 3.5f);
    auto* ui = e.scene().FindComponent<UIManager>();
    ASSERT_TRUE(ui && ui->m_LevelsButtonsContainer);
    // The container holds all the pages side by side; its parent is the window that clips it to
    // one page.
    GameObject* panel = ui->m_LevelsButtonsContainer->parent();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->masksChildren);
    ui->SelectRestaurant(int(EnumRestaurantNames::DONUT));
    // Five pages of six buttons make the thirty levels. The wait at the top of the loop serves
    // both the first opening and each turn of the page made at the bottom.
    for (int page = 0; page < 5; ++page) {
        Settle(e, 2.0f);
        LocalRect m = ScreenBoundsOf(panel, e.mainCamera(), 2220, 1000);
        int shown = 0;
        for (int level = 0; level < 30; ++level) {
            // The quotient picks the page and the remainder the button on it: level index 13 is
            // child 1 of page 2, both counted from zero.
            GameObject* b = ui->m_LevelsButtonsContainer->child(size_t(level / 6))->child(size_t(level % 6));
            LocalRect r = ScreenBoundsOf(b, e.mainCamera(), 2220, 1000);
            float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
            bool onPanel = cx > m.x0 && cx < m.x1;
            // Counted before the off-screen buttons are skipped, so the total covers all thirty
            // levels.
            shown += onPanel ? 1 : 0;
            if (cx < 0 || cx > 2220) continue; // off the screen altogether
            GameObject* hit = HitTest(e.scene(), e.mainCamera(), cx, cy, 2220, 1000);
            // The equality checks both directions at once: a button on the panel must take the tap
            // at its centre, and one beside the panel must not, even though its centre is on the
            // screen.
            EXPECT_EQ(IsOrUnder(hit, b), onPanel) << "page " << page + 1 << ", level " << level + 1;
        }
        // Exactly one full page in the panel. A strip that stopped between two pages, or a page
        // turned too far, would give another count.
        EXPECT_EQ(shown, 6) << "page " << page + 1;
        ui->LevelPageLeftRight(1);
    }
}

// The layer is measured in world units against the view the camera would have at each shape. The
// view follows from the aspect ratio alone, so one running game serves all the shapes.
TEST(ShippedScreens, TheTutorialsDarkLayerCoversTheWholeViewAtEveryScreenShape) {
    TempDir save;
    GameOptions options;
    options.contentDir = ShippedContent();
    options.saveDir = save.path();
    GameApp app(options);
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    Engine& e = app.engine();
    auto* tutorial = e.scene().FindComponent<TutorialManager>();
    ASSERT_TRUE(tutorial && tutorial->m_BlackBGLayer && tutorial->m_BlackBGLayer->sprite);
    const GameObject* layer = tutorial->m_BlackBGLayer;
    for (const Shape& s : kShapes) {
        // `half` is half the height of the view, and half the width is that times the aspect. With
        // a half height of 5 at an aspect of 2, the layer would have to reach 10 units to each
        // side of the camera and 5 up and down.
        float aspect = s.w / s.h, half = CameraManager::OrthographicSizeFor(aspect);
        // The camera's own position is the centre of the view, so the layer has to cover the
        // screen around it and not around the origin.
        Vec3 c = e.mainCamera()->position(), p = layer->position();
        LocalRect r = RectOf(layer);
        EXPECT_LE(p.x + r.x0, c.x - half * aspect) << s.w << "x" << s.h;
        EXPECT_GE(p.x + r.x1, c.x + half * aspect) << s.w << "x" << s.h;
        EXPECT_LE(p.y + r.y0, c.y - half) << s.w << "x" << s.h;
        EXPECT_GE(p.y + r.y1, c.y + half) << s.w << "x" << s.h;
    }
}

// ---- The in-play HUD at every landscape shape ----------------------------------------------------

namespace {
// From 4:3 to 21:9, with a shape in each step of the camera's zoom table.
const Shape kLandscapes[] = {{1024, 768},  {1280, 800},  {1280, 720},  {1900, 1000},
                             {2000, 1000}, {2080, 1000}, {2220, 1000}, {2340, 1000},
                             {2520, 1080}, {2400, 1000}, {2600, 1040}};

// The comparisons are strict, so rectangles that only share an edge do not overlap: 0 to 100 and
// 100 to 200 in x fail at 100 < 100.
bool Overlap(const LocalRect& a, const LocalRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Only for failure messages. Coordinates are cut to whole pixels, so a rectangle that misses by
// less than one pixel can print as if it touched.
std::string Describe(const LocalRect& r) {
    return std::to_string(int(r.x0)) + "," + std::to_string(int(r.y0)) + " .. " + std::to_string(int(r.x1)) +
           "," + std::to_string(int(r.y1));
}

// Every sprite of a customer's order cart: the bubble, what it shows, its diamond and the patience bar.
void CartSprites(Engine& e, const Shape& s, const GameObject* o, const std::string& who,
                 std::vector<std::pair<std::string, LocalRect>>& out) {
    // Sprites are listed whether or not they are active, so an order's parts that happen to be
    // hidden at this moment are kept clear of the HUD too. The label joins the order point and the
    // sprite's name so that a failure tells which part is covered.
    if (o->sprite) out.emplace_back(who + " " + o->name, ScreenBoundsOf(o, e.mainCamera(), s.w, s.h));
    for (size_t i = 0; i < o->childCount(); ++i) CartSprites(e, s, o->child(i), who, out);
}
} // namespace

// Brings a level with a timer into play at each shape, sets a customer at every order point and
// compares three groups of rectangles: the HUD against the screen, against the carts and against
// itself.
TEST(ShippedScreens, TheHudCoversNoOrderNoPatienceBarAndNoOtherHudElementAtEveryLandscapeShape) {
    for (const Shape& s : kLandscapes) {
        const std::string shape = std::to_string(int(s.w)) + "x" + std::to_string(int(s.h));
        SCOPED_TRACE(shape);
        TempDir save;
        GameApp app(ShippedGameAt(save, s.w, s.h));
        std::string error;
        ASSERT_TRUE(app.Start(error)) << error;
        Engine& e = app.engine();
        Settle(e, 3.5f);
        auto* ui = e.scene().FindComponent<UIManager>();
        auto* rm = e.scene().FindComponent<ResturantManager>();
        auto* cm = e.scene().FindComponent<CustomersManager>();
        ASSERT_TRUE(ui && rm && cm && ui->m_GamePlayMenu);
        ui->SelectRestaurant(int(EnumRestaurantNames::DONUT));
        // Opens the first four levels before the fourth is chosen, since SelectLevel counts from
        // zero.
        rm->m_selectedRestaurant->m_LevelsUnlocked = 4;
        ui->SelectLevel(3); // against the clock: the timer shows too
        Settle(e, 0.5f);
        // Closing the start dialog is what begins play. The checks below confirm that the game
        // really reached it and that the timer is showing, as otherwise the HUD would be measured
        // without one of its parts.
        ui->SelectDialogueBoxLevelStart(int(EnumDialogueBoxes::NONE));
        Settle(e, 0.2f);
        ASSERT_EQ(ui->m_SelectedMenu, EnumMenus::GamePlay);
        ASSERT_TRUE(ui->m_TxtTimerGamePlay && ui->m_TxtTimerGamePlay->parent()->activeInHierarchy());

        // A customer at every order point, the order cart open.
        std::vector<std::pair<std::string, LocalRect>> carts;
        // Customers are paired with order points by index below, so there must be at least as many
        // of them as points.
        ASSERT_GE(cm->m_Customers.size(), cm->m_CustomersOrderPoints.size());
        for (size_t i = 0; i < cm->m_CustomersOrderPoints.size(); ++i) {
            Customer* c = cm->m_Customers[i];
            // The customer is placed by hand and measured at once. No step of the engine may come
            // in between, or the game could move the customer before the cart is read.
            c->gameObject()->localPosition = cm->m_CustomersOrderPoints[i].m_OrderPos;
            CartSprites(e, s, c->m_OrderCartObj, "order point " + std::to_string(i), carts);
        }
        std::vector<std::pair<std::string, LocalRect>> hud;
        // Takes each direct child of the play menu as one element with its own rectangle. Hidden
        // ones are left out, because they cover nothing.
        for (size_t i = 0; i < ui->m_GamePlayMenu->childCount(); ++i) {
            const GameObject* o = ui->m_GamePlayMenu->child(i);
            if (o->activeSelf()) hud.emplace_back(o->name, ScreenBoundsOf(o, e.mainCamera(), s.w, s.h));
        }
        // Guards against an empty pass: with hardly any elements found, the comparisons below
        // would prove nothing.
        ASSERT_GE(hud.size(), 5u);
        for (size_t i = 0; i < hud.size(); ++i) {
            EXPECT_TRUE(Inside(hud[i].second, s)) << hud[i].first << " at " << Describe(hud[i].second);
            for (const auto& cart : carts)
                EXPECT_FALSE(Overlap(hud[i].second, cart.second))
                    << hud[i].first << " at " << Describe(hud[i].second) << " covers " << cart.first << " at "
                    << Describe(cart.second);
            // Starts after `i`, so each pair is compared once and no element is compared with
            // itself.
            for (size_t j = i + 1; j < hud.size(); ++j)
                EXPECT_FALSE(Overlap(hud[i].second, hud[j].second))
                    << hud[i].first << " at " << Describe(hud[i].second) << " covers " << hud[j].first
                    << " at " << Describe(hud[j].second);
        }
    }
}

namespace {
// The screen rectangles of the pictures and buttons of a menu (not its full-screen panels).
void MenuPictures(Engine& e, const Shape& s, const GameObject* o, std::vector<const GameObject*>& out) {
    // A hidden object ends the walk for its whole subtree, since its children do not show either.
    if (!o->activeSelf()) return;
    // An object that stretches in either direction is taken for a panel and left out, but its
    // children are still visited: the pictures and buttons lie on it.
    if (o->sprite && !o->stretchWidth && !o->stretchHeight) out.push_back(o);
    for (size_t i = 0; i < o->childCount(); ++i) MenuPictures(e, s, o->child(i), out);
}
} // namespace

TEST(ShippedScreens, TheNewestRestaurantsPinBobsClearOfTheMenuButtonsAtEveryLandscapeShape) {
    for (const Shape& s : kLandscapes) {
        const std::string shape = std::to_string(int(s.w)) + "x" + std::to_string(int(s.h));
        TempDir save;
        GameApp app(ShippedGameAt(save, s.w, s.h));
        std::string error;
        ASSERT_TRUE(app.Start(error)) << error;
        Engine& e = app.engine();
        Settle(e, 3.5f);
        auto* ui = e.scene().FindComponent<UIManager>();
        auto* rm = e.scene().FindComponent<ResturantManager>();
        ASSERT_TRUE(ui && rm && ui->m_OpenImgForRestaurant && ui->m_ResturantSelectionMenu);
        // Plays through the stages of a player's progress, with each restaurant in turn as the
        // newest one open, because the pin moves to a different place for each.
        for (size_t newest = 0; newest < rm->m_Resturants.size(); ++newest) {
            SCOPED_TRACE(shape + ", newest open: " + EnumName(rm->m_Resturants[newest]->m_ResturantName));
            // The comparison becomes the lock flag: with `newest` at 1 the four flags are 0, 0, 1,
            // 1.
            for (size_t i = 0; i < rm->m_Resturants.size(); ++i) rm->m_Resturants[i]->m_Islocked = i > newest;
            // Opened again after the locks change, so that the pin is set for the newest open
            // restaurant before it is measured.
            ui->ShowResturantsMenu();
            Settle(e, 0.5f);
            std::vector<const GameObject*> pictures;
            MenuPictures(e, s, ui->m_ResturantSelectionMenu, pictures);
            ASSERT_FALSE(pictures.empty());
            GameObject* pin = ui->m_OpenImgForRestaurant;
            // Kept because the loop below overwrites the pin's position. Only x and z are reused
            // while it bobs; y is set outright, as the pin may be anywhere in its movement when
            // the wait ends.
            const Vec3 rest = pin->localPosition;
            // The two ends of the movement and its middle. The pin is measured right after it is
            // set, with no step between, so the running animation cannot change the height under
            // test.
            for (float bob : {0.0f, 0.5f, 1.0f}) { // the pin bobs up by one unit and back
                pin->localPosition = {rest.x, bob, rest.z};
                const LocalRect p = ScreenBoundsOf(pin, e.mainCamera(), s.w, s.h);
                EXPECT_TRUE(Inside(p, s)) << "the pin at " << Describe(p);
                for (const GameObject* o : pictures) {
                    const LocalRect r = ScreenBoundsOf(o, e.mainCamera(), s.w, s.h);
                    EXPECT_FALSE(Overlap(p, r)) << o->Path() << " at " << Describe(r) << " covers the pin at "
                                                << Describe(p) << " (bob " << bob << ")";
                }
            }
            // Gives the pin back its place before the next restaurant is made the newest in the
            // same running game.
            pin->localPosition = rest;
        }
    }
}

// ---- Texts at every screen shape -----------------------------------------------------------------

namespace {
// Every text shown on the canvas fits its rectangle, measured as the painter renders and wraps it.
void CheckTexts(Engine& e, sdl::Painter& painter, const Shape& s, const std::string& where) {
    const GameObject* canvas = e.canvas();
    ASSERT_NE(canvas, nullptr);
    // The size of the scale without its sign, so that a mirrored canvas gives the same measure.
    const float canvasScale = std::fabs(canvas->localScale.x);
    e.scene().ForEach([&](GameObject* o) {
        if (!o->isUI || !o->text || o->text->text.empty() || !o->activeInHierarchy()) return;
        const LocalRect box = RectOf(o);
        const LocalRect onScreen = ScreenBoundsOf(o, e.mainCamera(), s.w, s.h);
        // A box without height would divide by zero in the next line. Written as a negation, the
        // test also turns away a height that is not a number.
        if (!(box.y1 > box.y0)) return;
        // Derived from the box itself, so any scale between the object and the screen is included:
        // a box 40 units high that covers 60 pixels gives 1.5 pixels for each unit. Rendering at
        // the real pixel size matters because rounding of glyphs differs between sizes.
        const float pixelsPerUnit = (onScreen.y1 - onScreen.y0) / (box.y1 - box.y0);
        const Vec2 size = painter.MeasureText(o, pixelsPerUnit, canvasScale);
        const float slack = 1; // UI units
        // The size comes back in UI units and is compared with the box in the same units, which
        // makes the limit the same at every shape.
        EXPECT_LE(size.x, box.x1 - box.x0 + slack)
            << where << ": " << o->Path() << " \"" << o->text->text << "\"";
        EXPECT_LE(size.y, box.y1 - box.y0 + slack)
            << where << ": " << o->Path() << " \"" << o->text->text << "\" takes " << size.y << " of "
            << box.y1 - box.y0 << " units";
        // A wrapped text breaks between words only: a word wider than its box would be cut in two.
        if (o->text->shrinkToFit) return;
        // Each word is measured alone, on one line, in a box too wide to shrink it.
        const std::string whole = o->text->text;
        // The measuring below borrows the object itself, so its text, size and stretch are kept
        // here to be put back afterwards.
        const Vec2 rect = o->rectSize;
        const bool stretch = o->stretchWidth;
        // The stretch is switched off so that the width set here is the one that counts, and a
        // hundred times the box's width leaves no reason to shrink a single word.
        o->rectSize.x = 100 * (box.x1 - box.x0), o->stretchWidth = false, o->text->shrinkToFit = true;
        std::istringstream words(whole);
        // Splits at white space, as a line may break there. The words come from the copy in
        // `whole`, since the object's own text is replaced on each turn.
        for (std::string word; words >> word;) {
            o->text->text = word;
            const float w = painter.MeasureText(o, pixelsPerUnit, canvasScale).x;
            EXPECT_LE(w, box.x1 - box.x0 + slack) << where << ": " << o->Path() << " cuts \"" << word << "\"";
        }
        // Puts the object back as it was, for the rest of the walk and for the screens that
        // follow. shrinkToFit can simply be cleared, because texts that had it set returned before
        // this point.
        o->text->text = whole, o->rectSize = rect, o->stretchWidth = stretch, o->text->shrinkToFit = false;
    });
}
} // namespace

// The shapes every language is checked at; English, the language of the layout, at every shape.
const Shape kLanguageShapes[] = {{1024, 768}, {1280, 720}, {2220, 1000}, {720, 1280}};

// Keeps the number of runs down: language 0 is checked at all seven shapes, the others at the four
// that stand for the tablet, the wide screen, the very wide one and the portrait phone.
std::vector<Shape> ShapesFor(size_t language) {
    if (language == 0) return std::vector<Shape>(std::begin(kShapes), std::end(kShapes));
    return std::vector<Shape>(std::begin(kLanguageShapes), std::end(kLanguageShapes));
}

// Both text sizes in every language.
const bool kTextSizes[] = {false, true};

// Takes the options by value, so the caller's set is left alone. The language goes in by its code
// and has to be chosen before the game is built from the options.
GameOptions InLanguage(GameOptions options, size_t language) {
    options.language = texts::Languages()[language].code;
    return options;
}

// The start of a failure message: the language's code and the shape, such as 1280x720.
std::string Where(size_t language, const Shape& s) {
    return std::string(texts::Languages()[language].code) + " " + std::to_string(int(s.w)) + "x" +
           std::to_string(int(s.h));
}

TEST(ShippedScreens, EveryTextFitsItsBoxInEveryLanguageAtEveryScreenShapeAndTextSize) {
    PainterSurface surface;
    // Nothing is drawn to be looked at; the painter only measures, so a tiny surface is enough for
    // screens of any shape.
    surface.Open(64, 64);
    ASSERT_NE(surface.painter, nullptr);
    // The painter belongs to `surface`, which is declared outside the loops and so outlives each
    // game started in them.
    sdl::Painter& painter = *surface.painter;
    for (size_t language = 0; language < texts::Languages().size(); ++language) {
        for (bool large : kTextSizes)
            for (const Shape& s : ShapesFor(language)) {
                TempDir save;
                GameApp app(InLanguage(ShippedGameAt(save, s.w, s.h), language));
                std::string error;
                ASSERT_TRUE(app.Start(error)) << error;
                // Without this check a language that was not taken up would let its run pass on
                // the texts of another one.
                ASSERT_EQ(texts::CurrentLanguage(), static_cast<int>(language));
                Engine& e = app.engine();
                // A global that the next game in the loop shares, so it is set on each run, for
                // the normal size too. It comes after Start and before the wait, so that the
                // screens are built with it.
                GlobalInfo::g_LargeText = large; // as the settings' switch leaves it
                Settle(e, 3.5f);
                auto* ui = e.scene().FindComponent<UIManager>();
                ASSERT_NE(ui, nullptr);
                for (const Screen& screen : kScreens) {
                    screen.open(*ui);
                    Settle(e, 2.0f);
                    CheckTexts(e, painter, s,
                               Where(language, s) + (large ? " large text " : " ") + screen.name);
                    CloseDialogs(*ui);
                }
            }
    }
}

// Texts the screens above may not show: every authored text wherever it is, and every tutorial
// caption (authored, or made for a new food, station or a thing to throw away) in the caption's box.
TEST(ShippedScreens, EveryAuthoredTextAndCaptionFitsInEveryLanguage) {
    PainterSurface surface;
    surface.Open(64, 64);
    ASSERT_NE(surface.painter, nullptr);
    sdl::Painter& painter = *surface.painter;
    for (size_t language = 0; language < texts::Languages().size(); ++language) {
        for (const Shape& s : kLanguageShapes) {
            const std::string where = Where(language, s);
            TempDir save;
            GameApp app(InLanguage(ShippedGameAt(save, s.w, s.h), language));
            std::string error;
            ASSERT_TRUE(app.Start(error)) << error;
            Engine& e = app.engine();
            Settle(e, 3.5f);
            const GameObject* canvas = e.canvas();
            ASSERT_NE(canvas, nullptr);
            const float canvasScale = std::fabs(canvas->localScale.x);
            // A shorter form of CheckTexts without the check of single words, usable on objects
            // that are not showing now. A box with no height in units or in pixels is skipped, as
            // the ratio would be undefined or zero.
            auto fits = [&](GameObject* o, const std::string& what) {
                const LocalRect box = RectOf(o);
                const LocalRect onScreen = ScreenBoundsOf(o, e.mainCamera(), s.w, s.h);
                if (!(box.y1 > box.y0) || !(onScreen.y1 > onScreen.y0)) return;
                const Vec2 size =
                    painter.MeasureText(o, (onScreen.y1 - onScreen.y0) / (box.y1 - box.y0), canvasScale);
                EXPECT_LE(size.x, box.x1 - box.x0 + 1) << where << ": " << o->Path() << " \"" << what << "\"";
                EXPECT_LE(size.y, box.y1 - box.y0 + 1)
                    << where << ": " << o->Path() << " \"" << what << "\" takes " << size.y << " of "
                    << box.y1 - box.y0 << " units";
            };
            e.scene().ForEach([&](GameObject* o) {
                // A text with an English source is an authored one; those filled in by code are
                // left to the screens test. The active flag is not asked, so texts of closed
                // panels are measured too, in the language of this run.
                if (o->isUI && o->text && !o->text->english.empty()) fits(o, o->text->text);
            });

            auto* tutorial = e.scene().FindComponent<TutorialManager>();
            ASSERT_TRUE(tutorial && tutorial->m_TxtTutorialCaption && tutorial->m_TxtTutorialCaption->text);
            GameObject* caption = tutorial->m_TxtTutorialCaption;
            // The captions are gathered first and then tried one after another in the single
            // caption box, because all of them appear in that box during play.
            std::vector<std::string> captions;
            for (Restaurant* r : ResturantManager::Instance()->m_Resturants)
                for (const Level& level : r->m_Levels)
                    for (const TutorialObject& step : level.m_tutorialObjects)
                        if (!step.m_Caption.empty()) captions.push_back(texts::Tr(step.m_Caption.c_str()));
            // Goes through all the members of the ingredient enum with five kinds of input, which
            // gives fifteen captions for each ingredient. Combinations that no level uses are
            // included, so a new level cannot bring in one that was not measured.
            for (const auto& [name, kind] : EnumInfoFor<EnumIngredients>().members) {
                const auto k = static_cast<EnumIngredients>(kind);
                for (enumInputTypes type :
                     {enumInputTypes::RawFood, enumInputTypes::Toppings, enumInputTypes::Drinks,
                      enumInputTypes::Cookers, enumInputTypes::FoodContainersReady}) {
                    captions.push_back(introductions::Caption(k, type));
                    captions.push_back(introductions::StationCaption(k, type));
                    captions.push_back(discard_lesson::Caption(type, k));
                }
            }
            // Shows that the lists really produced something; an empty enum table would otherwise
            // pass unnoticed.
            ASSERT_GT(captions.size(), 100u);
            for (const std::string& text : captions) {
                // The box keeps the last text tried. That does no harm here, because this game is
                // thrown away before the next shape.
                caption->text->text = text;
                fits(caption, text);
            }
        }
    }
}

// Every character of every catalog is in the game's fonts: none is drawn as an empty box.
TEST(ShippedScreens, TheFontsHaveEveryCharacterOfEveryLanguage) {
    // Another test in the same process may have started the font library already, so it is started
    // only when needed.
    ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0) << TTF_GetError();
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        // The size is of no matter here: whether a font has a glyph does not depend on it.
        TTF_Font* font = TTF_OpenFont((ShippedContent() + "/fonts/" + file).c_str(), 24);
        ASSERT_NE(font, nullptr) << file << ": " << TTF_GetError();
        for (size_t language = 0; language < texts::Languages().size(); ++language) {
            std::string problem;
            ASSERT_TRUE(texts::UseLanguage(static_cast<int>(language), problem)) << problem;
            // A set, so a missing character is reported once for each font and language, however
            // often the texts use it.
            std::set<uint32_t> missing;
            size_t checked = 0;
            // Decodes UTF-8 by hand, one code point at a time, and notes the ones the font cannot
            // draw.
            auto check = [&](const std::string& text) {
                for (size_t i = 0; i < text.size();) {
                    const auto b = static_cast<unsigned char>(text[i]);
                    // The first byte tells how many bytes follow: none below 0x80, one below 0xE0,
                    // two below 0xF0, else three.
                    const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
                    // Keeps the value bits of the first byte. For the bytes C3 A9 one byte
                    // follows, so the mask is 0x1F and leaves 3; the next line shifts that by six
                    // bits and adds 0x29, which gives U+00E9.
                    uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
                    // The second condition stops at the end of the string, so a sequence cut short
                    // is not read past it.
                    for (int k = 1; k <= extra && i + static_cast<size_t>(k) < text.size(); ++k)
                        cp = cp << 6 | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
                    i += static_cast<size_t>(extra) + 1;
                    ++checked;
                    // Control characters such as a line break are counted but not looked up, since
                    // they have no picture to draw.
                    if (cp >= 0x20 && !TTF_GlyphIsProvided32(font, cp)) missing.insert(cp);
                }
            };
            Catalog catalog;
            std::string bytes;
            // Reads the compiled catalog directly, so the whole of it is checked and not only the
            // texts that some screen shows.
            ASSERT_TRUE(files::ReadRegular(std::string(SHORTORDER_LOCALE_DIR) + "/" +
                                               texts::Languages()[language].code +
                                               "/LC_MESSAGES/shortorder.mo",
                                           files::kMaxFontBytes, bytes, problem))
                << problem;
            ASSERT_TRUE(catalog.Load(bytes, problem)) << problem;
            catalog.ForEachTranslation(check);
            // The list of languages shows each name in its own script whatever language is in use,
            // so all the names are checked in each round.
            for (const texts::Language& l : texts::Languages()) check(l.ownName);
            // Counts characters, not different ones. A catalog that loaded but held next to
            // nothing would fail here.
            EXPECT_GT(checked, 1000u) << texts::Languages()[language].code;
            for (uint32_t cp : missing)
                ADD_FAILURE() << file << " has no U+" << std::hex << cp << " used in "
                              << texts::Languages()[language].code;
        }
        TTF_CloseFont(font);
    }
    // The language in use is shared by the whole process, so language 0 with an empty catalog is
    // put back for the tests that run later.
    texts::UseCatalog(0, Catalog());
}

TEST(ShippedScreens, NoButtonsLabelLiesOverItsIcon) {
    // A label centred in a box that reaches over the button's icon draws a longer word (another
    // language's) across the icon: the box holds only the room beside it.
    TempDir save;
    GameApp app(ShippedGameAt(save, 1280, 720));
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    Engine& e = app.engine();
    Settle(e, 0.5f);
    int found = 0;
    e.scene().ForEach([&](GameObject* o) {
        // The active flag is not asked, so the buttons of closed menus and dialogs are checked in
        // the same walk, without opening any.
        if (!o->isUI || !o->button) return;
        const GameObject *icon = nullptr, *label = nullptr;
        for (size_t i = 0; i < o->childCount(); ++i) {
            const GameObject* c = o->child(i);
            // The two parts are known only by their names in the scene. If they were renamed the
            // button would be passed over, which is why the number found is checked at the end.
            if (c->name == "Icon" && c->sprite) icon = c;
            if (c->name == "Label" && c->text) label = c;
        }
        if (!icon || !label) return;
        ++found;
        const LocalRect ir = ScreenBoundsOf(icon, e.mainCamera(), e.screenWidth, e.screenHeight);
        const LocalRect lr = ScreenBoundsOf(label, e.mainCamera(), e.screenWidth, e.screenHeight);
        // The label's box must end before the icon starts or start after it ends, within half a
        // pixel. Only x counts, so a label placed above or below its icon would fail too.
        EXPECT_TRUE(lr.x0 >= ir.x1 - 0.5f || lr.x1 <= ir.x0 + 0.5f)
            << o->Path() << ": label " << lr.x0 << ".." << lr.x1 << ", icon " << ir.x0 << ".." << ir.x1;
    });
    EXPECT_GT(found, 0) << "no button with an icon and a label was found";
}

TEST(ShippedScreens, EveryRibbonTitleKeepsToTheRibbonsBand) {
    // The ribbon's picture is a band between two tails, studded at both ends (ui/header_ribbon.svg:
    // 700 wide, the studs at 104 and 596). A title's box wider than the room between the studs lets
    // a long title, shrunk only to its box, run over the band's ends onto the tails.
    constexpr float kPictureWidth = 700, kStudLeft = 104, kStudRight = 596;
    TempDir save;
    GameApp app(ShippedGameAt(save, 1280, 720));
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    Engine& e = app.engine();
    Settle(e, 0.5f);
    int found = 0;
    e.scene().ForEach([&](GameObject* o) {
        // Ribbons are found by their picture, not by name, so one added to another menu is covered
        // without a change here.
        if (!o->isUI || !o->sprite || o->sprite->picture != "ui/header_ribbon") return;
        const LocalRect rr = ScreenBoundsOf(o, e.mainCamera(), e.screenWidth, e.screenHeight);
        // Carries the studs over to the screen by the ribbon's drawn width. A ribbon drawn 350
        // pixels wide has 0.5 pixels per unit, so its band runs from 52 to 298 pixels after its
        // left edge.
        const float perUnit = (rr.x1 - rr.x0) / kPictureWidth;
        const float left = rr.x0 + kStudLeft * perUnit, right = rr.x0 + kStudRight * perUnit;
        for (size_t i = 0; i < o->childCount(); ++i) {
            const GameObject* title = o->child(i);
            // Other children, such as pictures on the ribbon, may reach beyond the band; only
            // texts are held to it.
            if (!title->text) continue;
            ++found;
            const LocalRect tr = ScreenBoundsOf(title, e.mainCamera(), e.screenWidth, e.screenHeight);
            EXPECT_TRUE(tr.x0 >= left - 0.5f && tr.x1 <= right + 0.5f)
                << title->Path() << ": " << tr.x0 << ".." << tr.x1 << ", the band " << left << ".." << right;
        }
    });
    EXPECT_GT(found, 0) << "no ribbon with a title was found";
}

// ---- A portrait screen ---------------------------------------------------------------------------

TEST(ShippedScreens, APortraitScreenAsksToTurnOverTheKitchenAndThePausedLevelWaits) {
    TempDir save;
    GameApp app(ShippedGameAt(save, 720, 1280));
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    Engine& e = app.engine();
    // A returning player: the level's guidance is done.
    e.store->SetInt("DONUT7TutorialShown", 1);
    e.store->SetInt("DONUT7Introduced", 1);
    // The values are written after the game has started, so the scene is loaded anew to take them
    // up. The components are looked up only after the wait that carries this out, because pointers
    // into the earlier scene would no longer be valid.
    e.RequestReload();
    Settle(e, 3.5f);
    auto* ui = e.scene().FindComponent<UIManager>();
    auto* rm = e.scene().FindComponent<ResturantManager>();
    auto* lm = e.scene().FindComponent<LevelsManager>();
    auto* prompt = e.scene().FindComponent<TurnPrompt>();
    ASSERT_TRUE(ui && rm && lm && prompt && prompt->m_Prompt);
    // The menus lay out in portrait: no prompt there.
    EXPECT_FALSE(prompt->m_Prompt->activeInHierarchy());
    ui->SelectRestaurant(int(EnumRestaurantNames::DONUT));
    Settle(e, 1.0f);
    EXPECT_FALSE(prompt->m_Prompt->activeInHierarchy());

    // A level against the clock: its dialog closed, it is paused at once under the prompt.
    rm->m_selectedRestaurant->m_LevelsUnlocked = 7;
    ui->SelectLevel(6);
    Settle(e, 0.5f);
    // The prompt already shows while the start dialog is open, before any play begins.
    EXPECT_TRUE(prompt->m_Prompt->activeInHierarchy());
    ui->SelectDialogueBoxLevelStart(int(EnumDialogueBoxes::NONE));
    // Far longer than a pause needs to set in, so a clock that ran at all under the prompt would
    // show in the counter.
    Settle(e, 5.0f);
    EXPECT_EQ(ui->m_SelectedMenu, EnumMenus::Paused);
    EXPECT_FLOAT_EQ(lm->m_LevelTimeCounter, 0);
    // Ties the prompt to the rule used by CheckButtons: as the front panel it puts all that lies
    // behind it out of play, the pause panel included.
    EXPECT_EQ(FrontPanel(e.canvas()), prompt->m_Prompt);
    const LocalRect cover = ScreenBoundsOf(prompt->m_Prompt, e.mainCamera(), 720, 1280);
    EXPECT_TRUE(cover.x0 <= 0 && cover.y0 <= 0 && cover.x1 >= 720 && cover.y1 >= 1280);
    // A tap anywhere meets the prompt, never the kitchen or the pause panel beneath it.
    for (float y : {100.0f, 640.0f, 1200.0f})
        EXPECT_TRUE(IsOrUnder(HitTest(e.scene(), e.mainCamera(), 360, y, 720, 1280), prompt->m_Prompt));

    // Turned sideways: the prompt goes, the pause panel waits, and resuming plays on.
    e.screenWidth = 1280, e.screenHeight = 720;
    Settle(e, 1.0f);
    EXPECT_FALSE(prompt->m_Prompt->activeInHierarchy());
    // Turning the screen does not resume by itself: the level stays paused until the player
    // chooses to go on, which the next call stands for.
    EXPECT_EQ(ui->m_SelectedMenu, EnumMenus::Paused);
    EXPECT_TRUE(ui->m_PausedMenu->activeInHierarchy());
    ui->SelectMenu(int(EnumMenus::GamePlay));
    Settle(e, 1.0f);
    EXPECT_EQ(ui->m_SelectedMenu, EnumMenus::GamePlay);
    // One second was played, so the clock must have moved; the margin leaves room for the time the
    // change of menu takes.
    EXPECT_GT(lm->m_LevelTimeCounter, 0.5f);

    // Upright again in play: paused again under the prompt.
    e.screenWidth = 720, e.screenHeight = 1280;
    Settle(e, 0.5f);
    EXPECT_TRUE(prompt->m_Prompt->activeInHierarchy());
    EXPECT_EQ(ui->m_SelectedMenu, EnumMenus::Paused);
}

// ---- Panels over the kitchen ---------------------------------------------------------------------

TEST(ShippedScreens, ThePanelsOverTheKitchenDimItWholeFrom4To3To21To9) {
    // Only panels that lie over a running level. They are kept apart from kScreens because each is
    // opened here from play and not after the screen before it.
    const Screen kOverKitchen[] = {
        {"paused", [](UIManager& ui) { ui.SelectMenu(int(EnumMenus::Paused)); }},
        {"out of time",
         [](UIManager& ui) { ui.SelectDialogueBoxLevelFailed(int(EnumDialogueBoxes::OutOfTime)); }},
        {"level failed",
         [](UIManager& ui) {
             ui.SelectDialogueBoxLevelFailed(int(EnumDialogueBoxes::OutOfTime));
             ui.OnDialogueBoxLevelFailedCloseReward(int(EnumDialogueBoxes::NONE)); // give up
         }},
        {"level complete", [](UIManager& ui) { ui.SelectMenu(int(EnumMenus::LevelComplete)); }},
    };
    // 4:3, 16:9, 20:9 and 21:9: the dim layers stretch with the canvas.
    const Shape kSome[] = {{1024, 768}, {1280, 720}, {2220, 1000}, {2520, 1080}};
    for (const Shape& s : kSome) {
        for (const Screen& screen : kOverKitchen) {
            const std::string where =
                std::to_string(int(s.w)) + "x" + std::to_string(int(s.h)) + " " + screen.name;
            TempDir save;
            // A new game for each panel as well as each shape, since some of these steps end the
            // level and would leave nothing to dim for the next.
            GameApp app(ShippedGameAt(save, s.w, s.h));
            std::string error;
            ASSERT_TRUE(app.Start(error)) << error;
            Engine& e = app.engine();
            Settle(e, 3.5f);
            auto* ui = e.scene().FindComponent<UIManager>();
            ASSERT_NE(ui, nullptr);
            ui->SelectRestaurant(int(EnumRestaurantNames::DONUT));
            // A real level is started and its dialog closed first, so that the kitchen and the HUD
            // are behind the panel when it opens.
            ui->SelectLevel(0);
            Settle(e, 0.5f);
            ui->SelectDialogueBoxLevelStart(int(EnumDialogueBoxes::NONE));
            Settle(e, 1.0f);
            screen.open(*ui);
            Settle(e, 1.0f);
            const GameObject* front = FrontPanel(e.canvas());
            ASSERT_NE(front, nullptr) << where;
            const LocalRect r = ScreenBoundsOf(front, e.mainCamera(), s.w, s.h);
            // Here the rectangle must reach at least to the edges, the reverse of Inside: it may
            // stick out, but may fall short by no more than half a pixel.
            EXPECT_TRUE(r.x0 <= 0.5f && r.y0 <= 0.5f && r.x1 >= s.w - 0.5f && r.y1 >= s.h - 0.5f)
                << where << ": " << front->Path() << " at " << Describe(r);
            const Color c = front->sprite->color;
            // Nearly black, and opaque enough to dim the kitchen while still letting it show
            // through.
            EXPECT_TRUE(c.r <= 0.1f && c.g <= 0.1f && c.b <= 0.1f && c.a >= 0.45f && c.a <= 0.8f)
                << where << ": " << front->Path() << " is no dim layer";
            // Nothing of the in-play overlay is drawn over it.
            if (ui->m_GamePlayMenu->activeInHierarchy()) {
                const GameObject* canvas = e.canvas();
                size_t hud = 0, panel = 0;
                for (size_t i = 0; i < canvas->childCount(); ++i) {
                    if (canvas->child(i) == ui->m_GamePlayMenu) hud = i;
                    if (canvas->child(i) == front) panel = i;
                }
                // Both indexes are places among the canvas's children, so a smaller one means that
                // the HUD lies behind the panel.
                EXPECT_LT(hud, panel) << where;
            }
        }
    }
}

// Every tutorial step's caption and every introduction's fits the caption bar on one line, at both
// text sizes, measured as the painter renders it.
TEST(ShippedScreens, EveryTutorialCaptionFitsItsBarAtBothTextSizes) {
    // A small surface in memory is enough, as the painter only measures on it and no window is
    // needed.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    {
        // The painter lives in a block of its own, so that it is gone before the renderer it works
        // with is destroyed below.
        sdl::Painter painter(renderer, ShippedContent());
        for (bool large : {false, true}) {
            TempDir save;
            GameApp app(ShippedGameAt(save, 1280, 720));
            std::string error;
            ASSERT_TRUE(app.Start(error)) << error;
            Engine& e = app.engine();
            // Set on both rounds because the flag is global and would otherwise carry over from
            // earlier tests.
            GlobalInfo::g_LargeText = large;
            Settle(e, 0.2f);
            auto* tutorial = e.scene().FindComponent<TutorialManager>();
            auto* rm = e.scene().FindComponent<ResturantManager>();
            ASSERT_TRUE(tutorial && rm && tutorial->m_TxtTutorialCaption);
            GameObject* caption = tutorial->m_TxtTutorialCaption;
            const LocalRect box = RectOf(caption);
            const float canvasScale = std::fabs(e.canvas()->localScale.x);
            auto check = [&](const std::string& text, const std::string& where) {
                caption->text->text = text;
                // The caption may be hidden and is not measured on the screen here; the canvas's
                // scale stands in for pixels per unit.
                const Vec2 size = painter.MeasureText(caption, canvasScale, canvasScale);
                EXPECT_LE(size.x, box.x1 - box.x0 + 1) << where << " \"" << text << "\"";
                // The bar's height is what keeps a caption to one line: a text that wrapped would
                // come out taller than the box.
                EXPECT_LE(size.y, box.y1 - box.y0 + 1) << where << " \"" << text << "\"";
            };
            for (Restaurant* r : rm->m_Resturants)
                for (Level& level : r->m_Levels) {
                    const std::string where = EnumName(r->m_ResturantName) + " " +
                                              std::to_string(level.m_LevelNo) + (large ? " large" : "");
                    for (const TutorialObject& step : level.m_tutorialObjects) check(step.m_Caption, where);
                    // PlanIntroductions works from the selected restaurant and level, so both are
                    // set before the call. The loop takes levels by reference, so the pointer
                    // leads to the restaurant's own level and not to a copy that ends with the
                    // loop's turn.
                    rm->m_selectedRestaurant = r;
                    r->m_SelectedLevel = &level;
                    tutorial->PlanIntroductions();
                    // Introductions are planned by the game and not authored in the level, so they
                    // can only be read after the call above.
                    for (const TutorialObject& step : tutorial->m_StationIntroductions)
                        check(step.m_Caption, where);
                }
        }
    }
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
