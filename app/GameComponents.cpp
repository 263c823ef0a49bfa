#include "app/GameApp.h"

#include "screens/SpinAnimation.h"
#include "screens/UIManager.h"

void RegisterGameComponents(ComponentRegistry& registry) {
    registry.Add<UIManager>();
    registry.Add<SpinAnimation>();
}
