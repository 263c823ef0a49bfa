#include "app/GameHooks.h"

#include "app/GameApp.h"
#include "app/Runner.h"

void InstallGameHooks(ScriptRunner&, GameApp&) {}
