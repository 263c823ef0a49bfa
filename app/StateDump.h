// Dumps of the running game as JSON, for the runner's `dump` and for debugging: a scene object
// with its properties, widgets, components and children, a component with its declared fields,
// and any reflected value. Deep trees are cut short: past a few levels an object or a component
// is named by its path instead of being dumped again.
#pragma once

#include <nlohmann/json.hpp>

class Component;
class GameObject;
struct TypeInfo;

nlohmann::json DumpObject(GameObject* o, int depth = 0);
nlohmann::json DumpComponent(Component* c, int depth = 0);
// A value of a reflected type at ptr.
nlohmann::json DumpValue(void* ptr, const TypeInfo* type, int depth = 0);
