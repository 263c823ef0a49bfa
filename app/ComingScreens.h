// What the screen shown now leads to, made ready while it shows (see GameWindow::SetComing): the
// loading screen prepares the restaurant selection with most of each frame's time, since its
// frames show nothing that moves but its bar; the restaurant selection prepares the level
// selection, and the level selection the kitchen, its panel and the level's target dialog, a
// little each frame, so that they open sharp.
#pragma once

#include <vector>

class GameObject;

struct ComingScreens {
    std::vector<const GameObject*> roots; // none: nothing is coming
    double secondsPerFrame = 0;
};

ComingScreens ComingNow();
