#pragma once
// The registry of system classes. Registration is explicit (a static library
// drops objects nobody references, so nothing registers itself at start-up):
// the game calls Register<T>() for each of its systems from one function.
// Each entry knows the class's fully qualified name, how to create it (abstract
// classes cannot be created), its base chain, its declared placement, whether
// it is a group, and whether it is a managed class or an unmanaged struct.
#include "engine/ecs/ComponentSystemGroup.h"
#include "engine/ecs/SystemBase.h"
#include "engine/ecs/SystemPlacement.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace ECS {

// How the world hosts a system type.
enum class SystemKind : std::uint8_t {
    Managed,   // a class derived from SystemBase
    Unmanaged, // a struct derived from ISystem
    Invalid,   // neither: describes something the world cannot host
};

struct SystemTypeInfo {
    SystemTypeId Id = nullptr;
    std::string Name;                                     // fully qualified, '.'-separated
    const SystemTypeInfo* Base = nullptr;                 // registered base class; null at the root
    std::function<std::unique_ptr<SystemBase>()> Factory; // empty for abstract classes
    std::optional<SystemPlacement> DeclaredPlacement;     // declared by this very class
    bool IsGroup = false;
    bool AutoCreate = true; // false: the bootstrap leaves it out
    SystemKind Kind = SystemKind::Managed;

    bool IsAbstract() const { return !Factory; }
    // The placement of this class or of its nearest base that declares one.
    const SystemPlacement* EffectivePlacement() const {
        for (const SystemTypeInfo* t = this; t != nullptr; t = t->Base)
            if (t->DeclaredPlacement) return &*t->DeclaredPlacement;
        return nullptr;
    }
    bool DerivesFrom(SystemTypeId id) const {
        for (const SystemTypeInfo* t = this; t != nullptr; t = t->Base)
            if (t->Id == id) return true;
        return false;
    }
};

class SystemTypeRegistry {
public:
    // The process-wide registry.
    static SystemTypeRegistry& Instance();

    // Registers T and its registered-able bases (idempotent).
    template <class T> const SystemTypeInfo& Register();
    // Registers a hand-made entry (e.g. one of kind Invalid); replaces none.
    const SystemTypeInfo& Add(SystemTypeInfo info);

    const SystemTypeInfo* Find(SystemTypeId id) const;
    template <class T> const SystemTypeInfo* Find() const { return Find(SystemTypeIdOf<T>()); }
    const SystemTypeInfo* FindByName(std::string_view name) const;
    // Every entry, in registration order.
    const std::vector<const SystemTypeInfo*>& All() const { return _order; }
    // Name of a registered type, or a placeholder naming the id.
    std::string NameOf(SystemTypeId id) const;
    // Forgets every entry, so a test's world holds only the systems that test registers. Only
    // while no world exists: worlds keep pointers to the entries they were built from.
    void ClearForTests();

private:
    std::deque<SystemTypeInfo> _infos;
    std::vector<const SystemTypeInfo*> _order;
    std::unordered_map<SystemTypeId, const SystemTypeInfo*> _byId;
};

template <class T> const SystemTypeInfo& SystemTypeRegistry::Register() {
    static_assert(std::is_same_v<typename T::EcsSelf, T>, "declare ECS_SYSTEM(...) in every system class");
    if (const SystemTypeInfo* existing = Find<T>()) return *existing;
    using B = typename T::EcsBase;
    SystemTypeInfo info;
    info.Id = SystemTypeIdOf<T>();
    info.Name = std::string(T::EcsSystemName);
    info.AutoCreate = T::EcsAutoCreate;
    info.IsGroup = std::is_base_of_v<ComponentSystemGroup, T>;
    if constexpr (std::is_base_of_v<SystemBase, T>) {
        static_assert(std::is_base_of_v<B, T>, "EcsBase must be a base of the system class");
        info.Kind = SystemKind::Managed;
        if constexpr (!std::is_same_v<B, SystemBase>) info.Base = &Register<B>();
        if (&T::EcsPlacement != &B::EcsPlacement) info.DeclaredPlacement = T::EcsPlacement();
        if constexpr (!T::EcsAbstract && !std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.Factory = [] { return std::unique_ptr<SystemBase>(new T()); };
    } else if constexpr (std::is_base_of_v<ISystem, T>) {
        info.Kind = SystemKind::Unmanaged;
        if (&T::EcsPlacement != &ISystem::EcsPlacement) info.DeclaredPlacement = T::EcsPlacement();
        if constexpr (!T::EcsAbstract && std::is_default_constructible_v<T>)
            info.Factory = [] { return std::unique_ptr<SystemBase>(new UnmanagedSystemHost<T>()); };
    } else {
        static_assert(std::is_base_of_v<SystemBase, T> || std::is_base_of_v<ISystem, T>,
                      "a system derives from SystemBase or ISystem");
    }
    return Add(std::move(info));
}

} // namespace ECS
