// The shipped kitchens fit every screen shape: whatever the player taps lies inside the area the
// camera shows at all aspect ratios of its zoom table (|y| <= 5 on wide screens, |x| within the
// half-width of a 3:2 screen).
#include "TestSupport.h"
#include "app/GameApp.h"
#include "kitchen/ResturantManager.h"
#include "platform/View.h"
#include "save/GlobalInfo.h"
#include "screens/CameraManager.h"
#include "screens/UIManager.h"
#include "tutorial/TutorialManager.h"

#include <gtest/gtest.h>

namespace {
// In world units. With the slack a corner may reach 9.61 sideways and 4.96 up or down, which still
// lies inside the 5 units a wide screen shows.
constexpr float kHalfWidth = 9.6f, kHalfHeight = 4.95f, kSlack = 0.01f;

// Walks the whole subtree without asking whether an object is active, so food and tools that are
// hidden at the start are checked too. An object without a collider is not measured, but its
// children still are.
void CheckTree(const GameObject* o, const std::string& restaurant) {
    if (o->sprite && o->sprite->collider) {
        Affine m = o->WorldMatrix();
        LocalRect r = RectOf(o);
        // All four corners go through the world matrix, because under rotation or a negative scale
        // any of them can be the outermost.
        for (Vec3 corner : {Vec3{r.x0, r.y0}, Vec3{r.x1, r.y0}, Vec3{r.x0, r.y1}, Vec3{r.x1, r.y1}}) {
            Vec3 w = m.Apply(corner);
            EXPECT_LE(std::fabs(w.x), kHalfWidth + kSlack) << restaurant << ": " << o->Path();
            EXPECT_LE(std::fabs(w.y), kHalfHeight + kSlack) << restaurant << ": " << o->Path();
        }
    }
    for (size_t i = 0; i < o->childCount(); ++i) CheckTree(o->child(i), restaurant);
}
} // namespace

TEST(ShippedKitchens, EverythingTappableIsOnScreenAtEveryAspect) {
    GameOptions options;
    options.contentDir = ShippedContent();
    GameApp app(options);
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    auto* rm = app.engine().scene().FindComponent<ResturantManager>();
    ASSERT_NE(rm, nullptr);
    // Fixes the number of kitchens, so that a missing one fails here and does not just shorten the
    // loop below.
    ASSERT_EQ(rm->m_Resturants.size(), 4u);
    for (Restaurant* r : rm->m_Resturants) {
        ASSERT_NE(r, nullptr);
        CheckTree(r->gameObject(), EnumName(r->m_ResturantName));
    }
}

// ---- Menus and dialogs at every screen shape ------------------------------------------------------

namespace {
struct Shape {
    float w, h;
};
// 4:3, 16:10, 16:9, 20:9 and 21:9, and two portrait phones.
const Shape kShapes[] = {{1024, 768},  {1280, 800}, {1280, 720}, {2220, 1000},
                         {2520, 1080}, {720, 1280}, {1080, 2340}};

// Half a pixel of tolerance absorbs rounding in the layout: on a 1280 wide screen a right edge at
// 1280.4 passes and one at 1280.6 fails.
bool Inside(const LocalRect& r, const Shape& s) {
    return r.x0 >= -0.5f && r.y0 >= -0.5f && r.x1 <= s.w + 0.5f && r.y1 <= s.h + 0.5f;
}

// Counts the object itself as well as its descendants. A null o gives false, so a tap that hits
// nothing needs no test of its own in the callers.
bool IsOrUnder(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// The masking ancestor whose rectangle clips an object, or nullptr.
const GameObject* MaskOf(const GameObject* o) {
    // Starts at the parent, since an object's own mask clips its children and not itself. The
    // nearest mask is returned; masks further out are not looked at.
    for (const GameObject* p = o->parent(); p; p = p->parent())
        if (p->isUI && p->masksChildren) return p;
    return nullptr;
}

// A tap in the middle of `o` reaches it (or a button of its own drawn on it).
bool Reachable(Engine& e, const GameObject* o) {
    LocalRect r = ScreenBoundsOf(o, e.mainCamera(), e.screenWidth, e.screenHeight);
    // The tap goes through the same front-to-back search over the whole scene, so a button covered
    // by something else fails even though it lies on the screen.
    GameObject* hit = HitTest(e.scene(), e.mainCamera(), (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2, e.screenWidth,
                              e.screenHeight);
    return IsOrUnder(hit, o);
}

// The frontmost open full-screen panel that takes taps (a menu's or a dialog's backdrop): what lies
// beneath it is out of play while it is open. nullptr when none is.
const GameObject* FrontPanel(const GameObject* canvas) {
    // Later children are drawn over earlier ones, so the last match is the frontmost. Only direct
    // children of the canvas are looked at; a backdrop nested deeper would not be noticed.
    const GameObject* front = nullptr;
    for (size_t i = 0; i < canvas->childCount(); ++i) {
        const GameObject* c = canvas->child(i);
        if (c->activeSelf() && c->stretchHeight && c->sprite && c->sprite->raycastTarget) front = c;
    }
    return front;
}

// Climbs to the direct child of the canvas that holds o, then sees whether that child or the front
// panel comes first in drawing order. With children A, B, C and B in front, a button under A is
// out of play, while buttons under B and C are in play.
bool InPlay(const GameObject* o, const GameObject* canvas, const GameObject* front) {
    if (!front) return true;
    const GameObject* top = o;
    while (top->parent() && top->parent() != canvas) top = top->parent();
    for (size_t i = 0; i < canvas->childCount(); ++i) {
        // This test has to come before the next one: for a button inside the front panel both
        // match the same child, and it must count as in play.
        if (canvas->child(i) == front) return true; // the front panel or one drawn after it
        if (canvas->child(i) == top) return false;
    }
    return true;
}

// Every button in play on the canvas lies on the screen and takes a tap in its middle; a button
// inside a masked strip counts where the strip shows it, and the strip lies on the screen.
void CheckButtons(Engine& e, const Shape& s, const std::string& where) {
    const GameObject* canvas = e.canvas();
    // A failed ASSERT leaves only this helper, not the test, so the caller goes on to the next
    // screen.
    ASSERT_NE(canvas, nullptr);
    const GameObject* front = FrontPanel(canvas);
    e.scene().ForEach([&](GameObject* o) {
        if (!o->isUI || !o->button || !o->activeInHierarchy() || !InPlay(o, canvas, front)) return;
        LocalRect r = ScreenBoundsOf(o, e.mainCamera(), s.w, s.h);
        if (const GameObject* mask = MaskOf(o)) {
            LocalRect m = ScreenBoundsOf(mask, e.mainCamera(), s.w, s.h);
            EXPECT_TRUE(Inside(m, s)) << where << ": mask " << mask->Path();
            // The strip's pages lie side by side, so only the middle's x decides. A button whose
            // middle is within the strip goes on to the full checks below.
            float cx = (r.x0 + r.x1) / 2;
            if (cx < m.x0 || cx > m.x1) return; // on another page of the strip
        }
        EXPECT_TRUE(Inside(r, s)) << where << ": " << o->Path() << " at " << r.x0 << "," << r.y0 << " .. "
                                  << r.x1 << "," << r.y1;
        // Being on the screen is not enough: another object drawn over the button's middle would
        // swallow the tap.
        EXPECT_TRUE(Reachable(e, o)) << where << ": " << o->Path() << " does not take a tap";
    });
}

// The lambdas capture nothing, which is what lets them convert to plain function pointers; all
// they work on comes through the UIManager argument.
struct Screen {
    const char* name;
    void (*open)(UIManager&);
};
// In the order a player meets them; the dialogs open over the play screen.
const Screen kScreens[] = {
    {"restaurant selection", [](UIManager& ui) { ui.ShowResturantsMenu(); }},
    {"level selection", [](UIManager& ui) { ui.SelectRestaurant(int(EnumRestaurantNames::DONUT)); }},
    {"settings", [](UIManager& ui) { ui.SelectMenu(int(EnumMenus::Settings)); }},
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
    {"level failed", [](UIManager& ui) { ui.SelectMenu(int(EnumMenus::LevelFail)); }},
    {"item received",
     [](UIManager& ui) {
         ui.ShowResturantsMenu(); // a reward arrives on the restaurants' screen
         ui.SelectDialogueBoxItemRecieved(int(enumRecievedItems::Diamonds), "5");
     }},
};

// Closes what a screen left open over the next one, as the dialogs' own buttons do.
void CloseDialogs(UIManager& ui) {
    // Each dialog is closed only if it is open, so this can be called after every screen,
    // including those that opened none.
    if (ui.m_PnlDialoguesBoxesItemRecieved && ui.m_PnlDialoguesBoxesItemRecieved->activeSelf())
        ui.CloseDialogueItemRecived();
    if (ui.m_PnlDialoguesBoxesLevelFailed && ui.m_PnlDialoguesBoxesLevelFailed->activeSelf())
        ui.CloseLevelFailedDialog();
    // The level-start dialog is put away by selecting NONE in place of a close call.
    if (ui.m_PnlDialoguesBoxesLevelStart && ui.m_PnlDialoguesBoxesLevelStart->activeSelf())
        ui.SelectDialogueBoxLevelStart(int(EnumDialogueBoxes::NONE));
}

// Runs the game in fixed steps of 1/30 s, without waiting in real time: 3.5 s become 105 steps and
// 2 s become 60. A fraction of a step is dropped.
void Settle(Engine& e, float seconds) {
    for (int n = static_cast<int>(seconds * 30); n > 0; --n) e.Step(1.0f / 30);
}
} // namespace

TEST(ShippedScreens, EveryButtonIsOnScreenAndTakesATapAtEveryScreenShape) {
    for (const Shape& s : kShapes) {
        // Declared before the app, so it is destroyed after it and the save folder outlasts the
        // game that uses it.
        TempDir save;
        GameOptions options;
        options.contentDir = ShippedContent();
        options.saveDir = save.path();
        options.screenWidth = s.w, options.screenHeight = s.h;
        GameApp app(options);
        std::string error;
        ASSERT_TRUE(app.Start(error)) << error;
        Engine& e = app.engine();
        Settle(e, 3.5f); // the loading screen gives way to the restaurants
        auto* ui = e.scene().FindComponent<UIManager>();
        ASSERT_NE(ui, nullptr);
        const std::string shape = std::to_string(int(s.w)) + "x" + std::to_string(int(s.h));
        // One running game goes through all the screens, so their order matters: "level selection"
        // picks the restaurant whose first level "level target" then opens. Moving an entry
        // changes the state the later ones start from.
        for (const Screen& screen : kScreens) {
            screen.open(*ui);
            // Gives opening animations time to finish; measured at once, a panel could still be on
            // its way in.
            Settle(e, 2.0f);
            CheckButtons(e, s, shape + " " + screen.name);
            // Comes after the check and before the next screen. A dialog left open would be taken
            // for the front panel, and the buttons beneath it would be skipped instead of checked.
            CloseDialogs(*ui);
        }
    }
}

TEST(ShippedScreens, EveryOpenRestaurantIsOnScreenAndTakesATapAtEveryScreenShape) {
    for (const Shape& s : kShapes) {
        TempDir save;
        GameOptions options;
        options.contentDir = ShippedContent();
        options.saveDir = save.path();
        options.screenWidth = s.w, options.screenHeight = s.h;
        GameApp app(options);
        std::string error;
        ASSERT_TRUE(app.Start(error)) << error;
        Engine& e = app.engine();
        Settle(e, 3.5f);
        auto* rm = e.scene().FindComponent<ResturantManager>();
        ASSERT_NE(rm, nullptr);
        // Cleared before the menu is shown again, so that it opens with all of them unlocked.
        // CheckButtons sees only active buttons and would pass over one that a lock keeps hidden.
        for (Restaurant* r : rm->m_Resturants) r->m_Islocked = 0; // every restaurant, as when all are open
        if (auto* ui = e.scene().FindComponent<UIManager>()) ui->ShowResturantsMenu();
        Settle(e, 2.0f);
        for (Restaurant* r : rm->m_Resturants) {
            GameObject* button = r->m_ImgRestaurantSelectionMenuBtn;
            ASSERT_NE(button, nullptr);
            LocalRect b = ScreenBoundsOf(button, e.mainCamera(), s.w, s.h);
            // No allowance is made for a mask here: every restaurant's button must be wholly on
            // the screen at the same time.
            EXPECT_TRUE(Inside(b, s)) << s.w << "x" << s.h << ": " << button->Path();
            EXPECT_TRUE(Reachable(e, button)) << s.w << "x" << s.h << ": " << button->Path();
        }
    }
}

TEST(ShippedScreens, LevelButtonsOfOtherPagesNeitherShowNorTakeTapsBesideTheLevelPanel) {
    TempDir save;
    GameOptions options;
    options.contentDir = ShippedContent();
    options.saveDir = save.path();
    // A 20:9 screen leaves room on both sides of the level panel, which is where buttons of the
    // neighbouring pages could show or take taps.
    options.screenWidth = 2220, options.screenHeight = 1000;
    GameApp app(options);
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    Engine& e = app.engine();
    Settle(e, 3.5f);
    auto* ui = e.scene().FindComponent<UIManager>();
    ASSERT_TRUE(ui && ui->m_LevelsButtonsContainer);
    GameObject* panel = ui->m_LevelsButtonsContainer->parent();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->masksChildren);
    ui->SelectRestaurant(int(EnumRestaurantNames::DONUT));
    // Five pages of six buttons make up the 30 levels.
    for (int page = 0; page < 5; ++page) {
        Settle(e, 2.0f);
        LocalRect m = ScreenBoundsOf(panel, e.mainCamera(), 2220, 1000);
        int shown = 0;
        for (int level = 0; level < 30; ++level) {
            // The container holds one child per page, and each page its six buttons: level index
            // 17 is child 5 of page 2.
            GameObject* b = ui->m_LevelsButtonsContainer->child(size_t(level / 6))->child(size_t(level % 6));
            LocalRect r = ScreenBoundsOf(b, e.mainCamera(), 2220, 1000);
            float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
            bool onPanel = cx > m.x0 && cx < m.x1;
            shown += onPanel ? 1 : 0;
            if (cx < 0 || cx > 2220) continue; // off the screen altogether
            GameObject* hit = HitTest(e.scene(), e.mainCamera(), cx, cy, 2220, 1000);
            // Checks both directions at once: a button on the panel must take the tap at its
            // middle, and one beside the panel must not.
            EXPECT_EQ(IsOrUnder(hit, b), onPanel) << "page " << page + 1 << ", level " << level + 1;
        }
        // A panel that stopped between two pages, or ran past the last one, would show some other
        // number.
        EXPECT_EQ(shown, 6) << "page " << page + 1;
        // The turn is animated by the Settle at the top of the next round, before anything is
        // measured.
        ui->LevelPageLeftRight(1);
    }
}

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
    // The layer is measured without starting the tutorial, so whether it is currently shown plays
    // no part.
    ASSERT_TRUE(tutorial && tutorial->m_BlackBGLayer && tutorial->m_BlackBGLayer->sprite);
    const GameObject* layer = tutorial->m_BlackBGLayer;
    for (const Shape& s : kShapes) {
        // The app keeps its starting screen size; each shape's view is worked out from the
        // camera's own zoom rule. That rule gives half the view's height, and the aspect turns it
        // into half the width: a half-height of 5 at 21:9 reaches about 11.67 units to each side.
        float aspect = s.w / s.h, half = CameraManager::OrthographicSizeFor(aspect);
        Vec3 c = e.mainCamera()->position(), p = layer->position();
        // Only the position is added to the local rectangle, so the comparison counts on a layer
        // that is neither scaled nor rotated.
        LocalRect r = RectOf(layer);
        // No slack here: the layer may reach past the view but must not fall short of it, or a
        // bright strip would show at the edge.
        EXPECT_LE(p.x + r.x0, c.x - half * aspect) << s.w << "x" << s.h;
        EXPECT_GE(p.x + r.x1, c.x + half * aspect) << s.w << "x" << s.h;
        EXPECT_LE(p.y + r.y0, c.y - half) << s.w << "x" << s.h;
        EXPECT_GE(p.y + r.y1, c.y + half) << s.w << "x" << s.h;
    }
}
