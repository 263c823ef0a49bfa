// Scene and application control the game asks for: reload the scene, keep one object across
// loads, quit, open an external address. Implemented by the engine and its bindings.
#pragma once

#include <functional>
#include <string>

class GameObject;

namespace Application {
void ReloadScene();                    // takes effect at the end of the frame
void KeepAcrossLoads(GameObject* obj); // the object (a root) survives scene reloads
void Quit();
void OpenURL(const std::string& address);
} // namespace Application
