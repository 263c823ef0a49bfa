// Calls a component operation by "Class.Operation" with an argument given as text (a number,
// or a name of the operation's enumeration; bools as 1/0 or true/false). Buttons, sliders and
// the runner's `call` all come through here.
#pragma once

#include "platform/Widgets.h"

#include <string>

class Scene;
class Component;
struct Operation;

// Finds the operation; false with a message when the class or operation does not exist.
bool FindOperation(const Scene& scene, const std::string& target, Component*& component, const Operation*& op,
                   std::string& error);
// Converts the argument text for the operation; false with a message when it does not fit.
bool ParseOperationArg(const Operation& op, const std::string& arg, int32_t& value, std::string& error);
// Finds and calls; false with a message when it cannot.
bool CallOperation(const Scene& scene, const std::string& target, const std::string& arg,
                   const std::string& text, std::string& error);
bool CallBinding(const Scene& scene, const Binding& binding, std::string& error);
