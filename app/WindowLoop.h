// The window's main loop as a step function: one call runs one displayed frame (events, one
// engine step, drawing) and returns. The desktop calls it in a loop; the browser calls it once
// per animation frame, since a page must never block.
#pragma once

#include "platform/GameWindow.h"

#include <chrono>
#include <functional>
#include <vector>

class GameApp;
class GameObject;
class Timings;

class WindowLoop {
public:
    // With timings, each frame's costs are collected there.
    WindowLoop(GameApp& app, GameWindow& window, Timings* timings = nullptr);

    // Runs one frame; false once the window was closed or the game asked to quit.
    bool Step();
    // Runs after each engine step, before drawing (the autoplay bot).
    std::function<void()> afterStep;
    // The back button of the platform (Escape, a phone's back key, the browser's back gesture).
    void Back();
    // The game leaves the player's sight (focus lost, the page covered): play pauses.
    void FocusLost();

private:
    void PrepareSoundsWhileLoading();
    GameApp& app_;
    GameWindow& window_;
    Timings* timings_;
    WindowEvents events_;
    bool running_ = true;
    std::chrono::steady_clock::time_point last_;
};
