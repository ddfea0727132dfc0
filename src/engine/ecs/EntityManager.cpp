/*
 * Keeps entities in fixed-size chunks grouped by archetype, with one record per entity index that
 * holds its chunk, its row and the version a handle must match. A change to an entity's component
 * set first passes the structural-change guard, then finds or builds the target archetype, takes a
 * chunk with a free row and matching shared values, copies the row over and closes the hole it
 * left. Chunks come from a pool filled by large slabs, and an emptied chunk goes back to that
 * pool. Records, chunk lists and shared-value references have to change together, so the low-level
 * moves all go through a few private helpers. Type lists are assembled in one reused scratch
 * vector.
 */
#include "engine/ecs/EntityManager.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ECS {

namespace {
constexpr std::size_t ChunksPerSlab = 32;          // 2 MiB of chunks
constexpr std::size_t SlabAlign = 2 * 1024 * 1024; // lets the kernel back a slab with one huge page

// Yields text such as "entity (7:2)" for index 7, version 2.
std::string Describe(Entity e) {
    return "entity (" + std::to_string(e.Index) + ":" + std::to_string(e.Version) + ")";
}
// Folds the indices in one at a time, so the result depends on their order. The caller sorts the
// list first, and equal signatures are only a hint that the lists may match.
std::uint64_t Signature(std::span<const TypeIndex> types) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (TypeIndex t : types) {
        h ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(t));
        h *= 0x100000001b3ULL;
    }
    return h;
}
// Fills count consecutive elements starting at p, spaced info.ChunkSize apart. The memory is
// treated as raw: whatever it held is overwritten without being released, so a live buffer must be
// freed beforehand.
void InitOne(const TypeInfo& info, std::byte* p, std::size_t count) {
    if (info.IsBuffer()) {
        for (std::size_t k = 0; k < count; ++k) {
            auto* h = reinterpret_cast<BufferHeader*>(p + k * info.ChunkSize);
            *h = BufferHeader{nullptr, 0, info.InlineCapacity};
        }
    } else if (info.IsManaged() || info.DefaultIsZero) {
        // Zero bytes double as the null pointer for a managed component, so one memset covers the
        // whole run.
        std::memset(p, 0, count * info.ChunkSize);
    } else {
        for (std::size_t k = 0; k < count; ++k)
            std::memcpy(p + k * info.ChunkSize, info.DefaultValue.data(), info.ChunkSize);
    }
}
} // namespace

namespace Detail {
const void* SharedValueOf(EntityManager& em, TypeIndex type, int valueIndex) {
    return em.SharedComponents().Get(type, valueIndex);
}
int FindSharedValue(EntityManager& em, TypeIndex type, const void* value) {
    return em.SharedComponents().Find(type, value);
}
// Raises the iteration depth, and structural changes throw while it is above zero. Each call
// therefore needs its EndMainThreadIteration, also when the loop is left by an exception.
void BeginMainThreadIteration(EntityManager& em) {
    em.BeginIteration();
}
void EndMainThreadIteration(EntityManager& em) {
    em.EndIteration();
}
void ThrowMissingParameter(const TypeInfo& info) {
    throw std::invalid_argument("entity has no component " + info.Name);
}
} // namespace Detail

// Taking slot 0 here means the first entity created gets index 1. The archetype without components
// is built at once because CreateEntity() without arguments uses it.
EntityManager::EntityManager() {
    _records.resize(1);
    _records[0].Version = 0; // slot 0 stands for the null entity
    std::vector<TypeIndex> none;
    _emptyArchetype = GetOrCreateArchetype(none);
}

// Jobs are waited for first because they may still be reading chunk memory. Buffer heap blocks lie
// outside the chunks and are freed one by one while the headers pointing to them are still
// readable.
EntityManager::~EntityManager() {
    try {
        JobScheduler::Instance().CompleteAll();
    } catch (...) {
        // Job errors belong to whoever waited last; the world is going away.
    }
    for (auto& a : _archetypes) {
        for (Chunk* c : a->Chunks) {
            for (int col : a->BufferColumns)
                for (int i = 0; i < c->Count; ++i)
                    Detail::FreeBuffer(reinterpret_cast<BufferHeader*>(a->ComponentPtr(c, col, i)));
        }
    }
    // Every chunk, in use or pooled, lies inside a slab, so this frees them all. The alignment
    // passed here has to be the one used in AddSlab.
    for (void* slab : _slabs)
        ::operator delete (slab, std::align_val_t{SlabAlign});
}

// ---------------------------------------------------------------- guards

void EntityManager::SyncSlow() const {
    // Inside a job this does nothing, since waiting there for all jobs would include waiting for
    // the calling job itself.
    if (!JobScheduler::InJob()) JobScheduler::Instance().CompleteAll();
}

// Called first by the operations that move, create or destroy entities. Both checks throw before
// anything is touched, and then all jobs are completed because the change may move rows or recycle
// chunks they are working on.
void EntityManager::BeginStructuralChange() {
    if (JobScheduler::InJob())
        throw std::logic_error("structural change inside a job; record it in a command buffer");
    if (_iterationDepth > 0)
        throw std::logic_error(
            "structural change while a query is being iterated; record it in a command buffer");
    JobScheduler::Instance().CompleteAll();
}

// The wait for jobs comes before the depth is raised, so an exception from the wait leaves the
// depth as it was.
void EntityManager::BeginIteration() {
    if (JobScheduler::InJob())
        throw std::logic_error("queries are iterated inside jobs with Schedule/ScheduleParallel");
    SyncMainThread();
    ++_iterationDepth;
}

void EntityManager::CompleteAllJobs() {
    JobScheduler::Instance().CompleteAll();
}

// The reference points into _records and dies when that vector grows, which creating entities can
// cause. Moving or freeing an entity does not grow it, so callers may hold the reference across
// those.
const EntityManager::Record& EntityManager::RequireRecord(Entity entity) const {
    if (!Exists(entity)) throw std::invalid_argument(Describe(entity) + " does not exist");
    return _records[static_cast<std::size_t>(entity.Index)];
}

void EntityManager::RequireType(Entity entity, TypeIndex type) const {
    const Record& r = RequireRecord(entity);
    if (!r.Target->Owner->Has(type))
        throw std::invalid_argument(Describe(entity) + " has no component " +
                                    TypeRegistry::Instance().Get(type).Name);
}

void EntityManager::ThrowMissing(Entity entity, TypeIndex type) const {
    // Throws here if the entity itself is gone, so that the message names the real cause. The
    // throw below is unconditional: the caller has already found the type to be absent.
    RequireRecord(entity);
    throw std::invalid_argument(Describe(entity) + " has no component " +
                                TypeRegistry::Instance().Get(type).Name);
}

// ---------------------------------------------------------------- archetypes

Archetype* EntityManager::GetOrCreateArchetype(std::vector<TypeIndex>& types) {
    // The caller's vector is sorted and stripped of duplicates in place. Ordering by stable hash
    // gives each set of types one form, so {A, B}, {B, A} and {A, B, A} all lead to the same
    // archetype.
    const TypeRegistry& registry = TypeRegistry::Instance();
    std::sort(types.begin(), types.end(), [&](TypeIndex a, TypeIndex b) {
        return registry.Get(a).StableHash < registry.Get(b).StableHash;
    });
    types.erase(std::unique(types.begin(), types.end()), types.end());
    const std::uint64_t sig = Signature(types);
    // Different type sets can share a signature, so each candidate's full list is compared before
    // it is accepted.
    auto [lo, hi] = _archetypeBySignature.equal_range(sig);
    for (auto it = lo; it != hi; ++it)
        if (it->second->Types == types) return it->second;
    auto a = std::make_unique<Archetype>();
    // Index is the position in _archetypes, so it has to be read before the push_back below.
    a->Index = static_cast<int>(_archetypes.size());
    a->Build(types, registry);
    // The edge caches fill as structural changes first meet this archetype, which
    // may be mid-match: removals are bounded by its types, additions get a start.
    a->RemoveEdges.reserve(a->Types.size());
    a->AddEdges.reserve(8);
    // And its first chunk is listed without growing either list.
    a->Chunks.reserve(1);
    a->NonFull.reserve(1);
    // The vector owns the archetype through a unique_ptr, so this raw pointer stays valid when the
    // vector grows. Chunks, edges and the signature map all rely on that.
    Archetype* raw = a.get();
    _archetypes.push_back(std::move(a));
    _archetypeBySignature.emplace(sig, raw);
    return raw;
}

EntityArchetype EntityManager::CreateArchetype(std::span<const ComponentType> types) {
    _scratchTypes.clear();
    for (const ComponentType& t : types)
        _scratchTypes.push_back(t.Index);
    return EntityArchetype(GetOrCreateArchetype(_scratchTypes));
}

// Builds the archetype and stores the edge to it ahead of time, so that a later AddType on such an
// entity finds it with a short scan.
EntityArchetype EntityManager::PrepareArchetypeWith(EntityArchetype from, ComponentType type) {
    if (!from.Valid()) throw std::invalid_argument("PrepareArchetypeWith: no archetype");
    if (from.Raw()->Has(type.Index)) return from;
    return EntityArchetype(ArchetypeWith(from.Raw(), type.Index));
}

// Looks among the cached edges first and builds the type list only on a miss. The edge is stored
// on from, so the next entity making the same step skips the sort and the signature lookup.
Archetype* EntityManager::ArchetypeWith(Archetype* from, TypeIndex type) {
    for (auto& [t, a] : from->AddEdges)
        if (t == type) return a;
    _scratchTypes.assign(from->Types.begin(), from->Types.end());
    _scratchTypes.push_back(type);
    Archetype* to = GetOrCreateArchetype(_scratchTypes);
    from->AddEdges.emplace_back(type, to);
    return to;
}

Archetype* EntityManager::ArchetypeWithout(Archetype* from, TypeIndex type) {
    for (auto& [t, a] : from->RemoveEdges)
        if (t == type) return a;
    _scratchTypes.clear();
    for (TypeIndex t : from->Types)
        if (t != type) _scratchTypes.push_back(t);
    Archetype* to = GetOrCreateArchetype(_scratchTypes);
    from->RemoveEdges.emplace_back(type, to);
    return to;
}

// Gives the archetype a destroyed entity waits in: its cleanup components plus the marker type.
// For example {A, B, C} with only C a cleanup type becomes {C, marker}. The result is not cached
// as an edge, so each call does the full lookup.
Archetype* EntityManager::CleanupArchetypeFor(Archetype* from) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    _scratchTypes.clear();
    for (TypeIndex t : from->Types)
        if (registry.Get(t).IsCleanup()) _scratchTypes.push_back(t);
    _scratchTypes.push_back(registry.CleanupEntityType());
    return GetOrCreateArchetype(_scratchTypes);
}

EntityArchetype EntityManager::GetArchetype(Entity entity) const {
    return EntityArchetype(RequireRecord(entity).Target->Owner);
}

void EntityManager::GetComponentTypes(Entity entity, std::vector<ComponentType>& out) const {
    out.clear();
    for (TypeIndex t : RequireRecord(entity).Target->Owner->Types)
        out.push_back(ComponentType{t, AccessMode::ReadWrite});
}

// ---------------------------------------------------------------- chunks

Chunk* EntityManager::ChunkWithSpace(Archetype* a, const std::int32_t* sharedValues) {
    // The returned chunk has at least one free row and is still listed in NonFull. A caller that
    // fills it must take it off the list. sharedValues is ordered like a->SharedTypes, which is
    // what allows a plain byte comparison.
    const std::size_t sharedBytes = a->SharedTypes.size() * sizeof(std::int32_t);
    for (Chunk* c : a->NonFull)
        if (sharedBytes == 0 || std::memcmp(c->SharedValues, sharedValues, sharedBytes) == 0) return c;
    Chunk* c;
    if (_chunkPool.empty()) AddSlab();
    c = _chunkPool.back();
    _chunkPool.pop_back();
    c->Owner = a;
    c->Slots = a->Slots.data();
    c->SlotCount = static_cast<std::int32_t>(a->Slots.size());
    c->Count = 0;
    c->Capacity = a->ChunkCapacity;
    std::fill(std::begin(c->SharedValues), std::end(c->SharedValues), 0);
    // The chunk holds one reference per shared value, however many entities it contains.
    // ReleaseChunk gives these references back.
    for (std::size_t k = 0; k < a->SharedTypes.size(); ++k) {
        c->SharedValues[k] = sharedValues[k];
        _shared.AddRef(a->SharedTypes[k], sharedValues[k]);
    }
    c->ListIndex = static_cast<std::int32_t>(a->Chunks.size());
    a->Chunks.push_back(c);
    // Every chunk may have room again once entities leave it: the list never grows then.
    if (a->NonFull.capacity() < a->Chunks.capacity()) a->NonFull.reserve(a->Chunks.capacity());
    c->NonFullIndex = static_cast<std::int32_t>(a->NonFull.size());
    a->NonFull.push_back(c);
    return c;
}

namespace {
// Removes in constant time by putting the last entry into the gap. An index of -1 means not
// listed, which makes a second call harmless. It is written last because c may itself be the last
// entry, and the line above would then overwrite it with the old index.
void DropFromNonFull(Chunk* c) {
    Archetype* a = c->Owner;
    if (c->NonFullIndex < 0) return;
    Chunk* last = a->NonFull.back();
    a->NonFull[static_cast<std::size_t>(c->NonFullIndex)] = last;
    last->NonFullIndex = c->NonFullIndex;
    a->NonFull.pop_back();
    c->NonFullIndex = -1;
}
// The chunk must not be listed already, or it would appear twice with only the later position
// remembered.
void AddToNonFull(Chunk* c) {
    c->NonFullIndex = static_cast<std::int32_t>(c->Owner->NonFull.size());
    c->Owner->NonFull.push_back(c);
}
} // namespace

void EntityManager::AddSlab() {
    // Chunks come from large contiguous blocks so that iterating an archetype
    // walks memory mostly forwards, which the hardware prefetchers follow.
    void* slab = ::operator new (ChunksPerSlab * sizeof(Chunk), std::align_val_t{SlabAlign});
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // This is only a hint, so its result is ignored: if the kernel declines, the slab works with
    // ordinary pages.
    madvise(slab, ChunksPerSlab * sizeof(Chunk), MADV_HUGEPAGE);
#endif
    _slabs.push_back(slab);
    auto* chunks = static_cast<Chunk*>(slab);
    // Chunks are pushed from the highest address down. The pool is popped from the back, so chunk
    // 0 is handed out first, then chunk 1, and addresses rise as an archetype grows.
    for (std::size_t i = ChunksPerSlab; i-- > 0;)
        _chunkPool.push_back(new (&chunks[i]) Chunk);
}

// Expects a chunk without entities whose buffers are already freed or moved. The last chunk takes
// over its place in a->Chunks, so chunk order is not stable and a loop that releases chunks must
// allow for that.
void EntityManager::ReleaseChunk(Chunk* c) {
    Archetype* a = c->Owner;
    DropFromNonFull(c);
    Chunk* last = a->Chunks.back();
    a->Chunks[static_cast<std::size_t>(c->ListIndex)] = last;
    last->ListIndex = c->ListIndex;
    a->Chunks.pop_back();
    for (std::size_t k = 0; k < a->SharedTypes.size(); ++k)
        _shared.Release(a->SharedTypes[k], c->SharedValues[k]);
    c->Owner = nullptr;
    _chunkPool.push_back(c);
}

// Writes defaults to rows begin to begin + count - 1 in each column. Count is not consulted, so
// this can run before the rows are counted as occupied.
void EntityManager::InitComponents(Archetype* a, Chunk* c, int begin, int count, const Archetype*) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (std::size_t col = 0; col < a->Columns.size(); ++col)
        InitOne(registry.Get(a->Columns[col].Type), a->ComponentPtr(c, static_cast<int>(col), begin),
                static_cast<std::size_t>(count));
}

// Keeps rows dense by moving the last row into the hole. With 5 entities and index 1, row 4 is
// copied to row 1, the moved entity's record now says 1, and Count becomes 4. The removed entity's
// own record and buffers are left to the caller.
void EntityManager::RemoveFromChunk(Chunk* c, int index) {
    Archetype* a = c->Owner;
    const int last = c->Count - 1;
    if (index != last) {
        const Entity moved = c->Entities()[last];
        c->Entities()[index] = moved;
        // A byte copy also hands over a buffer's heap pointer. The old row falls outside Count
        // just below, so the block keeps a single owner.
        for (std::size_t col = 0; col < a->Columns.size(); ++col)
            std::memcpy(a->ComponentPtr(c, static_cast<int>(col), index),
                        a->ComponentPtr(c, static_cast<int>(col), last), a->Columns[col].Size);
        _records[static_cast<std::size_t>(moved.Index)].IndexInChunk = index;
    }
    // Has to be read before the decrement. Only a chunk that was full is missing from NonFull;
    // adding any other would list it twice. A chunk of capacity 1 goes straight to release, where
    // its index of -1 is accepted.
    const bool wasFull = c->Count == c->Capacity;
    --c->Count;
    --a->EntityTotal;
    if (c->Count == 0)
        ReleaseChunk(c);
    else if (wasFull)
        AddToNonFull(c);
}

// ---------------------------------------------------------------- entities

Entity EntityManager::AllocateRecord() {
    std::int32_t index;
    if (!_freeIndices.empty()) {
        index = _freeIndices.back();
        _freeIndices.pop_back();
    } else {
        index = static_cast<std::int32_t>(_records.size());
        _records.push_back(Record{});
    }
    ++_liveCount;
    // A reused slot had its version raised when it was freed, so handles to its former entity no
    // longer match.
    return Entity{index, _records[static_cast<std::size_t>(index)].Version};
}

Entity EntityManager::CreateEntity() {
    return CreateEntity(EntityArchetype(_emptyArchetype));
}

Entity EntityManager::CreateEntity(EntityArchetype archetype) {
    Entity e;
    CreateEntities(archetype, std::span<Entity>(&e, 1));
    return e;
}

void EntityManager::CreateEntities(EntityArchetype archetype, int count, std::span<Entity> out) {
    if (count < 0 || static_cast<std::size_t>(count) > out.size())
        throw std::invalid_argument("CreateEntities: output span holds fewer than count entities");
    CreateEntities(archetype, out.first(static_cast<std::size_t>(count)));
}

void EntityManager::CreateEntities(EntityArchetype archetype, std::span<Entity> out) {
    if (!archetype.Valid()) throw std::invalid_argument("CreateEntities: invalid archetype");
    BeginStructuralChange();
    Archetype* a = archetype.Raw();
    // New entities get value index 0 for each shared type, as MoveEntity does for a shared type
    // the entity lacked before.
    const std::int32_t defaults[MaxSharedPerArchetype] = {};
    std::size_t done = 0;
    while (done < out.size()) {
        Chunk* c = ChunkWithSpace(a, defaults);
        const int begin = c->Count;
        // Each pass fills at most one chunk. With 30 rows free and 100 entities wanted, the first
        // pass takes 30 and later passes continue with the remaining 70.
        const int n = static_cast<int>(
            std::min<std::size_t>(static_cast<std::size_t>(c->Capacity - begin), out.size() - done));
        Entity* entities = c->Entities();
        Entity* dst = out.data() + done;
        // Reused slots first (most recently freed first), then fresh ones.
        int k = 0;
        for (; k < n && !_freeIndices.empty(); ++k) {
            const std::int32_t index = _freeIndices.back();
            _freeIndices.pop_back();
            Record& r = _records[static_cast<std::size_t>(index)];
            r.Target = c;
            r.IndexInChunk = begin + k;
            const Entity e{index, r.Version};
            entities[begin + k] = e;
            dst[k] = e;
        }
        if (k < n) {
            const std::size_t base = _records.size();
            // Growing once for the whole run may move the records, so references are taken only
            // after it.
            _records.resize(base + static_cast<std::size_t>(n - k));
            for (std::size_t j = 0; k < n; ++k, ++j) {
                Record& r = _records[base + j];
                r.Target = c;
                r.IndexInChunk = begin + k;
                const Entity e{static_cast<std::int32_t>(base + j), r.Version};
                entities[begin + k] = e;
                dst[k] = e;
            }
        }
        _liveCount += n;
        InitComponents(a, c, begin, n, nullptr);
        c->Count += n;
        a->EntityTotal += n;
        // Without this the next ChunkWithSpace could return the full chunk again, n would be 0 and
        // the loop would never end.
        if (c->Count == c->Capacity) DropFromNonFull(c);
        done += static_cast<std::size_t>(n);
    }
}

// Moves one entity to a row in archetype to, keeping what both archetypes have in common.
// overrideShared, if given, takes overrideValue in place of the current shared value. Callers ask
// for a move only when the archetype or a shared value differs, so source and destination are
// different chunks.
void EntityManager::MoveEntity(Entity e, Archetype* to, TypeIndex overrideShared, int overrideValue) {
    Record& r = _records[static_cast<std::size_t>(e.Index)];
    Chunk* src = r.Target;
    Archetype* from = src->Owner;
    const int si = r.IndexInChunk;
    std::int32_t shared[MaxSharedPerArchetype] = {};
    for (std::size_t k = 0; k < to->SharedTypes.size(); ++k) {
        const TypeIndex t = to->SharedTypes[k];
        if (t == overrideShared) {
            shared[k] = overrideValue;
        } else {
            const Archetype::Slot s = from->Find(t);
            shared[k] = s.Shared >= 0 ? src->SharedValues[s.Shared] : 0;
        }
    }
    // Taking the destination first means its shared-value references are added before the source
    // chunk can drop its own. A value used by both never falls to zero references in between.
    Chunk* dst = ChunkWithSpace(to, shared);
    const int di = dst->Count++;
    ++to->EntityTotal;
    if (dst->Count == dst->Capacity) DropFromNonFull(dst);
    dst->Entities()[di] = e;
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (std::size_t col = 0; col < to->Columns.size(); ++col) {
        const Archetype::Column& column = to->Columns[col];
        std::byte* d = to->ComponentPtr(dst, static_cast<int>(col), di);
        const Archetype::Slot s = from->Find(column.Type);
        // Columns known to both archetypes are copied byte for byte, which passes buffer heap
        // blocks on to the new row; new columns get their defaults.
        if (s.Column >= 0)
            std::memcpy(d, from->ComponentPtr(src, s.Column, si), column.Size);
        else
            InitOne(registry.Get(column.Type), d, 1);
    }
    // Only buffers that were left behind are freed. Freeing one that was copied would leave the
    // new row pointing at released memory.
    for (int bc : from->BufferColumns)
        if (!to->Has(from->Columns[static_cast<std::size_t>(bc)].Type))
            Detail::FreeBuffer(reinterpret_cast<BufferHeader*>(from->ComponentPtr(src, bc, si)));
    // Must follow the copies and the frees, since it overwrites row si with the chunk's last row
    // and may return the chunk to the pool.
    RemoveFromChunk(src, si);
    r.Target = dst;
    r.IndexInChunk = di;
}

void EntityManager::FreeEntity(Entity e) {
    Record& r = _records[static_cast<std::size_t>(e.Index)];
    Chunk* c = r.Target;
    Archetype* a = c->Owner;
    // The buffers go first, because RemoveFromChunk replaces this row with another entity's data.
    for (int bc : a->BufferColumns)
        Detail::FreeBuffer(reinterpret_cast<BufferHeader*>(a->ComponentPtr(c, bc, r.IndexInChunk)));
    RemoveFromChunk(c, r.IndexInChunk);
    r.Target = nullptr;
    r.IndexInChunk = 0;
    // The new version makes existing handles to this entity stale. After INT32_MAX it restarts at
    // 1, so 0 stays with the null entity's slot.
    r.Version = r.Version == INT32_MAX ? 1 : r.Version + 1;
    _freeIndices.push_back(e.Index);
    --_liveCount;
}

// Handles that no longer exist are ignored. An entity with cleanup components is only moved to its
// cleanup archetype: it keeps its index and version and still exists until RemoveType takes the
// last of them. Destroying it again changes nothing.
void EntityManager::DestroyEntity(Entity entity) {
    BeginStructuralChange();
    if (!Exists(entity)) return;
    Archetype* from = _records[static_cast<std::size_t>(entity.Index)].Target->Owner;
    if (from->IsCleanupEntity) return;
    if (from->HasCleanup)
        MoveEntity(entity, CleanupArchetypeFor(from));
    else
        FreeEntity(entity);
}

// Duplicates in the list are harmless: the second call finds the entity either gone or already in
// its cleanup archetype.
void EntityManager::DestroyEntity(std::span<const Entity> entities) {
    for (Entity e : entities)
        DestroyEntity(e);
}

void EntityManager::DestroyEntity(const EntityQuery& query) {
    BeginStructuralChange();
    QueryData& q = *query._data;
    q.Refresh();
    const ChunkFilter filter = query.ResolveFilter();
    _scratchEntities.clear();
    for (Archetype* a : q.Matching) {
        if (a->IsCleanupEntity) continue; // destroyed already
        if (a->HasCleanup) {
            // These keep their cleanup components; moved one by one after the sweep.
            for (Chunk* c : a->Chunks)
                if (filter.Passes(*a, *c))
                    _scratchEntities.insert(_scratchEntities.end(), c->Entities(), c->Entities() + c->Count);
            continue;
        }
        // Whole chunks go at once: no entity is moved to fill a hole.
        for (std::size_t ci = a->Chunks.size(); ci-- > 0;) {
            // The walk runs backwards because ReleaseChunk fills the gap with the last chunk. Of
            // chunks 0, 1 and 2, releasing 1 when 2 was filtered out puts 2 into slot 1, and the
            // next one visited is 0, so none is skipped or seen twice.
            Chunk* c = a->Chunks[ci];
            if (!filter.Passes(*a, *c)) continue;
            for (int col : a->BufferColumns)
                for (int i = 0; i < c->Count; ++i)
                    Detail::FreeBuffer(reinterpret_cast<BufferHeader*>(a->ComponentPtr(c, col, i)));
            const Entity* entities = c->Entities();
            for (int i = 0; i < c->Count; ++i) {
                Record& r = _records[static_cast<std::size_t>(entities[i].Index)];
                r.Target = nullptr;
                r.IndexInChunk = 0;
                r.Version = r.Version == INT32_MAX ? 1 : r.Version + 1;
                _freeIndices.push_back(entities[i].Index);
            }
            _liveCount -= c->Count;
            a->EntityTotal -= c->Count;
            // The records are already cleared, so the count is dropped directly and no row has to
            // be moved before the chunk is released.
            c->Count = 0;
            ReleaseChunk(c);
        }
    }
    // Moving these entities changes chunk lists and may create archetypes, so it waits until the
    // loops over both are finished.
    for (std::size_t i = 0; i < _scratchEntities.size(); ++i)
        DestroyEntity(_scratchEntities[i]);
}

// ---------------------------------------------------------------- components

bool EntityManager::AddType(Entity entity, TypeIndex type) {
    // The guard runs even when the type turns out to be present, so the call throws inside a job
    // or an iteration regardless. The return value tells whether the entity moved.
    BeginStructuralChange();
    const Record& r = RequireRecord(entity);
    Archetype* from = r.Target->Owner;
    if (from->Has(type)) return false;
    const TypeInfo& info = TypeRegistry::Instance().Get(type);
    // A destroyed entity accepts further cleanup components only.
    if (from->IsCleanupEntity && !info.IsCleanup())
        throw std::invalid_argument("cannot add " + info.Name + " to destroyed " + Describe(entity));
    MoveEntity(entity, ArchetypeWith(from, type));
    return true;
}

bool EntityManager::RemoveType(Entity entity, TypeIndex type) {
    BeginStructuralChange();
    const Record& r = RequireRecord(entity);
    Archetype* from = r.Target->Owner;
    // The marker of a destroyed entity cannot be removed by hand; it goes when the entity is
    // freed.
    if (!from->Has(type) || type == TypeRegistry::Instance().CleanupEntityType()) return false;
    Archetype* to = ArchetypeWithout(from, type);
    // With cleanup components A and B left on a destroyed entity, removing A moves it to a smaller
    // archetype and removing B frees it, which makes its handle stale.
    if (from->IsCleanupEntity && !to->HasCleanup)
        FreeEntity(entity); // last cleanup component gone
    else
        MoveEntity(entity, to);
    return true;
}

void EntityManager::SetComponentRaw(Entity entity, TypeIndex type, const void* data) {
    SyncMainThread();
    const TypeInfo& info = TypeRegistry::Instance().Get(type);
    // A tag has no bytes to write, but a missing entity or component is still reported.
    if (info.IsTag()) {
        RequireType(entity, type);
        return;
    }
    std::memcpy(RequireColumn(entity, type), data, info.ChunkSize);
}

void EntityManager::SetSharedRaw(Entity entity, TypeIndex type, const void* value) {
    BeginStructuralChange();
    const Record& r = RequireRecord(entity);
    const TypeInfo& info = TypeRegistry::Instance().Get(type);
    if (!info.IsShared()) throw std::invalid_argument(info.Name + " is not a shared component");
    Archetype* from = r.Target->Owner;
    // Equal values share one index, so the comparison below needs only the two integers.
    const int index = _shared.FindOrAdd(type, value);
    const Archetype::Slot s = from->Find(type);
    if (!s.Present) {
        if (from->IsCleanupEntity && !info.IsCleanup())
            throw std::invalid_argument("cannot add " + info.Name + " to destroyed " + Describe(entity));
        MoveEntity(entity, ArchetypeWith(from, type), type, index);
    } else if (r.Target->SharedValues[s.Shared] != index) {
        // Shared values belong to the chunk, so a new value means moving to another chunk of the
        // same archetype.
        MoveEntity(entity, from, type, index);
    }
}

const void* EntityManager::GetSharedRaw(Entity entity, TypeIndex type) const {
    const Record& r = RequireRecord(entity);
    const Archetype::Slot s = r.Target->Owner->Find(type);
    if (s.Shared < 0)
        throw std::invalid_argument(Describe(entity) + " has no shared component " +
                                    TypeRegistry::Instance().Get(type).Name);
    return _shared.Get(type, r.Target->SharedValues[s.Shared]);
}

int EntityManager::SharedIndexOf(Entity entity, TypeIndex type) const {
    const Record& r = RequireRecord(entity);
    const Archetype::Slot s = r.Target->Owner->Find(type);
    if (s.Shared < 0)
        throw std::invalid_argument(Describe(entity) + " has no shared component " +
                                    TypeRegistry::Instance().Get(type).Name);
    return r.Target->SharedValues[s.Shared];
}

void EntityManager::SetObjectRaw(Entity entity, TypeIndex type, void* object) {
    // Adding the type moves the entity to another chunk, so the column address is looked up only
    // afterwards.
    if (!HasType(entity, type)) AddType(entity, type);
    SyncMainThread();
    *static_cast<void**>(RequireColumn(entity, type)) = object;
}

void EntityManager::SetBufferRaw(Entity entity, TypeIndex type, const void* elements, int count) {
    if (!HasType(entity, type)) AddType(entity, type);
    SyncMainThread();
    const TypeInfo& info = TypeRegistry::Instance().Get(type);
    auto* h = static_cast<BufferHeader*>(RequireColumn(entity, type));
    h->Length = 0;
    Detail::GrowBuffer(h, count, info.ValueSize);
    // Elements sit in the heap block if there is one, otherwise directly behind the header. The
    // check keeps memcpy from being called with a null elements pointer when count is 0.
    if (count > 0)
        std::memcpy(h->Heap ? h->Heap : reinterpret_cast<std::byte*>(h + 1), elements,
                    static_cast<std::size_t>(count) * info.ValueSize);
    h->Length = count;
}

// Being disabled is a component, so switching is a structural change that moves the entity.
// Repeating the current state moves nothing, and a destroyed entity awaiting cleanup is left as it
// is.
void EntityManager::SetEnabled(Entity entity, bool enabled) {
    const TypeIndex disabled = TypeRegistry::Instance().DisabledType();
    if (!Exists(entity)) throw std::invalid_argument(Describe(entity) + " does not exist");
    if (_records[static_cast<std::size_t>(entity.Index)].Target->Owner->IsCleanupEntity) return;
    if (enabled)
        RemoveType(entity, disabled);
    else
        AddType(entity, disabled);
}

// ---------------------------------------------------------------- queries

EntityQuery EntityManager::CreateEntityQuery(const EntityQueryDesc& desc) {
    // Equal descriptions share one QueryData. It is owned through a unique_ptr, so the pointer
    // inside an EntityQuery survives growth of _queries.
    for (auto& q : _queries)
        if (q->Desc == desc) return EntityQuery(q.get());
    auto q = std::make_unique<QueryData>();
    q->Manager = this;
    q->Desc = desc;
    _queries.push_back(std::move(q));
    return EntityQuery(_queries.back().get());
}

EntityQuery EntityManager::CreateEntityQuery(std::initializer_list<ComponentType> all) {
    EntityQueryDesc desc;
    desc.All.assign(all.begin(), all.end());
    return CreateEntityQuery(desc);
}

EntityQuery EntityManager::UniversalQuery() {
    EntityQueryDesc desc;
    desc.Options = EntityQueryOptions::IncludeDisabled;
    return CreateEntityQuery(desc);
}

} // namespace ECS
