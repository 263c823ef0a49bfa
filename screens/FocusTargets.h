// The things of the current screen a tap would reach, as the keyboard and the pad see them: every
// active button, slider and tappable sprite that the hit test gives the tap to at some point of it
// (so nothing hidden, covered by a dialog's layer or masked off), with that point; and the spatial
// step from one to the nearest in a direction.
#pragma once

#include <vector>

class Engine;
class GameObject;

struct FocusTarget {
    GameObject* object = nullptr;
    float x = 0, y = 0; // the point a tap reaches it at (pixels from the top-left)
    float left = 0, top = 0, right = 0, bottom = 0; // its on-screen bounds (pixels from the top-left)
    float centreX() const { return (left + right) / 2; }
    float centreY() const { return (top + bottom) / 2; }
};

enum class FocusDirection { Up, Down, Left, Right };

// The focusable things now, in scene order.
std::vector<FocusTarget> FocusTargets(Engine& engine);
// One object as a target, when the hit test reaches it now; false otherwise.
bool FocusTargetOf(Engine& engine, GameObject* object, FocusTarget& out);
// The target nearest `from` in the direction (its centre beyond from's, the least distance along
// the direction with a heavy price on sideways distance), or -1 when there is none that way.
int NearestInDirection(const std::vector<FocusTarget>& targets, const FocusTarget& from, FocusDirection dir);
// The target nearest the screen's centre (where the focus first shows), or -1.
int NearestToCentre(const std::vector<FocusTarget>& targets, float screenW, float screenH);
