#pragma once
// Deferred structural changes. Commands are recorded (on the main thread, in a
// job, or from many jobs through a ParallelWriter) and played back later on the
// main thread, in recording order; parallel commands follow, ordered by their
// sort key, so the outcome never depends on thread scheduling.
//
// Entities created in a buffer are placeholders (negative index) usable by later
// commands of the same buffer. Commands aimed at an entity that no longer exists
// are skipped. Set on a live entity that lacks the component adds it. Entity
// values inside component payloads are not remapped from placeholders.
// Storage is kept across Clear/playback, so a buffer refilled every frame stops
// allocating once warm.
#include "engine/ecs/EntityManager.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

namespace ECS {

class EntityCommandBuffer;

namespace Detail {

// Growable byte storage that never zero-fills.
class ByteStream {
public:
    ByteStream() = default;
    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;
    ByteStream(ByteStream&& o) noexcept : _data(o._data), _size(o._size), _capacity(o._capacity) {
        o._data = nullptr;
        o._size = o._capacity = 0;
    }
    ~ByteStream() {
        if (_data) ::operator delete (_data, std::align_val_t{16});
    }

    std::byte* Append(std::size_t bytes) {
        if (_size + bytes > _capacity) Grow(_size + bytes);
        std::byte* p = _data + _size;
        _size += bytes;
        return p;
    }
    std::byte* Data() const { return _data; }
    std::size_t Size() const { return _size; }
    void Clear() { _size = 0; }

private:
    void Grow(std::size_t need);
    std::byte* _data = nullptr;
    std::size_t _size = 0;
    std::size_t _capacity = 0;
};

enum class CommandOp : std::uint8_t {
    Create,
    Destroy,
    Add,
    Set,
    Remove,
    SetBuffer,
    AppendBuffer,
    SetShared,
    AddObject
};

// 32 bytes; the payload follows, padded to 8 bytes.
struct CommandHeader {
    CommandOp Op;
    std::uint8_t Pad[3];
    TypeIndex Type;
    Entity Target;
    std::int32_t SortKey;
    std::uint32_t PayloadSize;
    std::int32_t Aux; // recorded buffer slot
    std::int32_t Pad2;
};
static_assert(sizeof(CommandHeader) == 32);

// One recording stream: commands plus the contents of recorded buffers.
struct CommandStream {
    ByteStream Bytes;
    std::vector<std::vector<std::byte>> Buffers;
    std::size_t BufferCount = 0;
    int Commands = 0;

    void Clear() {
        Bytes.Clear();
        for (std::size_t i = 0; i < BufferCount; ++i)
            Buffers[i].clear();
        BufferCount = 0;
        Commands = 0;
    }
    std::byte* Record(CommandOp op, TypeIndex type, Entity target, std::int32_t sortKey,
                      std::uint32_t payload, std::int32_t aux = 0) {
        const std::size_t padded = (payload + 7u) & ~std::size_t{7};
        std::byte* p = Bytes.Append(sizeof(CommandHeader) + padded);
        CommandHeader h{op, {}, type, target, sortKey, payload, aux, 0};
        std::memcpy(p, &h, sizeof h);
        ++Commands;
        return p + sizeof(CommandHeader);
    }
    // Room for slots recorded buffers of bytes bytes each before recording allocates.
    void ReserveBuffers(std::size_t slots, std::size_t bytes) {
        while (Buffers.size() < slots)
            Buffers.emplace_back();
        for (std::vector<std::byte>& b : Buffers)
            b.reserve(bytes);
    }
    int NewBuffer() {
        if (BufferCount == Buffers.size()) Buffers.emplace_back();
        Buffers[BufferCount].clear();
        return static_cast<int>(BufferCount++);
    }
};

} // namespace Detail

// A buffer content being recorded; at playback it replaces the entity's buffer.
// Valid until the command buffer is played back or cleared.
template <class T> class RecordedBuffer {
public:
    RecordedBuffer(Detail::CommandStream* stream, int slot) : _stream(stream), _slot(slot) {}
    void Add(const T& value) {
        auto& bytes = Bytes();
        const std::size_t at = bytes.size();
        bytes.resize(at + sizeof(T));
        std::memcpy(bytes.data() + at, &value, sizeof(T));
    }
    void AddRange(std::span<const T> values) {
        for (const T& v : values)
            Add(v);
    }
    int Length() const { return static_cast<int>(Bytes().size() / sizeof(T)); }
    T operator[](int i) const {
        T v;
        std::memcpy(&v, Bytes().data() + static_cast<std::size_t>(i) * sizeof(T), sizeof(T));
        return v;
    }
    void Clear() { Bytes().clear(); }

private:
    std::vector<std::byte>& Bytes() const { return _stream->Buffers[static_cast<std::size_t>(_slot)]; }
    Detail::CommandStream* _stream;
    int _slot;
};

class EntityCommandBuffer {
public:
    // Records into per-thread streams from parallel jobs; every command carries a
    // sort key (use the index of the work item: entity or chunk index) that fixes
    // its place at playback.
    class ParallelWriter {
    public:
        ParallelWriter() = default;
        Entity CreateEntity(int sortKey, EntityArchetype archetype = {}) const {
            return _ecb->CreateIn(Stream(), sortKey, archetype);
        }
        void DestroyEntity(int sortKey, Entity e) const {
            Stream().Record(Detail::CommandOp::Destroy, InvalidTypeIndex, e, sortKey, 0);
        }
        template <Component T> void AddComponent(int sortKey, Entity e, const T& value = T{}) const {
            EntityCommandBuffer::AddIn(Stream(), sortKey, e, value);
        }
        template <Component T> void SetComponent(int sortKey, Entity e, const T& value) const {
            EntityCommandBuffer::SetIn(Stream(), sortKey, e, value);
        }
        template <Component T> void RemoveComponent(int sortKey, Entity e) const {
            Stream().Record(Detail::CommandOp::Remove, TypeIndexOf<T>(), e, sortKey, 0);
        }
        template <Component T> void AppendToBuffer(int sortKey, Entity e, const T& value) const {
            EntityCommandBuffer::AppendIn(Stream(), sortKey, e, value);
        }
        template <Component T> void SetSharedComponent(int sortKey, Entity e, const T& value) const {
            EntityCommandBuffer::SharedIn(Stream(), sortKey, e, value);
        }

    private:
        friend class EntityCommandBuffer;
        explicit ParallelWriter(EntityCommandBuffer* ecb) : _ecb(ecb) {}
        Detail::CommandStream& Stream() const { return _ecb->ThreadStream(); }
        EntityCommandBuffer* _ecb = nullptr;
    };

    EntityCommandBuffer();
    EntityCommandBuffer(const EntityCommandBuffer&) = delete;
    EntityCommandBuffer& operator=(const EntityCommandBuffer&) = delete;

    // A placeholder for an entity created at playback.
    Entity CreateEntity(EntityArchetype archetype = {}) { return CreateIn(_main, MainKey, archetype); }
    void DestroyEntity(Entity e) {
        _main.Record(Detail::CommandOp::Destroy, InvalidTypeIndex, e, MainKey, 0);
    }
    // Records the destruction of every entity the query matches now.
    void DestroyEntity(const EntityQuery& query) {
        query.ForEachChunk([this](ArchetypeChunk chunk, int) {
            for (Entity e : chunk.GetEntities())
                DestroyEntity(e);
        });
    }
    // Adds T with the value (a tag, or default value, without one).
    template <Component T> void AddComponent(Entity e, const T& value = T{}) {
        AddIn(_main, MainKey, e, value);
    }
    void AddComponent(Entity e, ComponentType type) {
        _main.Record(Detail::CommandOp::Add, type.Index, e, MainKey, 0);
    }
    template <Component T> void SetComponent(Entity e, const T& value) { SetIn(_main, MainKey, e, value); }
    template <Component T> void RemoveComponent(Entity e) {
        _main.Record(Detail::CommandOp::Remove, TypeIndexOf<T>(), e, MainKey, 0);
    }
    void RemoveComponent(Entity e, ComponentType type) {
        _main.Record(Detail::CommandOp::Remove, type.Index, e, MainKey, 0);
    }
    // A fresh buffer to fill; at playback it replaces (or adds) the entity's buffer of T.
    template <Component T> RecordedBuffer<T> SetBuffer(Entity e) {
        static_assert(KindOf<T>() == ComponentKind::Buffer, "SetBuffer needs a buffer element type");
        const int slot = _main.NewBuffer();
        _main.Record(Detail::CommandOp::SetBuffer, TypeIndexOf<T>(), e, MainKey, 0, slot);
        return RecordedBuffer<T>(&_main, slot);
    }
    template <Component T> RecordedBuffer<T> AddBuffer(Entity e) { return SetBuffer<T>(e); }
    template <Component T> void AppendToBuffer(Entity e, const T& value) {
        AppendIn(_main, MainKey, e, value);
    }
    template <Component T> void SetSharedComponent(Entity e, const T& value) {
        SharedIn(_main, MainKey, e, value);
    }
    template <Component T> void AddSharedComponent(Entity e, const T& value) {
        SharedIn(_main, MainKey, e, value);
    }
    // Attaches a managed object (non-owning).
    template <Component T> void AddComponentObject(Entity e, T* object) {
        static_assert(KindOf<T>() == ComponentKind::Managed, "AddComponentObject needs a managed type");
        void* p = object;
        std::memcpy(_main.Record(Detail::CommandOp::AddObject, TypeIndexOf<T>(), e, MainKey, sizeof(void*)),
                    &p, sizeof p);
    }
    void SetEnabled(Entity e, bool enabled) {
        if (enabled)
            RemoveComponent<Disabled>(e);
        else
            AddComponent<Disabled>(e);
    }

    ParallelWriter AsParallelWriter();

    // Applies every command, main-thread commands first in recording order, then
    // parallel ones by sort key; then clears the buffer.
    void Playback(EntityManager& em);
    void Clear();
    // Room for slots buffer contents (SetBuffer) of bytes bytes each on the recording thread.
    void ReserveRecordedBuffers(std::size_t slots, std::size_t bytes) { _main.ReserveBuffers(slots, bytes); }
    bool IsEmpty() const;
    int CommandCount() const;

private:
    static constexpr std::int32_t MainKey = INT32_MIN;

    Entity CreateIn(Detail::CommandStream& s, int sortKey, EntityArchetype archetype) {
        const int id = _placeholders.fetch_add(1, std::memory_order_relaxed);
        const Entity placeholder{-(id + 1), 0};
        Archetype* a = archetype.Raw();
        std::memcpy(
            s.Record(Detail::CommandOp::Create, InvalidTypeIndex, placeholder, sortKey, sizeof(Archetype*)),
            &a, sizeof a);
        return placeholder;
    }
    template <Component T>
    static void AddIn(Detail::CommandStream& s, int sortKey, Entity e, const T& value) {
        if constexpr (IsSharedKind(KindOf<T>()))
            SharedIn(s, sortKey, e, value);
        else if constexpr (std::is_empty_v<T> || KindOf<T>() == ComponentKind::Buffer ||
                           KindOf<T>() == ComponentKind::Managed)
            s.Record(Detail::CommandOp::Add, TypeIndexOf<T>(), e, sortKey, 0);
        else
            std::memcpy(s.Record(Detail::CommandOp::Add, TypeIndexOf<T>(), e, sortKey, sizeof(T)), &value,
                        sizeof(T));
    }
    template <Component T>
    static void SetIn(Detail::CommandStream& s, int sortKey, Entity e, const T& value) {
        if constexpr (IsSharedKind(KindOf<T>()))
            SharedIn(s, sortKey, e, value);
        else if constexpr (std::is_empty_v<T>)
            s.Record(Detail::CommandOp::Add, TypeIndexOf<T>(), e, sortKey, 0);
        else {
            static_assert(KindOf<T>() != ComponentKind::Buffer && KindOf<T>() != ComponentKind::Managed,
                          "use SetBuffer / AddComponentObject");
            std::memcpy(s.Record(Detail::CommandOp::Set, TypeIndexOf<T>(), e, sortKey, sizeof(T)), &value,
                        sizeof(T));
        }
    }
    template <Component T>
    static void AppendIn(Detail::CommandStream& s, int sortKey, Entity e, const T& value) {
        static_assert(KindOf<T>() == ComponentKind::Buffer, "AppendToBuffer needs a buffer element type");
        std::memcpy(s.Record(Detail::CommandOp::AppendBuffer, TypeIndexOf<T>(), e, sortKey, sizeof(T)),
                    &value, sizeof(T));
    }
    template <Component T>
    static void SharedIn(Detail::CommandStream& s, int sortKey, Entity e, const T& value) {
        static_assert(IsSharedKind(KindOf<T>()), "SetSharedComponent needs a shared component type");
        std::memcpy(s.Record(Detail::CommandOp::SetShared, TypeIndexOf<T>(), e, sortKey, sizeof(T)), &value,
                    sizeof(T));
    }

    Detail::CommandStream& ThreadStream();
    void PlayStream(EntityManager& em, Detail::CommandStream& s);
    void PlayCommand(EntityManager& em, Detail::CommandStream& s, const std::byte* at);
    Entity Resolve(Entity e) const;

    // Ordering scratch of parallel playback: 16 bytes
    struct ParallelRef {
        std::int32_t SortKey;
        std::int32_t Stream;
        std::size_t Offset;
    };

    Detail::CommandStream _main;
    std::vector<Detail::CommandStream> _threads;
    std::atomic<int> _placeholders{0};
    std::vector<Entity> _placeholderMap;
    std::vector<ParallelRef> _order;
};

} // namespace ECS
