#pragma once
// A component type as used at run time: its registry index plus how a query or
// an archetype request means to access it.
#include "engine/ecs/TypeRegistry.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace ECS {

enum class AccessMode : std::uint8_t { ReadWrite, ReadOnly };

// 8 bytes
struct ComponentType {
    TypeIndex Index = InvalidTypeIndex;
    AccessMode Access = AccessMode::ReadWrite;

    // T, read-only when T is const-qualified.
    template <Component T> static ComponentType Of() {
        return {TypeIndexOf<T>(), std::is_const_v<T> ? AccessMode::ReadOnly : AccessMode::ReadWrite};
    }
    template <Component T> static ComponentType ReadWrite() {
        return {TypeIndexOf<T>(), AccessMode::ReadWrite};
    }
    template <Component T> static ComponentType ReadOnly() {
        return {TypeIndexOf<T>(), AccessMode::ReadOnly};
    }
    // The registered type with this stable hash; an unknown hash is an argument error.
    static ComponentType FromStableHash(std::uint64_t stableHash, AccessMode access = AccessMode::ReadWrite) {
        const TypeInfo* info = TypeRegistry::Instance().FindByHash(stableHash);
        if (info == nullptr)
            throw std::invalid_argument("no component type is registered with stable hash " +
                                        std::to_string(stableHash));
        return {info->Index, access};
    }

    const TypeInfo& Info() const { return TypeRegistry::Instance().Get(Index); }
    friend bool operator==(ComponentType a, ComponentType b) {
        return a.Index == b.Index && a.Access == b.Access;
    }
};

} // namespace ECS
