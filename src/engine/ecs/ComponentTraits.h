#pragma once
// How a type declares itself as a component: a name (hashed into its stable
// type hash) and a kind, both as static members written by one macro inside the
// type, so they work in any namespace and cost no storage:
//
//   struct Radius { ECS_COMPONENT("Field.Radius"); float Value; };
//   struct Hit    { ECS_BUFFER("Detection.Hit", 8); ECS::Entity Target; };
//   struct Mesh   { ECS_CLEANUP_SHARED("Render.Mesh"); const void* Id; bool operator==(const Mesh&) const =
//   default; };
//
// A type that cannot be edited gets a specialisation of ComponentTraits instead.
#include "engine/ecs/TypeHash.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace ECS {

// What a component type is; decides storage and lifetime rules.
enum class ComponentKind : std::uint8_t {
    Plain,         // a value per entity, stored in the chunk
    Tag,           // a plain component without data: only changes the archetype
    Buffer,        // a small dynamic array per entity, inline up to a capacity
    Shared,        // one value per chunk, compared by value
    Cleanup,       // survives the entity's destruction until removed
    CleanupShared, // shared and cleanup at once
    Managed,       // a non-owning pointer to an object that lives elsewhere
};

constexpr bool IsCleanupKind(ComponentKind k) {
    return k == ComponentKind::Cleanup || k == ComponentKind::CleanupShared;
}
constexpr bool IsSharedKind(ComponentKind k) {
    return k == ComponentKind::Shared || k == ComponentKind::CleanupShared;
}

// Default number of buffer elements kept inside the chunk before moving to the heap.
inline constexpr int DefaultBufferCapacity = 8;

// Reads the declaration made by the macros; specialise for foreign types.
template <class T> struct ComponentTraits {
    static constexpr std::string_view Name = T::EcsTypeName;
    static constexpr ComponentKind DeclaredKind = T::EcsKind;
    static constexpr int InlineCapacity = [] {
        if constexpr (requires { T::EcsInlineCapacity; })
            return static_cast<int>(T::EcsInlineCapacity);
        else
            return DefaultBufferCapacity;
    }();
};

// True for types that declare a component name.
template <class T>
concept Component = requires {
    { ComponentTraits<std::remove_cv_t<T>>::Name } -> std::convertible_to<std::string_view>;
    ComponentTraits<std::remove_cv_t<T>>::DeclaredKind;
};

// The effective kind: plain types without data are tags.
template <Component T> constexpr ComponentKind KindOf() {
    using U = std::remove_cv_t<T>;
    constexpr ComponentKind k = ComponentTraits<U>::DeclaredKind;
    if constexpr (k == ComponentKind::Plain && std::is_empty_v<U>)
        return ComponentKind::Tag;
    else
        return k;
}

// The stable hash of a component type.
template <Component T> constexpr std::uint64_t StableHashOf() {
    return Fnv1a64(ComponentTraits<std::remove_cv_t<T>>::Name);
}

} // namespace ECS

#define ECS_DECLARE_COMPONENT_KIND_(NAME, KIND)                                                              \
    static constexpr ::std::string_view EcsTypeName = NAME;                                                  \
    static constexpr ::ECS::ComponentKind EcsKind = ::ECS::ComponentKind::KIND

// A plain value (or a tag, when the type has no data members).
#define ECS_COMPONENT(NAME) ECS_DECLARE_COMPONENT_KIND_(NAME, Plain)
// A buffer element type; CAPACITY elements live inside the chunk.
#define ECS_BUFFER(NAME, CAPACITY)                                                                           \
    static constexpr int EcsInlineCapacity = CAPACITY;                                                       \
    ECS_DECLARE_COMPONENT_KIND_(NAME, Buffer)
// A shared value: needs operator==; a member `std::uint64_t GetHashCode() const`
// when its bytes are not a unique representation of the value.
#define ECS_SHARED(NAME) ECS_DECLARE_COMPONENT_KIND_(NAME, Shared)
#define ECS_CLEANUP(NAME) ECS_DECLARE_COMPONENT_KIND_(NAME, Cleanup)
#define ECS_CLEANUP_SHARED(NAME) ECS_DECLARE_COMPONENT_KIND_(NAME, CleanupShared)
// A class attached to entities by pointer (AddComponentObject); the entity never owns it.
#define ECS_MANAGED(NAME) ECS_DECLARE_COMPONENT_KIND_(NAME, Managed)
