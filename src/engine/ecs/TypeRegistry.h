#pragma once
// The component type registry: maps stable type hashes to what the runtime needs
// to store a type (size, alignment, kind, default value, value equality). Types
// register on first use, or up front with Register<T>() so that layouts given as
// lists of hashes (designer data) can be resolved before any code touched them.
#include "engine/ecs/ComponentTraits.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace ECS {

// Dense per-process number of a registered type; only valid in this run.
using TypeIndex = std::int32_t;
inline constexpr TypeIndex InvalidTypeIndex = -1;

// Header of a buffer component inside the chunk; elements follow it inline
// until they outgrow the inline capacity and move to the heap. 16 bytes
struct BufferHeader {
    std::byte* Heap = nullptr;
    std::int32_t Length = 0;
    std::int32_t Capacity = 0;
};

// Everything the runtime knows about one component type.
struct TypeInfo {
    TypeIndex Index = InvalidTypeIndex;
    std::uint64_t StableHash = 0;
    std::string Name;
    ComponentKind Kind = ComponentKind::Plain;
    // Bytes per entity in a chunk column (0: no column, for tags and shared values).
    std::uint32_t ChunkSize = 0;
    std::uint32_t ChunkAlign = 1;
    // sizeof/alignof the value (buffers: of one element).
    std::uint32_t ValueSize = 0;
    std::uint32_t ValueAlign = 1;
    std::int32_t InlineCapacity = 0;
    // ValueSize bytes of a default-constructed value (T{}).
    std::vector<std::byte> DefaultValue;
    bool DefaultIsZero = true;
    // Shared values: equality and a hash that agrees with it.
    bool (*Equals)(const void*, const void*) = nullptr;
    std::uint64_t (*Hash)(const void*) = nullptr;

    bool IsTag() const {
        return Kind == ComponentKind::Tag || (Kind == ComponentKind::Cleanup && ValueSize == 0);
    }
    bool IsShared() const { return IsSharedKind(Kind); }
    bool IsCleanup() const { return IsCleanupKind(Kind); }
    bool IsBuffer() const { return Kind == ComponentKind::Buffer; }
    bool IsManaged() const { return Kind == ComponentKind::Managed; }
    bool HasColumn() const { return ChunkSize > 0; }
};

class TypeRegistry {
public:
    static constexpr int MaxTypes = 4096;

    // The process-wide registry (the engine's component type registry).
    static TypeRegistry& Instance();

    // Registers T (idempotent) and returns its index.
    template <Component T> TypeIndex Register();
    // Registers a type described at run time; fails on a hash that another name already uses.
    TypeIndex RegisterInfo(TypeInfo info);

    // The type with this stable hash, or null when no such type was registered.
    const TypeInfo* FindByHash(std::uint64_t stableHash) const;
    const TypeInfo& Get(TypeIndex index) const { return *_byIndex[static_cast<std::size_t>(index)]; }
    int Count() const { return _count.load(std::memory_order_acquire); }

    // Internal tags of the runtime.
    TypeIndex DisabledType() const { return _disabled; }
    TypeIndex CleanupEntityType() const { return _cleanupEntity; }

private:
    TypeRegistry();
    mutable std::mutex _mutex;
    std::deque<TypeInfo> _infos;
    std::unique_ptr<const TypeInfo*[]> _byIndex;
    std::atomic<int> _count{0};
    std::unordered_map<std::uint64_t, TypeIndex> _byHash;
    TypeIndex _disabled = InvalidTypeIndex;
    TypeIndex _cleanupEntity = InvalidTypeIndex;
};

// The index of T, registering it on first call.
template <Component T> TypeIndex TypeIndexOf() {
    static const TypeIndex index = TypeRegistry::Instance().Register<std::remove_cv_t<T>>();
    return index;
}

// ---------------------------------------------------------------- implementation

namespace Detail {
template <class T> std::uint64_t HashValue(const void* p) {
    if constexpr (requires(const T& t) {
                      { t.GetHashCode() } -> std::convertible_to<std::uint64_t>;
                  }) {
        return static_cast<std::uint64_t>(static_cast<const T*>(p)->GetHashCode());
    } else {
        static_assert(std::has_unique_object_representations_v<T>,
                      "shared component needs GetHashCode() when its bytes are not a unique representation");
        return Fnv1a64Bytes(p, sizeof(T));
    }
}
template <class T> bool EqualValues(const void* a, const void* b) {
    if constexpr (requires(const T& x, const T& y) {
                      { x == y } -> std::convertible_to<bool>;
                  }) {
        return *static_cast<const T*>(a) == *static_cast<const T*>(b);
    } else {
        static_assert(std::has_unique_object_representations_v<T>, "shared component needs operator==");
        return std::memcmp(a, b, sizeof(T)) == 0;
    }
}
} // namespace Detail

template <Component T> TypeIndex TypeRegistry::Register() {
    constexpr ComponentKind kind = KindOf<T>();
    TypeInfo info;
    info.StableHash = StableHashOf<T>();
    info.Name = std::string(ComponentTraits<T>::Name);
    info.Kind = kind;
    if constexpr (kind == ComponentKind::Managed) {
        info.ChunkSize = sizeof(void*);
        info.ChunkAlign = alignof(void*);
    } else {
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                      "components are moved by copying bytes; keep them plain");
        static_assert(alignof(T) <= 16, "component alignment above 16 is not supported");
        const bool empty = std::is_empty_v<T>;
        info.ValueSize = empty ? 0u : static_cast<std::uint32_t>(sizeof(T));
        info.ValueAlign = static_cast<std::uint32_t>(alignof(T));
        if (!empty) {
            info.DefaultValue.resize(sizeof(T));
            const T def{};
            std::memcpy(info.DefaultValue.data(), &def, sizeof(T));
            info.DefaultIsZero = true;
            for (std::byte b : info.DefaultValue)
                if (b != std::byte{0}) {
                    info.DefaultIsZero = false;
                    break;
                }
        }
        if constexpr (kind == ComponentKind::Buffer) {
            info.InlineCapacity = ComponentTraits<T>::InlineCapacity;
            const std::uint32_t inlineBytes =
                static_cast<std::uint32_t>(info.InlineCapacity) * info.ValueSize;
            info.ChunkSize = (static_cast<std::uint32_t>(sizeof(BufferHeader)) + inlineBytes + 15u) & ~15u;
            info.ChunkAlign = 16;
        } else if constexpr (IsSharedKind(kind)) {
            info.Equals = &Detail::EqualValues<T>;
            info.Hash = &Detail::HashValue<T>;
        } else {
            info.ChunkSize = info.ValueSize;
            info.ChunkAlign = info.ValueAlign;
        }
    }
    return RegisterInfo(std::move(info));
}

} // namespace ECS
