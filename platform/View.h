// Screen geometry: where world sprites and UI elements land on the screen, and which one a
// screen point hits. Screen points here are pixels from the bottom-left corner (y up), which is
// also the world space of UI elements on the canvas.
#pragma once

#include "platform/GameObject.h"

class Scene;

// A world position seen by the camera object, in screen pixels (bottom-left origin).
Vec3 WorldToScreenPoint(const GameObject* cameraObj, const Vec3& world, float screenW, float screenH);
Vec3 ScreenToWorldPoint(const GameObject* cameraObj, const Vec3& screen, float screenW, float screenH);
// Pixels per world unit for the camera.
float PixelsPerUnit(const GameObject* cameraObj, float screenH);

// The local rectangle of an object's sprite or UI rectangle: x0,y0 .. x1,y1 around its origin.
struct LocalRect {
    float x0, y0, x1, y1;
};
LocalRect RectOf(const GameObject* obj);

// The axis-aligned screen rectangle (pixels, bottom-left origin) that an object's UI rectangle or
// sprite bounds cover, after its rotation and scale.
LocalRect ScreenBoundsOf(const GameObject* obj, const GameObject* cameraObj, float screenW, float screenH);

// True when a UI element's screen rectangle contains the screen point.
bool RectangleContainsScreenPoint(const GameObject* uiObj, float x, float y);

// The topmost object a tap at a screen point reaches: UI elements (buttons, sliders, images that
// take taps) above world sprites that take taps; among UI the one drawn last, among sprites the
// highest sorting order (then the one drawn last). A UI rectangle that masks its children lets
// taps reach them (and itself) only inside it. nullptr when nothing is hit.
GameObject* HitTest(const Scene& scene, const GameObject* cameraObj, float x, float y, float screenW,
                    float screenH);
