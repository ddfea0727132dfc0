/*
 * Works out how the entities of one archetype are laid out inside a chunk. Build gives each type a
 * shared slot, a stored column or a bare presence mark, then searches for the chunk capacity and
 * copies the final offsets into the slot table that lookups read. Columns, SharedTypes and
 * BufferColumns are appended to, so it needs a freshly made archetype.
 */
#include "engine/ecs/Archetype.h"

#include <algorithm>
#include <stdexcept>

namespace ECS {

void Archetype::Build(std::span<const TypeIndex> sortedTypes, const TypeRegistry& registry) {
    Types.assign(sortedTypes.begin(), sortedTypes.end());
    Hashes.clear();
    Slots.assign(static_cast<std::size_t>(registry.Count()), Slot{});
    std::uint32_t perEntity = sizeof(Entity);
    for (TypeIndex t : Types) {
        const TypeInfo& info = registry.Get(t);
        Hashes.push_back(info.StableHash);
        Slot& slot = Slots[static_cast<std::size_t>(t)];
        slot.Present = true;
        if (t == registry.DisabledType()) HasDisabled = true;
        if (t == registry.CleanupEntityType()) IsCleanupEntity = true;
        if (info.IsCleanup()) HasCleanup = true;
        if (info.IsShared()) {
            if (SharedTypes.size() >= MaxSharedPerArchetype)
                throw std::invalid_argument("too many shared components in one archetype");
            slot.Shared = static_cast<std::int8_t>(SharedTypes.size());
            SharedTypes.push_back(t);
        } else if (info.HasColumn()) {
            slot.Column = static_cast<std::int16_t>(Columns.size());
            if (info.IsBuffer()) BufferColumns.push_back(static_cast<int>(Columns.size()));
            Columns.push_back(Column{t, 0, info.ChunkSize});
            perEntity += info.ChunkSize;
        }
    }
    // Largest capacity whose arrays, each starting on a 64-byte boundary, fit.
    const std::size_t available = sizeof(Chunk::Data);
    int capacity = static_cast<int>(available / perEntity);
    // The division ignores padding, so it is an upper bound and the loop steps down until the
    // padded arrays fit. With columns of 12 and 4 bytes it starts at 16320 / 24 = 680, whose
    // arrays would end at 16352, and stops at 677, ending at 16276.
    for (; capacity > 0; --capacity) {
        std::size_t offset = sizeof(Entity) * static_cast<std::size_t>(capacity);
        for (Column& col : Columns) {
            offset = (offset + 63u) & ~std::size_t{63};
            col.Offset = static_cast<std::uint32_t>(offset);
            offset += static_cast<std::size_t>(col.Size) * static_cast<std::size_t>(capacity);
        }
        if (offset <= available) break;
    }
    if (capacity <= 0) throw std::invalid_argument("archetype too large for one chunk");
    ChunkCapacity = capacity;
    // Slots get their offsets only now because each capacity tried moves them.
    for (const Column& col : Columns) {
        Slot& slot = Slots[static_cast<std::size_t>(col.Type)];
        slot.Offset = col.Offset;
        slot.Size = col.Size;
    }
}

} // namespace ECS
