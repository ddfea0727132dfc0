#pragma once
// Values of shared components: one table per type, deduplicated by value (hash
// first, then equality). Chunks refer to values by index and hold a reference;
// a value nobody refers to any more frees its slot. Index 0 is always the
// type's default value.
#include "engine/ecs/TypeRegistry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ECS {

class SharedComponentStore {
public:
    // The index of an equal value, adding the value when there is none.
    int FindOrAdd(TypeIndex type, const void* value);
    // The index of an equal value, or -1.
    int Find(TypeIndex type, const void* value) const;
    void AddRef(TypeIndex type, int index);
    void Release(TypeIndex type, int index);
    const void* Get(TypeIndex type, int index) const;
    // Number of live values of a type (the default included).
    int LiveCount(TypeIndex type) const;

private:
    struct Table {
        std::uint32_t Size = 0;
        std::vector<std::byte> Values;
        std::vector<std::uint64_t> Hashes;
        std::vector<int> RefCounts;
        std::vector<bool> Live;
        std::vector<int> FreeSlots;
    };
    Table& TableFor(TypeIndex type);
    std::vector<Table> _tables; // by TypeIndex
};

} // namespace ECS
