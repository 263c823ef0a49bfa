// The window's place kept between runs in the stored settings, under keys of its own:
// WindowX, WindowY, WindowWidth, WindowHeight (the windowed rectangle) and WindowFullScreen (0/1).
#pragma once

#include "platform/Display.h"
#include "platform/Store.h"

// The remembered place; false when none was stored (a first run) or it is unusable.
bool RecallWindowPlace(const Store& store, WindowPlace& place);

// Writes the place into the store held in memory and into its file, without saving anything else
// the game holds in memory only: the file keeps the game's own values as they were last saved.
void RememberWindowPlace(Store& store, const WindowPlace& place);
// The same for the full-screen state alone.
void RememberFullScreen(Store& store, bool fullScreen);
