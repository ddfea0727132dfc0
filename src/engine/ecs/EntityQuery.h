#pragma once
// Queries: which archetypes hold all of the All types, none of the None types and
// at least one of the Any types (disabled entities left out unless asked for).
// A query keeps its matching archetypes up to date incrementally and iterates
// them chunk by chunk, immediately on the main thread or as jobs.
//
//   auto q = em.CreateEntityQuery(EntityQueryBuilder().WithAll<Position, const Radius>());
//   q.ForEach([](Entity e, Position& p, const Radius& r) { ... });
//   dep = q.ScheduleParallel([](Position& p, const Radius& r) { ... }, dep);
//
// ForEach parameters, in any order: Entity, int (the entity's index within the
// query), T& / const T& for a stored or shared component, DynamicBuffer<T> for a
// buffer, T* for a managed object.
#include "engine/ecs/Archetype.h"
#include "engine/ecs/ComponentType.h"
#include "engine/ecs/DynamicBuffer.h"
#include "engine/ecs/JobScheduler.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <vector>

namespace ECS {

class EntityManager;

enum class EntityQueryOptions : std::uint8_t {
    Default = 0,
    IncludeDisabled = 1, // match entities carrying the Disabled tag too
};

// What a query matches.
struct EntityQueryDesc {
    std::vector<ComponentType> All, Any, None;
    EntityQueryOptions Options = EntityQueryOptions::Default;

    bool operator==(const EntityQueryDesc&) const = default;
};

// Fluent construction of an EntityQueryDesc; const T means read-only access.
class EntityQueryBuilder {
public:
    template <Component... Ts> EntityQueryBuilder& WithAll() {
        (_desc.All.push_back(ComponentType::Of<Ts>()), ...);
        return *this;
    }
    template <Component... Ts> EntityQueryBuilder& WithAllRO() {
        (_desc.All.push_back(ComponentType::ReadOnly<Ts>()), ...);
        return *this;
    }
    template <Component... Ts> EntityQueryBuilder& WithAny() {
        (_desc.Any.push_back(ComponentType::Of<Ts>()), ...);
        return *this;
    }
    template <Component... Ts> EntityQueryBuilder& WithNone() {
        (_desc.None.push_back(ComponentType::ReadOnly<Ts>()), ...);
        return *this;
    }
    EntityQueryBuilder& WithAll(ComponentType t) {
        _desc.All.push_back(t);
        return *this;
    }
    EntityQueryBuilder& WithAny(ComponentType t) {
        _desc.Any.push_back(t);
        return *this;
    }
    EntityQueryBuilder& WithNone(ComponentType t) {
        _desc.None.push_back(t);
        return *this;
    }
    EntityQueryBuilder& WithOptions(EntityQueryOptions o) {
        _desc.Options = o;
        return *this;
    }
    const EntityQueryDesc& Desc() const { return _desc; }
    operator const EntityQueryDesc&() const { return _desc; }

private:
    EntityQueryDesc _desc;
};

// Manager-owned state behind a query handle.
struct QueryData {
    EntityManager* Manager = nullptr;
    EntityQueryDesc Desc;
    std::vector<Archetype*> Matching;
    std::size_t ArchetypesSeen = 0;

    // Picks up archetypes created since the last call.
    void Refresh();
    bool Matches(const Archetype& a) const;
};

// A shared component filter resolved to a value index for one iteration.
struct ChunkFilter {
    TypeIndex Type = InvalidTypeIndex;
    int Value = 0; // -1: the value is in no chunk
    bool Passes(const Archetype& a, const Chunk& c) const {
        if (Type == InvalidTypeIndex) return true;
        const Archetype::Slot s = a.Find(Type);
        return s.Shared >= 0 && c.SharedValues[s.Shared] == Value;
    }
};

namespace Detail {
const void* SharedValueOf(EntityManager& em, TypeIndex type, int valueIndex);
int FindSharedValue(EntityManager& em, TypeIndex type, const void* value);
void BeginMainThreadIteration(EntityManager& em);
void EndMainThreadIteration(EntityManager& em);
[[noreturn]] void ThrowMissingParameter(const TypeInfo& info);
// Starts loading the first lines of every array of a chunk about to be iterated:
// hardware prefetchers only pick a stream up after a few misses, and a chunk
// starts several new streams.
inline void PrefetchChunk(const Chunk* c) {
    for (const Archetype::Column& col : c->Owner->Columns)
        for (std::uint32_t line = 0; line < 4; ++line)
            __builtin_prefetch(c->Data + col.Offset + line * 64u);
}
// One array of a chunk, for loops that know which arrays they read; Size 0 when there is none.
struct ArrayRef {
    const std::byte* Base = nullptr;
    std::uint32_t Size = 0; // bytes per entity
};
inline ArrayRef ColumnOf(const Chunk* c, TypeIndex type) {
    const Archetype::Slot s = c->Owner->Find(type);
    return s.Column >= 0 ? ArrayRef{c->Data + s.Offset, s.Size} : ArrayRef{};
}
// Starts loading entities [from, to) of an array.
inline void PrefetchEntities(const ArrayRef& a, std::size_t from, std::size_t to) {
    if (a.Size == 0) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(a.Base + from * a.Size) & ~std::uintptr_t{63};
    const auto end = reinterpret_cast<std::uintptr_t>(a.Base + to * a.Size);
    for (std::uintptr_t line = begin; line < end; line += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}
// Entities a chunk loop runs between two rounds of prefetching.
inline constexpr int PrefetchBlock = 64;
} // namespace Detail

// A buffer component column of one chunk.
template <class T> class BufferAccessor {
public:
    BufferAccessor(std::byte* base, std::uint32_t stride, int count)
        : _base(base), _stride(stride), _count(count) {}
    int Length() const { return _count; }
    DynamicBuffer<T> operator[](int i) const {
        return DynamicBuffer<T>(reinterpret_cast<BufferHeader*>(_base + static_cast<std::size_t>(_stride) *
                                                                            static_cast<std::size_t>(i)));
    }

private:
    std::byte* _base;
    std::uint32_t _stride;
    int _count;
};

// One chunk as seen by chunk iteration.
class ArchetypeChunk {
public:
    ArchetypeChunk(Chunk* chunk) : _chunk(chunk) {}
    int Count() const { return _chunk->Count; }
    std::span<const Entity> GetEntities() const {
        return {_chunk->Entities(), static_cast<std::size_t>(_chunk->Count)};
    }
    template <Component T> bool Has() const { return _chunk->Owner->Has(TypeIndexOf<T>()); }
    // The chunk's array of T (empty when the chunk has no such column).
    template <Component T> std::span<T> GetComponents() const {
        const Archetype::Slot s = _chunk->Owner->Find(TypeIndexOf<T>());
        if (s.Column < 0) return {};
        return {reinterpret_cast<T*>(_chunk->Owner->ColumnData(_chunk, s.Column)),
                static_cast<std::size_t>(_chunk->Count)};
    }
    template <Component T> BufferAccessor<T> GetBuffers() const {
        const TypeIndex t = TypeIndexOf<T>();
        const Archetype::Slot s = _chunk->Owner->Find(t);
        if (s.Column < 0) Detail::ThrowMissingParameter(TypeRegistry::Instance().Get(t));
        return BufferAccessor<T>(_chunk->Owner->ColumnData(_chunk, s.Column),
                                 _chunk->Owner->Columns[static_cast<std::size_t>(s.Column)].Size,
                                 _chunk->Count);
    }
    template <Component T> T* GetComponentObject(int i) const {
        const Archetype::Slot s = _chunk->Owner->Find(TypeIndexOf<T>());
        if (s.Column < 0) return nullptr;
        return static_cast<T*>(reinterpret_cast<void**>(_chunk->Owner->ColumnData(_chunk, s.Column))[i]);
    }
    // The index of the chunk's value of shared type T in the shared value store; -1 without T.
    template <Component T> int GetSharedComponentIndex() const {
        const Archetype::Slot s = _chunk->Owner->Find(TypeIndexOf<T>());
        return s.Shared >= 0 ? _chunk->SharedValues[s.Shared] : -1;
    }
    Chunk* Raw() const { return _chunk; }
    const Archetype& GetArchetype() const { return *_chunk->Owner; }

private:
    Chunk* _chunk;
};

namespace Detail {

template <class F> struct LambdaArgs : LambdaArgs<decltype(&std::decay_t<F>::operator())> {};
template <class C, class R, class... A> struct LambdaArgs<R (C::*)(A...) const> {
    using Tuple = std::tuple<A...>;
};
template <class C, class R, class... A> struct LambdaArgs<R (C::*)(A...)> { using Tuple = std::tuple<A...>; };

struct EntityParam {
    const Entity* E = nullptr;
    void Bind(EntityManager&, const Archetype&, Chunk* c, int) { E = c->Entities(); }
    static ArrayRef Array(const Chunk* c) { return {c->Data, sizeof(Entity)}; }
    Entity At(int i) const { return E[i]; }
};
struct IndexParam {
    int First = 0;
    void Bind(EntityManager&, const Archetype&, Chunk*, int first) { First = first; }
    static ArrayRef Array(const Chunk*) { return {}; }
    int At(int i) const { return First + i; }
};
template <class T> struct ComponentParam {
    static_assert(!std::is_empty_v<T>, "tags are query filters, not ForEach parameters");
    T* P = nullptr;
    void Bind(EntityManager& em, const Archetype& a, Chunk* c, int) {
        const TypeIndex t = TypeIndexOf<T>();
        const Archetype::Slot s = a.Find(t);
        if constexpr (IsSharedKind(KindOf<T>())) {
            static_assert(std::is_const_v<T>, "shared components are read-only in ForEach");
            if (s.Shared < 0) ThrowMissingParameter(TypeRegistry::Instance().Get(t));
            P = static_cast<T*>(SharedValueOf(em, t, c->SharedValues[s.Shared]));
        } else {
            if (s.Column < 0) ThrowMissingParameter(TypeRegistry::Instance().Get(t));
            P = reinterpret_cast<T*>(c->Data + s.Offset);
        }
    }
    static ArrayRef Array(const Chunk* c) {
        if constexpr (IsSharedKind(KindOf<T>()))
            return {};
        else
            return ColumnOf(c, TypeIndexOf<T>());
    }
    T& At(int i) const {
        if constexpr (IsSharedKind(KindOf<T>()))
            return *P;
        else
            return P[i];
    }
};
template <class T> struct BufferParam {
    std::byte* Base = nullptr;
    std::uint32_t Stride = 0;
    void Bind(EntityManager&, const Archetype& a, Chunk* c, int) {
        const TypeIndex t = TypeIndexOf<T>();
        const Archetype::Slot s = a.Find(t);
        if (s.Column < 0) ThrowMissingParameter(TypeRegistry::Instance().Get(t));
        Base = a.ColumnData(c, s.Column);
        Stride = a.Columns[static_cast<std::size_t>(s.Column)].Size;
    }
    static ArrayRef Array(const Chunk* c) { return ColumnOf(c, TypeIndexOf<T>()); }
    DynamicBuffer<T> At(int i) const {
        return DynamicBuffer<T>(reinterpret_cast<BufferHeader*>(Base + static_cast<std::size_t>(Stride) *
                                                                           static_cast<std::size_t>(i)));
    }
};
template <class T> struct ObjectParam {
    void** P = nullptr;
    void Bind(EntityManager&, const Archetype& a, Chunk* c, int) {
        const TypeIndex t = TypeIndexOf<T>();
        const Archetype::Slot s = a.Find(t);
        if (s.Column < 0) ThrowMissingParameter(TypeRegistry::Instance().Get(t));
        P = reinterpret_cast<void**>(a.ColumnData(c, s.Column));
    }
    static ArrayRef Array(const Chunk* c) { return ColumnOf(c, TypeIndexOf<T>()); }
    T* At(int i) const { return static_cast<T*>(P[i]); }
};

template <class D, class P> struct ParamSelect { using Type = ComponentParam<std::remove_reference_t<P>>; };
template <class P> struct ParamSelect<Entity, P> { using Type = EntityParam; };
template <class P> struct ParamSelect<int, P> { using Type = IndexParam; };
template <class T, class P> struct ParamSelect<DynamicBuffer<T>, P> { using Type = BufferParam<T>; };
template <class T, class P> struct ParamSelect<T*, P> { using Type = ObjectParam<T>; };
template <class P> using ParamFor = typename ParamSelect<std::remove_cvref_t<P>, P>::Type;

template <class Fn, class... P, std::size_t... I>
inline void RunChunkImpl(Fn& fn, EntityManager& em, Chunk* c, int first, Chunk* next, std::tuple<P...>*,
                         std::index_sequence<I...>) {
    std::tuple<ParamFor<P>...> acc;
    (std::get<I>(acc).Bind(em, *c->Owner, c, first), ...);
    const int n = c->Count;
    if (!next) {
        // Unrolled so short per-chunk loops keep the pipeline full.
#pragma GCC unroll 4
        for (int i = 0; i < n; ++i)
            fn(std::get<I>(acc).At(i)...);
        return;
    }
    // The hardware prefetchers lose their streams where a chunk ends, and pick new ones up only
    // after a few misses, which cost most when memory is busy. So while this chunk runs, the arrays
    // the loop reads in the next one are loaded block by block, a chunk ahead: each block of this
    // chunk asks for the same share of the next.
    const std::array<ArrayRef, sizeof...(P)> ahead{ParamFor<P>::Array(next)...};
    const auto m = static_cast<std::size_t>(next->Count);
    for (int block = 0; block < n; block += PrefetchBlock) {
        const int end = std::min(n, block + PrefetchBlock);
        for (const ArrayRef& a : ahead)
            PrefetchEntities(a, static_cast<std::size_t>(block) * m / static_cast<std::size_t>(n),
                             static_cast<std::size_t>(end) * m / static_cast<std::size_t>(n));
#pragma GCC unroll 4
        for (int i = block; i < end; ++i)
            fn(std::get<I>(acc).At(i)...);
    }
}

// Calls fn once per entity of the chunk; next, when given, is the chunk that comes after it.
template <class Fn>
inline void RunChunk(Fn& fn, EntityManager& em, Chunk* c, int first, Chunk* next = nullptr) {
    using Args = typename LambdaArgs<Fn>::Tuple;
    RunChunkImpl(fn, em, c, first, next, static_cast<Args*>(nullptr),
                 std::make_index_sequence<std::tuple_size_v<Args>>{});
}

} // namespace Detail

// A handle to a query owned by its entity manager; cheap to copy.
class EntityQuery {
public:
    EntityQuery() = default;
    explicit EntityQuery(QueryData* data) : _data(data) {}

    bool IsValid() const { return _data != nullptr; }
    const EntityQueryDesc& Desc() const { return _data->Desc; }
    EntityManager& Manager() const { return *_data->Manager; }

    int CalculateEntityCount() const;
    bool IsEmpty() const;
    // Ignores the shared component filter.
    bool IsEmptyIgnoreFilter() const;
    // Fills out (cleared first) with the matching entities, in iteration order.
    void ToEntityArray(std::vector<Entity>& out) const;
    template <Component T> void ToComponentDataArray(std::vector<T>& out) const {
        out.clear();
        ForEachChunk([&](ArchetypeChunk chunk, int) {
            auto values = chunk.GetComponents<const T>();
            if (values.empty()) Detail::ThrowMissingParameter(TypeRegistry::Instance().Get(TypeIndexOf<T>()));
            out.insert(out.end(), values.begin(), values.end());
        });
    }

    // Restricts this handle's iteration to chunks whose shared T equals value
    // (other handles of the same query are not affected).
    template <Component T> void SetSharedComponentFilter(const T& value) {
        static_assert(IsSharedKind(KindOf<T>()), "filter by a shared component");
        static_assert(sizeof(T) <= FilterBytes, "shared filter value too large");
        _filterType = TypeIndexOf<T>();
        std::memcpy(_filterValue, &value, sizeof(T));
    }
    void ResetFilter() { _filterType = InvalidTypeIndex; }

    // fn(ArchetypeChunk, int firstEntityIndex) per matching chunk, on the calling (main) thread.
    template <class Fn> void ForEachChunk(Fn&& fn) const {
        VisitChunks([&](Chunk* c, int first, Chunk* next) {
            if (next) Detail::PrefetchChunk(next);
            fn(ArchetypeChunk(c), first);
        });
    }
    // fn per matching entity, now, on the main thread. Structural changes inside fn are refused.
    template <class Fn> void ForEach(Fn&& fn) const {
        EntityManager& em = *_data->Manager;
        VisitChunks([&](Chunk* c, int first, Chunk* next) { Detail::RunChunk(fn, em, c, first, next); });
    }
    // fn per matching entity in one job after dependsOn.
    template <class Fn> JobHandle Schedule(Fn&& fn, JobHandle dependsOn = {}) const {
        return ScheduleImpl(std::forward<Fn>(fn), dependsOn, 0);
    }
    // fn per matching entity, whole chunks spread over the workers, after dependsOn;
    // grainEntities is the number of entities worth waking a worker for.
    template <class Fn>
    JobHandle ScheduleParallel(Fn&& fn, JobHandle dependsOn = {}, int grainEntities = 1) const {
        return ScheduleImpl(std::forward<Fn>(fn), dependsOn, std::max(grainEntities, 1));
    }

private:
    // fn(chunk, firstEntityIndex, next chunk of the same archetype or null) per matching chunk.
    template <class Fn> void VisitChunks(Fn&& fn) const {
        IterationScope scope(*_data->Manager);
        _data->Refresh();
        const ChunkFilter filter = ResolveFilter();
        int first = 0;
        for (Archetype* a : _data->Matching)
            for (std::size_t ci = 0; ci < a->Chunks.size(); ++ci) {
                Chunk* c = a->Chunks[ci];
                if (!filter.Passes(*a, *c)) continue;
                fn(c, first, ci + 1 < a->Chunks.size() ? a->Chunks[ci + 1] : nullptr);
                first += c->Count;
            }
    }

    struct IterationScope {
        explicit IterationScope(EntityManager& em) : Em(em) { Detail::BeginMainThreadIteration(em); }
        ~IterationScope() { Detail::EndMainThreadIteration(Em); }
        EntityManager& Em;
    };

    // grain 0: one thread; otherwise entities per part of a parallel job.
    template <class Fn> JobHandle ScheduleImpl(Fn&& fn, JobHandle dependsOn, int grain) const {
        JobScheduler& scheduler = JobScheduler::Instance();
        JobState* state = scheduler.Acquire();
        _data->Refresh();
        const ChunkFilter filter = ResolveFilter();
        int first = 0;
        for (Archetype* a : _data->Matching)
            for (Chunk* c : a->Chunks) {
                if (!filter.Passes(*a, *c)) continue;
                state->Chunks.push_back(JobChunk{c, first});
                first += c->Count;
            }
        EntityManager* em = _data->Manager;
        // Parts are runs of whole chunks holding about grain entities.
        const int chunkGrain = grain <= 0 || first == 0
                                   ? 0
                                   : static_cast<int>((static_cast<std::int64_t>(grain) *
                                                           static_cast<std::int64_t>(state->Chunks.size()) +
                                                       first - 1) /
                                                      first);
        state->Body.Set([state, em, chunkGrain, fn = std::forward<Fn>(fn)]() mutable {
            std::vector<JobChunk>& chunks = state->Chunks;
            if (chunkGrain <= 0 || chunks.size() <= 1) {
                for (std::size_t i = 0; i < chunks.size(); ++i)
                    Detail::RunChunk(fn, *em, chunks[i].Target, chunks[i].FirstEntityIndex,
                                     i + 1 < chunks.size() ? chunks[i + 1].Target : nullptr);
                return;
            }
            // Workers share fn, so it is called as const: a job body keeps no state of its own.
            const auto& shared = fn;
            JobScheduler::Instance().ParallelRange(
                static_cast<int>(chunks.size()), chunkGrain, [&](int begin, int end) {
                    for (int i = begin; i != end; ++i) {
                        const JobChunk& chunk = chunks[static_cast<std::size_t>(i)];
                        Detail::RunChunk(shared, *em, chunk.Target, chunk.FirstEntityIndex,
                                         i + 1 != end ? chunks[static_cast<std::size_t>(i) + 1].Target
                                                      : nullptr);
                    }
                });
        });
        return scheduler.Submit(state, std::span<const JobHandle>(&dependsOn, 1));
    }

    ChunkFilter ResolveFilter() const {
        if (_filterType == InvalidTypeIndex) return {};
        return {_filterType, Detail::FindSharedValue(*_data->Manager, _filterType, _filterValue)};
    }

    friend class EntityManager;
    static constexpr std::size_t FilterBytes = 32;
    QueryData* _data = nullptr;
    TypeIndex _filterType = InvalidTypeIndex;
    alignas(16) std::byte _filterValue[FilterBytes] = {};
};

} // namespace ECS
