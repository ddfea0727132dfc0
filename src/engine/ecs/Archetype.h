#pragma once
// Archetypes and chunks: every entity with the same set of component types lives
// in the chunks of one archetype, each chunk a 64 KiB block holding the entity
// array followed by one array per stored component (structure of arrays).
// Entities of a chunk also share one value per shared component type.
#include "engine/ecs/Entity.h"
#include "engine/ecs/TypeRegistry.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace ECS {

// A loop over a component array restarts its memory streams where a chunk ends: at 16 KiB a loop
// over a million plain entities ran some 10 % slower than over plain arrays, at 64 KiB as fast.
// A game world holds a few dozen archetypes, so the room a nearly empty chunk leaves is small.
inline constexpr std::size_t ChunkBytes = 64 * 1024;
inline constexpr int MaxSharedPerArchetype = 6;

struct Archetype;

// Where a type sits in an archetype: its column (with offset and stride, so a
// per-entity lookup needs no further indirection), its shared slot, or absent. 12 bytes
struct TypeSlot {
    std::uint32_t Offset = 0; // of the column, from Chunk::Data
    std::uint32_t Size = 0;   // bytes per entity
    std::int16_t Column = -1;
    std::int8_t Shared = -1;
    bool Present = false;
};

// One block of entities of one archetype. The header fills the first 64 bytes.
struct Chunk {
    Archetype* Owner = nullptr;
    const TypeSlot* Slots = nullptr; // Owner's slot table, indexed by TypeIndex
    std::int32_t SlotCount = 0;
    std::int32_t Count = 0;
    std::int32_t Capacity = 0;
    std::int32_t ListIndex = -1;    // position in Owner->Chunks
    std::int32_t NonFullIndex = -1; // position in Owner->NonFull, -1 when full
    std::int32_t SharedValues[MaxSharedPerArchetype] = {};
    alignas(64) std::byte Data[ChunkBytes - 64];

    Entity* Entities() { return reinterpret_cast<Entity*>(Data); }
};
static_assert(sizeof(Chunk) == ChunkBytes, "chunk header must fit in 64 bytes");

struct Archetype {
    using Slot = TypeSlot;
    // One stored array per chunk; 12 bytes
    struct Column {
        TypeIndex Type;
        std::uint32_t Offset; // from Chunk::Data
        std::uint32_t Size;   // bytes per entity
    };

    int Index = 0;                     // creation order in its entity manager
    std::vector<TypeIndex> Types;      // sorted by stable hash
    std::vector<std::uint64_t> Hashes; // same order
    std::vector<Column> Columns;
    std::vector<TypeIndex> SharedTypes; // same order as in Types
    std::vector<int> BufferColumns;     // columns holding buffers (heap storage to free)
    std::vector<Slot> Slots;            // by TypeIndex; types registered later are absent
    int ChunkCapacity = 0;
    bool HasDisabled = false;
    bool IsCleanupEntity = false; // destroyed entity lingering on its cleanup components
    bool HasCleanup = false;
    std::vector<Chunk*> Chunks;
    std::vector<Chunk*> NonFull;
    int EntityTotal = 0; // the sum of its chunks' counts, kept wherever they change
    std::vector<std::pair<TypeIndex, Archetype*>> AddEdges, RemoveEdges;

    Slot Find(TypeIndex t) const {
        return static_cast<std::size_t>(t) < Slots.size() ? Slots[static_cast<std::size_t>(t)] : Slot{};
    }
    bool Has(TypeIndex t) const { return Find(t).Present; }
    std::byte* ColumnData(Chunk* c, int column) const {
        return c->Data + Columns[static_cast<std::size_t>(column)].Offset;
    }
    std::byte* ComponentPtr(Chunk* c, int column, int indexInChunk) const {
        const Column& col = Columns[static_cast<std::size_t>(column)];
        return c->Data + col.Offset +
               static_cast<std::size_t>(col.Size) * static_cast<std::size_t>(indexInChunk);
    }
    int EntityCount() const { return EntityTotal; }

    // Lays out columns for this type set; Types must be sorted and unique.
    void Build(std::span<const TypeIndex> sortedTypes, const TypeRegistry& registry);
};

} // namespace ECS
