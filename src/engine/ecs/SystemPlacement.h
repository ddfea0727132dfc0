#pragma once
// Where a system class asks to run: a target group, optionally first or last in
// it, and optionally before/after named siblings. Declared once per class with
// ECS_PLACEMENT; a class without one inherits its nearest base's.
//
//   ECS_PLACEMENT(ECS::InGroup<DetectorSystemGroup>().After<SyncPositionToEntitySystem>());
#include <string_view>
#include <vector>

namespace ECS {

// Identity of a system class for the runtime (address of a per-type object).
using SystemTypeId = const void*;
template <class T> SystemTypeId SystemTypeIdOf() {
    static char tag;
    return &tag;
}

struct SystemPlacement {
    SystemTypeId Group = nullptr; // null: the world's root simulation group
    bool OrderFirst = false;
    bool OrderLast = false;
    std::vector<SystemTypeId> Before;
    std::vector<SystemTypeId> After;
};

// Builds a placement fluently; converts to SystemPlacement.
class PlacementBuilder {
public:
    explicit PlacementBuilder(SystemTypeId group) { _p.Group = group; }
    PlacementBuilder& First() {
        _p.OrderFirst = true;
        return *this;
    }
    PlacementBuilder& Last() {
        _p.OrderLast = true;
        return *this;
    }
    template <class T> PlacementBuilder& Before() {
        _p.Before.push_back(SystemTypeIdOf<T>());
        return *this;
    }
    template <class T> PlacementBuilder& After() {
        _p.After.push_back(SystemTypeIdOf<T>());
        return *this;
    }
    operator SystemPlacement() const { return _p; }

private:
    SystemPlacement _p;
};

template <class Group> PlacementBuilder InGroup() {
    return PlacementBuilder(SystemTypeIdOf<Group>());
}
// Constraints only, in the root simulation group.
inline PlacementBuilder InRootGroup() {
    return PlacementBuilder(nullptr);
}

} // namespace ECS

// Declares a system class to the runtime; write it first in the class body of
// every system class (and group). Leaves the access specifier at public.
#define ECS_SYSTEM_DECL_(TYPE, BASE, NAME, AUTO, ABSTRACT)                                                   \
public:                                                                                                      \
    using EcsSelf = TYPE;                                                                                    \
    using EcsBase = BASE;                                                                                    \
    static constexpr ::std::string_view EcsSystemName = NAME;                                                \
    static constexpr bool EcsAutoCreate = AUTO;                                                              \
    static constexpr bool EcsAbstract = ABSTRACT

#define ECS_SYSTEM(TYPE, BASE, NAME) ECS_SYSTEM_DECL_(TYPE, BASE, NAME, true, false)
// A class that is only a base of other systems: never created, even without pure virtuals.
#define ECS_ABSTRACT_SYSTEM(TYPE, BASE, NAME) ECS_SYSTEM_DECL_(TYPE, BASE, NAME, true, true)
// A system the bootstrap does not create by itself (created on request only).
#define ECS_SYSTEM_NO_AUTO_CREATE(TYPE, BASE, NAME) ECS_SYSTEM_DECL_(TYPE, BASE, NAME, false, false)
// The class's own placement.
#define ECS_PLACEMENT(...)                                                                                   \
    static ::ECS::SystemPlacement EcsPlacement() {                                                           \
        return __VA_ARGS__;                                                                                  \
    }
