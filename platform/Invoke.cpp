/*
 * Calls a component's operation from text: the target is resolved to a component and an operation,
 * the argument is converted to the declared parameter type, and only then is the operation
 * invoked. Each step returns false with a message in error, so a rejected call never reaches the
 * component.
 */
#include "platform/Invoke.h"

#include "platform/Component.h"
#include "platform/Numbers.h"
#include "platform/Scene.h"

#include <cstdlib>

bool FindOperation(const Scene& scene, const std::string& target, Component*& component, const Operation*& op,
                   std::string& error) {
    // Splits at the first dot: "A.B.C" means class A and operation "B.C".
    size_t dot = target.find('.');
    if (dot == std::string::npos) {
        error = "expected Class.Operation, got \"" + target + "\"";
        return false;
    }
    std::string cls = target.substr(0, dot), name = target.substr(dot + 1);
    component = scene.FindComponent(cls);
    if (!component) {
        error = "no " + cls + " in the scene";
        return false;
    }
    const auto* ops = component->Operations();
    if (ops)
        for (const auto& o : *ops)
            if (name == o.name) {
                // Points into the component's own list, not at a copy.
                op = &o;
                return true;
            }
    error = cls + " has no operation " + name;
    return false;
}

bool ParseOperationArg(const Operation& op, const std::string& arg, int32_t& value, std::string& error) {
    value = 0;
    if (op.param == Operation::Param::None) {
        if (!arg.empty()) error = std::string(op.name) + " takes no argument";
        return arg.empty();
    }
    if (arg.empty()) {
        error = std::string(op.name) + " needs an argument";
        return false;
    }
    if (op.param == Operation::Param::Bool) {
        // The comma makes the result true after the assignment, whatever value was stored.
        if (arg == "1" || arg == "true") return value = 1, true;
        if (arg == "0" || arg == "false") return value = 0, true;
        error = "expected 1/0 or true/false, got \"" + arg + "\"";
        return false;
    }
    // An integer parameter may carry an enumeration too. It then accepts member names and declared
    // numbers, and falls through to the messages below when neither matches.
    if (op.enumInfo) {
        if (op.enumInfo->Parse(arg, value)) return true;
        if (op.param == Operation::Param::Enum) {
            error = "expected a " + std::string(op.enumInfo->typeName) + " name, got \"" + arg + "\"";
            return false;
        }
    }
    int32_t n = 0;
    if (op.enumInfo && numbers::ParseInt32(arg, n)) { // a number that names no member
        error = "\"" + arg + "\" is not a " + std::string(op.enumInfo->typeName) + " value";
        return false;
    }
    // With an enumeration, reaching this point means the text was not a number either, so only
    // parameters without one get to the assignment below.
    if (op.enumInfo || !numbers::ParseInt32(arg, n)) {
        error = "expected an integer from -2147483648 to 2147483647" +
                std::string(op.enumInfo ? " or a " + std::string(op.enumInfo->typeName) + " name" : "") +
                ", got \"" + arg + "\"";
        return false;
    }
    value = n;
    return true;
}

bool CallOperation(const Scene& scene, const std::string& target, const std::string& arg,
                   const std::string& text, std::string& error) {
    Component* c = nullptr;
    const Operation* op = nullptr;
    if (!FindOperation(scene, target, c, op, error)) return false;
    OperationArgs args;
    // An operation that takes just text may get it in arg: arg "hi" with empty text passes "hi".
    // If both are filled, the argument check below refuses the call.
    if (op->param == Operation::Param::None && op->takesText && text.empty()) { // the text alone
        args.text = arg;
        op->invoke(c, args);
        return true;
    }
    if (!ParseOperationArg(*op, arg, args.value, error)) return false;
    // Checked before invoking, so surplus text stops the call instead of being dropped silently.
    if (!text.empty() && !op->takesText) {
        error = std::string(op->name) + " takes no text";
        return false;
    }
    args.text = text;
    op->invoke(c, args);
    return true;
}

bool CallBinding(const Scene& scene, const Binding& binding, std::string& error) {
    return CallOperation(scene, binding.target, binding.arg, binding.text, error);
}
