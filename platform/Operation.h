// Public operations of components that buttons and the runner may call: at most one int, bool or
// enumeration argument and optionally a text.
#pragma once

#include "platform/Enum.h"
#include "platform/Reflect.h"

#include <functional>
#include <string>
#include <string_view>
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

// MakeOperation("SelectMenu", &UIManager::SelectMenu, &EnumInfoFor<EnumMenus>()). The names are
// those an int parameter accepts; an enumeration parameter always takes its own.
template <class C, class R>
Operation MakeOperation(const char* name, R (C::*fn)(), const EnumInfo* = nullptr) {
    return {name, Operation::Param::None, nullptr, false,
            [fn](Component* c, const OperationArgs&) { (static_cast<C*>(c)->*fn)(); }};
}

template <class C, class R, class A>
requires(!std::is_same_v<std::remove_cvref_t<A>, std::string>) Operation
    MakeOperation(const char* name, R (C::*fn)(A), const EnumInfo* names = nullptr) {
    const EnumInfo* info = names;
    if constexpr (ReflectedEnum<A>) info = &EnumInfoFor<A>();
    return {name, op_detail::ParamOf<A>(), info, false, [fn](Component* c, const OperationArgs& a) {
                (static_cast<C*>(c)->*fn)(op_detail::Convert<A>(a.value));
            }};
}

template <class C, class R, class S>
requires std::is_same_v<std::remove_cvref_t<S>, std::string>
    Operation MakeOperation(const char* name, R (C::*fn)(S), const EnumInfo* = nullptr) {
    return {name, Operation::Param::None, nullptr, true,
            [fn](Component* c, const OperationArgs& a) { (static_cast<C*>(c)->*fn)(a.text); }};
}

template <class C, class R, class A, class S>
requires std::is_same_v<std::remove_cvref_t<S>, std::string>
    Operation MakeOperation(const char* name, R (C::*fn)(A, S), const EnumInfo* names = nullptr) {
    const EnumInfo* info = names;
    if constexpr (ReflectedEnum<A>) info = &EnumInfoFor<A>();
    return {name, op_detail::ParamOf<A>(), info, true, [fn](Component* c, const OperationArgs& a) {
                (static_cast<C*>(c)->*fn)(op_detail::Convert<A>(a.value), a.text);
            }};
}

// The same with the text first ("SetLevelTutorialStatus(const std::string& Name, bool Value)").
template <class C, class R, class S, class A>
requires(std::is_same_v<std::remove_cvref_t<S>, std::string> &&
         !std::is_same_v<std::remove_cvref_t<A>, std::string>) Operation
    MakeOperation(const char* name, R (C::*fn)(S, A), const EnumInfo* names = nullptr) {
    const EnumInfo* info = names;
    if constexpr (ReflectedEnum<A>) info = &EnumInfoFor<A>();
    return {name, op_detail::ParamOf<A>(), info, true, [fn](Component* c, const OperationArgs& a) {
                (static_cast<C*>(c)->*fn)(a.text, op_detail::Convert<A>(a.value));
            }};
}

// The same for operations that change nothing (answers such as GetSound).
template <class C, class R>
Operation MakeOperation(const char* name, R (C::*fn)() const, const EnumInfo* = nullptr) {
    return {name, Operation::Param::None, nullptr, false,
            [fn](Component* c, const OperationArgs&) { (static_cast<const C*>(c)->*fn)(); }};
}

template <class C, class R, class A>
requires(!std::is_same_v<std::remove_cvref_t<A>, std::string>) Operation
    MakeOperation(const char* name, R (C::*fn)(A) const, const EnumInfo* names = nullptr) {
    const EnumInfo* info = names;
    if constexpr (ReflectedEnum<A>) info = &EnumInfoFor<A>();
    return {name, op_detail::ParamOf<A>(), info, false, [fn](Component* c, const OperationArgs& a) {
                (static_cast<const C*>(c)->*fn)(op_detail::Convert<A>(a.value));
            }};
}

template <class C, class R, class S>
requires std::is_same_v<std::remove_cvref_t<S>, std::string>
    Operation MakeOperation(const char* name, R (C::*fn)(S) const, const EnumInfo* = nullptr) {
    return {name, Operation::Param::None, nullptr, true,
            [fn](Component* c, const OperationArgs& a) { (static_cast<const C*>(c)->*fn)(a.text); }};
}

template <class C, class R, class A, class S>
requires std::is_same_v<std::remove_cvref_t<S>, std::string>
    Operation MakeOperation(const char* name, R (C::*fn)(A, S) const, const EnumInfo* names = nullptr) {
    const EnumInfo* info = names;
    if constexpr (ReflectedEnum<A>) info = &EnumInfoFor<A>();
    return {name, op_detail::ParamOf<A>(), info, true, [fn](Component* c, const OperationArgs& a) {
                (static_cast<const C*>(c)->*fn)(op_detail::Convert<A>(a.value), a.text);
            }};
}

// The same with the text first ("SetLevelTutorialStatus(const std::string& Name, bool Value)").
template <class C, class R, class S, class A>
requires(std::is_same_v<std::remove_cvref_t<S>, std::string> &&
         !std::is_same_v<std::remove_cvref_t<A>, std::string>) Operation
    MakeOperation(const char* name, R (C::*fn)(S, A) const, const EnumInfo* names = nullptr) {
    const EnumInfo* info = names;
    if constexpr (ReflectedEnum<A>) info = &EnumInfoFor<A>();
    return {name, op_detail::ParamOf<A>(), info, true, [fn](Component* c, const OperationArgs& a) {
                (static_cast<const C*>(c)->*fn)(a.text, op_detail::Convert<A>(a.value));
            }};
}

// Declares a component's public operations once, each by its member function:
//     SO_OPERATIONS(GenerateCustomer, ResetCustomer, CustomersMissed)
// An int parameter standing for an enumeration takes its names from the class's
//     static const EnumInfo* OperationNames(std::string_view operation);
// (none by default). A test checks that every public operation of a manager is listed.
#define SO_OPERATION_ENTRY(m) MakeOperation(#m, &Self::m, Self::OperationNames(#m)),
#define SO_OPERATIONS(...)                                                                                   \
    const std::vector<Operation>* Operations() const override {                                              \
        static const std::vector<Operation> ops{SO_FOR_EACH(SO_OPERATION_ENTRY, __VA_ARGS__)};               \
        return &ops;                                                                                         \
    }
