// Public operations of components that buttons and the runner may call: at most one int, bool or
// enumeration argument and optionally a text.
#pragma once

#include "platform/Enum.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

class Component;

struct OperationArgs {
    int32_t value = 0;
    std::string text;
};

struct Operation {
    enum class Param { None, Int, Bool, Enum };
    const char* name;
    Param param = Param::None;
    const EnumInfo* enumInfo = nullptr; // names accepted for an Int or Enum parameter
    bool takesText = false;
    std::function<void(Component*, const OperationArgs&)> invoke;
};

namespace op_detail {
template <class A>
constexpr Operation::Param ParamOf() {
    if constexpr (std::is_same_v<A, bool>)
        return Operation::Param::Bool;
    else if constexpr (std::is_enum_v<A>)
        return Operation::Param::Enum;
    else
        return Operation::Param::Int;
}
template <class A>
A Convert(int32_t v) {
    if constexpr (std::is_same_v<A, bool>)
        return v != 0;
    else
        return static_cast<A>(v);
}
} // namespace op_detail

// MakeOperation("SelectMenu", &UIManager::SelectMenu, &EnumInfoFor<EnumMenus>())
template <class C, class R>
Operation MakeOperation(const char* name, R (C::*fn)()) {
    return {name, Operation::Param::None, nullptr, false,
            [fn](Component* c, const OperationArgs&) { (static_cast<C*>(c)->*fn)(); }};
}

template <class C, class R, class A>
Operation MakeOperation(const char* name, R (C::*fn)(A), const EnumInfo* names = nullptr) {
    const EnumInfo* info = names;
    if constexpr (ReflectedEnum<A>) info = &EnumInfoFor<A>();
    return {name, op_detail::ParamOf<A>(), info, false, [fn](Component* c, const OperationArgs& a) {
                (static_cast<C*>(c)->*fn)(op_detail::Convert<A>(a.value));
            }};
}

template <class C, class R, class A>
Operation MakeOperation(const char* name, R (C::*fn)(A, std::string), const EnumInfo* names = nullptr) {
    const EnumInfo* info = names;
    if constexpr (ReflectedEnum<A>) info = &EnumInfoFor<A>();
    return {name, op_detail::ParamOf<A>(), info, true, [fn](Component* c, const OperationArgs& a) {
                (static_cast<C*>(c)->*fn)(op_detail::Convert<A>(a.value), a.text);
            }};
}
