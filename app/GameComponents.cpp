/*
 * Hands the caller's registry the game's component types, one call per type: AddManager for some
 * and Add for the rest. The type travels as a template argument, so the headers above must declare
 * it before the call. The function keeps no state of its own; all it has to pass on goes to the
 * registry.
 */
#include "app/GameApp.h"

#include "ads/MyAdsManager.h"
#include "audio/SoundsManager.h"
#include "customers/Customer.h"
#include "customers/CustomerFigures.h"
#include "customers/CustomersManager.h"
#include "customers/LevelsManager.h"
#include "kitchen/ClickOnSprite.h"
#include "kitchen/InputManager.h"
#include "kitchen/ResturantManager.h"
#include "save/PlayerPrefsManager.h"
#include "screens/AccessSettings.h"
#include "screens/CameraManager.h"
#include "screens/DisplayManager.h"
#include "screens/FocusManager.h"
#include "screens/HudLayout.h"
#include "screens/LanguageSettings.h"
#include "screens/LevelStarsView.h"
#include "screens/SpinAnimation.h"
#include "screens/TurnPrompt.h"
#include "screens/UIManager.h"
#include "tutorial/TutorialManager.h"

void RegisterGameComponents(ComponentRegistry& registry) {
    registry.AddManager<UIManager>();
    // Of the managers, this one alone passes a list of names along with its type. They are plain
    // strings, so the compiler does not check their spelling.
    registry.AddManager<ResturantManager>({"m_selectedRestaurant", "m_MeltingTimerTemplate"});
    registry.AddManager<InputManager>();
    registry.Add<ClickOnSprite>();
    registry.Add<Restaurant>();
    registry.Add<BurgerRestaurant>();
    registry.Add<DonutRestaurant>();
    registry.Add<IcecreamRestaurant>();
    registry.Add<SteakRestaurant>();
    registry.Add<SpinAnimation>();
    registry.AddManager<CameraManager>();
    registry.AddManager<SoundsManager>();
    registry.AddManager<PlayerPrefsManager>();
    // Goes in through Add, unlike the other types here whose names end in Manager.
    registry.Add<DisplayManager>();
    registry.AddManager<AccessSettings>();
    registry.AddManager<LanguageSettings>();
    registry.AddManager<HudLayout>();
    registry.AddManager<TurnPrompt>();
    registry.AddManager<FocusManager>();
    registry.AddManager<TutorialManager>();
    registry.AddManager<MyAdsManager>();
    registry.Add<Customer>();
    registry.AddManager<CustomersManager>();
    registry.AddManager<LevelsManager>();
    registry.Add<LevelStarsView>();
    registry.Add<CustomerFigures>();
}
