#pragma once
// The entity manager: creates and destroys entities, moves them between
// archetypes as components are added and removed, and reads and writes their
// components. Structural changes (anything that moves an entity between chunks)
// first wait for running jobs and are refused inside a job or while a query is
// being iterated on the main thread: record them in a command buffer instead.
// Asking for a component an entity lacks, or for a dead entity, throws
// std::invalid_argument.
#include "engine/ecs/Archetype.h"
#include "engine/ecs/BuiltinComponents.h"
#include "engine/ecs/ComponentType.h"
#include "engine/ecs/DynamicBuffer.h"
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/JobScheduler.h"
#include "engine/ecs/SharedComponentStore.h"

#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace ECS {

// A handle to an archetype of one entity manager (valid for the manager's life).
class EntityArchetype {
public:
    EntityArchetype() = default;
    explicit EntityArchetype(Archetype* a) : _a(a) {}
    bool Valid() const { return _a != nullptr; }
    int ChunkCapacity() const { return _a->ChunkCapacity; }
    std::span<const TypeIndex> Types() const { return _a->Types; }
    Archetype* Raw() const { return _a; }
    friend bool operator==(EntityArchetype x, EntityArchetype y) { return x._a == y._a; }

private:
    Archetype* _a = nullptr;
};

template <Component T> class ComponentLookup;
template <Component T> class BufferLookup;

class EntityManager {
public:
    EntityManager();
    ~EntityManager();
    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;

    // ---- archetypes
    EntityArchetype CreateArchetype(std::span<const ComponentType> types);
    EntityArchetype CreateArchetype(std::initializer_list<ComponentType> types) {
        return CreateArchetype(std::span<const ComponentType>(types.begin(), types.size()));
    }
    template <Component... Ts> EntityArchetype CreateArchetype() {
        return CreateArchetype({ComponentType::Of<Ts>()...});
    }
    // The layout of from with type added, made now along with the way there, so the first entity
    // of from that gains type (say, during play) makes nothing. from itself when it has type.
    EntityArchetype PrepareArchetypeWith(EntityArchetype from, ComponentType type);

    // ---- entities
    Entity CreateEntity();
    Entity CreateEntity(EntityArchetype archetype);
    Entity CreateEntity(std::initializer_list<ComponentType> types) {
        return CreateEntity(CreateArchetype(types));
    }
    // Creates out.size() entities of the archetype at once.
    void CreateEntities(EntityArchetype archetype, std::span<Entity> out);
    void CreateEntities(EntityArchetype archetype, int count, std::span<Entity> out);
    // Destroying an entity that does not exist does nothing; one with cleanup
    // components keeps only those (plus CleanupEntity) until they are removed.
    void DestroyEntity(Entity entity);
    void DestroyEntity(std::span<const Entity> entities);
    void DestroyEntity(const EntityQuery& query);
    bool Exists(Entity entity) const {
        return entity.Index > 0 && static_cast<std::size_t>(entity.Index) < _records.size() &&
               _records[static_cast<std::size_t>(entity.Index)].Version == entity.Version &&
               _records[static_cast<std::size_t>(entity.Index)].Target != nullptr;
    }
    // Live entities, lingering cleanup entities included.
    int EntityCount() const { return _liveCount; }

    // ---- components
    bool HasComponent(Entity entity, ComponentType type) const { return HasType(entity, type.Index); }
    template <Component T> bool HasComponent(Entity entity) const {
        return HasType(entity, TypeIndexOf<T>());
    }
    // Adds the type with its default value; false when the entity already had it.
    bool AddComponent(Entity entity, ComponentType type) { return AddType(entity, type.Index); }
    template <Component T> bool AddComponent(Entity entity) { return AddType(entity, TypeIndexOf<T>()); }
    template <Component T> void AddComponentData(Entity entity, const T& value) {
        AddType(entity, TypeIndexOf<T>());
        SetComponentData(entity, value);
    }
    // Removes the type; false when the entity did not have it.
    bool RemoveComponent(Entity entity, ComponentType type) { return RemoveType(entity, type.Index); }
    template <Component T> bool RemoveComponent(Entity entity) {
        return RemoveType(entity, TypeIndexOf<T>());
    }

    template <Component T> T GetComponentData(Entity entity) const {
        SyncMainThread();
        const TypeIndex t = TypeIndexOf<T>();
        if constexpr (std::is_empty_v<T>) {
            RequireType(entity, t);
            return T{};
        } else {
            return *static_cast<const T*>(RequireColumn(entity, t));
        }
    }
    template <Component T> void SetComponentData(Entity entity, const T& value) {
        SyncMainThread();
        const TypeIndex t = TypeIndexOf<T>();
        if constexpr (std::is_empty_v<T>)
            RequireType(entity, t);
        else
            std::memcpy(RequireColumn(entity, t), &value, sizeof(T));
    }

    // Sets T on many entities: entities[i] gets valueOf(i). Runs of entities that
    // sit next to each other in a chunk (as after CreateEntities) are written
    // without a lookup per entity.
    template <Component T, class Fn> void SetComponentData(std::span<const Entity> entities, Fn&& valueOf) {
        static_assert(!std::is_empty_v<T> && KindOf<T>() != ComponentKind::Buffer &&
                          KindOf<T>() != ComponentKind::Managed && !IsSharedKind(KindOf<T>()),
                      "batch set of a plain component");
        SyncMainThread();
        const TypeIndex t = TypeIndexOf<T>();
        const std::size_t n = entities.size();
        for (std::size_t i = 0; i < n;) {
            T* run = static_cast<T*>(RequireColumn(entities[i], t));
            const Record& first = _records[static_cast<std::size_t>(entities[i].Index)];
            const Chunk* chunk = first.Target;
            const std::int32_t start = first.IndexInChunk;
            run[0] = valueOf(static_cast<int>(i));
            std::int32_t k = 1;
            for (++i; i < n; ++i, ++k) {
                const Entity e = entities[i];
                if (e.Index <= 0 || static_cast<std::size_t>(e.Index) >= _records.size()) break;
                const Record& r = _records[static_cast<std::size_t>(e.Index)];
                if (r.Target != chunk || r.IndexInChunk != start + k || r.Version != e.Version) break;
                run[k] = valueOf(static_cast<int>(i));
            }
        }
    }

    // ---- buffers
    template <Component T> DynamicBuffer<T> GetBuffer(Entity entity) {
        static_assert(KindOf<T>() == ComponentKind::Buffer, "GetBuffer needs a buffer element type");
        SyncMainThread();
        return DynamicBuffer<T>(static_cast<BufferHeader*>(RequireColumn(entity, TypeIndexOf<T>())));
    }
    // Adds an empty buffer (or returns the existing one).
    template <Component T> DynamicBuffer<T> AddBuffer(Entity entity) {
        AddType(entity, TypeIndexOf<T>());
        return GetBuffer<T>(entity);
    }

    // ---- shared components
    template <Component T> T GetSharedComponent(Entity entity) const {
        static_assert(IsSharedKind(KindOf<T>()), "GetSharedComponent needs a shared component type");
        T value;
        std::memcpy(static_cast<void*>(&value), GetSharedRaw(entity, TypeIndexOf<T>()), sizeof(T));
        return value;
    }
    // Sets the entity's value, adding the component when missing; moves the entity
    // to a chunk that holds the value.
    template <Component T> void SetSharedComponent(Entity entity, const T& value) {
        static_assert(IsSharedKind(KindOf<T>()), "SetSharedComponent needs a shared component type");
        SetSharedRaw(entity, TypeIndexOf<T>(), &value);
    }
    template <Component T> void AddSharedComponent(Entity entity, const T& value) {
        SetSharedComponent(entity, value);
    }
    // Index of the entity's value in the shared store (0 = default value).
    template <Component T> int GetSharedComponentIndex(Entity entity) const {
        return SharedIndexOf(entity, TypeIndexOf<T>());
    }
    // The shared value stored at an index (from GetSharedComponentIndex or a chunk).
    template <Component T> T GetSharedComponentByIndex(int index) const {
        static_assert(IsSharedKind(KindOf<T>()), "GetSharedComponentByIndex needs a shared component type");
        T value;
        std::memcpy(static_cast<void*>(&value), _shared.Get(TypeIndexOf<T>(), index), sizeof(T));
        return value;
    }

    // ---- managed component objects (non-owning)
    template <Component T> void AddComponentObject(Entity entity, T* object) {
        static_assert(KindOf<T>() == ComponentKind::Managed, "AddComponentObject needs a managed type");
        SetObjectRaw(entity, TypeIndexOf<T>(), object);
    }
    template <Component T> T* GetComponentObject(Entity entity) const {
        static_assert(KindOf<T>() == ComponentKind::Managed, "GetComponentObject needs a managed type");
        return static_cast<T*>(*static_cast<void* const*>(RequireColumn(entity, TypeIndexOf<T>())));
    }

    // ---- enabled state (the Disabled tag)
    void SetEnabled(Entity entity, bool enabled);
    bool IsEnabled(Entity entity) const { return !HasType(entity, TypeRegistry::Instance().DisabledType()); }

    // ---- queries and lookups
    // Queries live as long as the manager; equal descriptions share one query.
    EntityQuery CreateEntityQuery(const EntityQueryDesc& desc);
    EntityQuery CreateEntityQuery(std::initializer_list<ComponentType> all);
    // Every entity, disabled ones included.
    EntityQuery UniversalQuery();
    template <Component T> ComponentLookup<T> GetComponentLookup(bool readOnly = false);
    template <Component T> BufferLookup<T> GetBufferLookup(bool readOnly = false);

    // ---- inspection
    EntityArchetype GetArchetype(Entity entity) const;
    void GetComponentTypes(Entity entity, std::vector<ComponentType>& out) const;
    SharedComponentStore& SharedComponents() { return _shared; }
    const std::vector<std::unique_ptr<Archetype>>& Archetypes() const { return _archetypes; }
    // Waits for every scheduled job.
    void CompleteAllJobs();

    // ---- type-erased forms used by command buffers
    bool HasType(Entity entity, TypeIndex type) const {
        if (!Exists(entity)) return false;
        return _records[static_cast<std::size_t>(entity.Index)].Target->Owner->Has(type);
    }
    bool AddType(Entity entity, TypeIndex type);
    bool RemoveType(Entity entity, TypeIndex type);
    void SetComponentRaw(Entity entity, TypeIndex type, const void* data);
    void SetSharedRaw(Entity entity, TypeIndex type, const void* value);
    const void* GetSharedRaw(Entity entity, TypeIndex type) const;
    int SharedIndexOf(Entity entity, TypeIndex type) const;
    void SetObjectRaw(Entity entity, TypeIndex type, void* object);
    // Replaces the entity's buffer with count elements (adds the buffer when missing).
    void SetBufferRaw(Entity entity, TypeIndex type, const void* elements, int count);

    // Address of the entity's T, or null when it is dead or lacks T. No checks for jobs.
    void* ComponentPtrOrNull(Entity entity, TypeIndex type) const {
        if (entity.Index <= 0 || static_cast<std::size_t>(entity.Index) >= _records.size()) return nullptr;
        const Record& r = _records[static_cast<std::size_t>(entity.Index)];
        const Chunk* c = r.Target;
        if (c == nullptr || r.Version != entity.Version ||
            static_cast<std::uint32_t>(type) >= static_cast<std::uint32_t>(c->SlotCount))
            return nullptr;
        const TypeSlot& s = c->Slots[type];
        if (s.Column < 0) return nullptr;
        return const_cast<std::byte*>(c->Data) + s.Offset +
               static_cast<std::size_t>(s.Size) * static_cast<std::size_t>(r.IndexInChunk);
    }

    // Main-thread iteration bookkeeping (used by queries).
    void BeginIteration();
    void EndIteration() { --_iterationDepth; }
    bool IsIterating() const { return _iterationDepth > 0; }

private:
    // 16 bytes
    struct Record {
        Chunk* Target = nullptr;
        std::int32_t IndexInChunk = 0;
        std::int32_t Version = 1;
    };

    // Main-thread reads and writes wait for jobs that may touch the same data.
    void SyncMainThread() const {
        if (JobScheduler::AnyJobsInFlight()) SyncSlow();
    }
    void SyncSlow() const;
    void BeginStructuralChange();
    const Record& RequireRecord(Entity entity) const;
    void RequireType(Entity entity, TypeIndex type) const;
    void* RequireColumn(Entity entity, TypeIndex type) const {
        if (void* p = ComponentPtrOrNull(entity, type)) return p;
        ThrowMissing(entity, type);
    }
    [[noreturn]] void ThrowMissing(Entity entity, TypeIndex type) const;

    Archetype* GetOrCreateArchetype(std::vector<TypeIndex>& types); // types: unsorted, may repeat
    Archetype* ArchetypeWith(Archetype* from, TypeIndex type);
    Archetype* ArchetypeWithout(Archetype* from, TypeIndex type);
    Archetype* CleanupArchetypeFor(Archetype* from);
    Chunk* ChunkWithSpace(Archetype* a, const std::int32_t* sharedValues);
    void ReleaseChunk(Chunk* c);
    void AddSlab();
    Entity AllocateRecord();
    void InitComponents(Archetype* a, Chunk* c, int begin, int count, const Archetype* skipFrom);
    void RemoveFromChunk(Chunk* c, int index);
    // Moves the entity into archetype to; overrideShared sets one shared value on the way.
    void MoveEntity(Entity e, Archetype* to, TypeIndex overrideShared = InvalidTypeIndex,
                    int overrideValue = 0);
    void FreeEntity(Entity e);

    std::vector<Record> _records;
    std::vector<std::int32_t> _freeIndices;
    int _liveCount = 0;
    std::vector<std::unique_ptr<Archetype>> _archetypes;
    std::unordered_multimap<std::uint64_t, Archetype*> _archetypeBySignature;
    std::vector<Chunk*> _chunkPool;
    std::vector<void*> _slabs; // chunk memory, ChunksPerSlab chunks each
    std::vector<std::unique_ptr<QueryData>> _queries;
    SharedComponentStore _shared;
    std::vector<TypeIndex> _scratchTypes;
    std::vector<Entity> _scratchEntities;
    Archetype* _emptyArchetype = nullptr;
    int _iterationDepth = 0;
};

// Per-entity access to one component type, usable from jobs: check first, then
// read or write. Writing to entities another job also writes is a data race.
template <Component T> class ComponentLookup {
public:
    ComponentLookup() = default;
    ComponentLookup(const EntityManager* em, bool readOnly)
        : _em(em), _type(TypeIndexOf<T>()), _readOnly(readOnly) {}
    bool HasComponent(Entity e) const { return _em->HasType(e, _type); }
    bool Exists(Entity e) const { return _em->Exists(e); }
    bool IsReadOnly() const { return _readOnly; }
    // The entity's T; an argument error when it lacks one.
    T& operator[](Entity e) const {
        void* p = _em->ComponentPtrOrNull(e, _type);
        if (p == nullptr) Detail::ThrowMissingParameter(TypeRegistry::Instance().Get(_type));
        return *static_cast<T*>(p);
    }
    bool TryGetComponent(Entity e, T& out) const {
        void* p = _em->ComponentPtrOrNull(e, _type);
        if (p == nullptr) return false;
        out = *static_cast<const T*>(p);
        return true;
    }
    // Writes when the entity has T; returns whether it did.
    bool TrySet(Entity e, const T& value) const {
        void* p = _em->ComponentPtrOrNull(e, _type);
        if (p == nullptr) return false;
        *static_cast<T*>(p) = value;
        return true;
    }

private:
    const EntityManager* _em = nullptr;
    TypeIndex _type = InvalidTypeIndex;
    bool _readOnly = false;
};

// Per-entity access to one buffer type, usable from jobs.
template <Component T> class BufferLookup {
public:
    BufferLookup() = default;
    BufferLookup(const EntityManager* em, bool readOnly)
        : _em(em), _type(TypeIndexOf<T>()), _readOnly(readOnly) {}
    bool HasBuffer(Entity e) const { return _em->HasType(e, _type); }
    DynamicBuffer<T> operator[](Entity e) const {
        void* p = _em->ComponentPtrOrNull(e, _type);
        if (p == nullptr) Detail::ThrowMissingParameter(TypeRegistry::Instance().Get(_type));
        return DynamicBuffer<T>(static_cast<BufferHeader*>(p));
    }
    bool TryGetBuffer(Entity e, DynamicBuffer<T>& out) const {
        void* p = _em->ComponentPtrOrNull(e, _type);
        if (p == nullptr) return false;
        out = DynamicBuffer<T>(static_cast<BufferHeader*>(p));
        return true;
    }

private:
    const EntityManager* _em = nullptr;
    TypeIndex _type = InvalidTypeIndex;
    bool _readOnly = false;
};

template <Component T> ComponentLookup<T> EntityManager::GetComponentLookup(bool readOnly) {
    SyncMainThread();
    return ComponentLookup<T>(this, readOnly);
}
template <Component T> BufferLookup<T> EntityManager::GetBufferLookup(bool readOnly) {
    SyncMainThread();
    return BufferLookup<T>(this, readOnly);
}

} // namespace ECS
