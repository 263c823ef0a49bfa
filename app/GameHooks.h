// The game's own runner commands: taps on kitchen and restaurant sprites by id, and the
// advertising service's answers.
#pragma once

class GameApp;
class ScriptRunner;

void InstallGameHooks(ScriptRunner& runner, GameApp& app);
