/*
 * Plays recorded commands back onto the entity manager and picks the stream each recording thread
 * writes to. Playback runs the main stream front to back, then gathers references to the commands
 * of the thread streams, sorts them and applies each through the same PlayCommand. Creations fill
 * a placeholder map as they run, so a later command finds its entity only if the creation was
 * played before it. AsParallelWriter sizes the streams and must run before jobs record; nothing
 * may record while Playback reads them.
 */
#include "engine/ecs/EntityCommandBuffer.h"

#include <algorithm>
#include <spdlog/spdlog.h>
#include <stdexcept>

#include <tbb/task_arena.h>

namespace ECS {

namespace Detail {
// At least doubles the capacity, starting from 4096 bytes: a need of 5000 with 4096 held gives
// 8192. The bytes move, so pointers returned by earlier Append calls are dead afterwards.
void ByteStream::Grow(std::size_t need) {
    std::size_t capacity = std::max<std::size_t>(need, std::max<std::size_t>(_capacity * 2, 4096));
    auto* fresh = static_cast<std::byte*>(::operator new (capacity, std::align_val_t{16}));
    if (_size > 0) std::memcpy(fresh, _data, _size);
    // The aligned delete has to match the alignment given to operator new.
    if (_data) ::operator delete (_data, std::align_val_t{16});
    _data = fresh;
    _capacity = capacity;
}
} // namespace Detail

using Detail::CommandHeader;
using Detail::CommandOp;
using Detail::CommandStream;

EntityCommandBuffer::EntityCommandBuffer() = default;

EntityCommandBuffer::ParallelWriter EntityCommandBuffer::AsParallelWriter() {
    // One stream per arena slot plus one for a thread outside any arena. The jobs run in the
    // scheduler's arenas, which may hold more threads than the caller's own arena (more workers
    // than cores): size for the larger of the two.
    const int concurrency = std::max(tbb::this_task_arena::max_concurrency(), Jobs::WorkerCount());
    const std::size_t slots = static_cast<std::size_t>(concurrency) + 1;
    // The list only grows, and growing it can move the streams, so no job may be recording at this
    // point. A concurrency of 8 needs 9 streams: 0 to 7 for arena slots and the last for a thread
    // outside.
    if (_threads.size() < slots) _threads.resize(slots);
    return ParallelWriter(this);
}

CommandStream& EntityCommandBuffer::ThreadStream() {
    const int slot = tbb::this_task_arena::current_thread_index();
    // With no streams this subtraction wraps to a huge value, which is why the check below tests
    // for an empty list before the index is used.
    const std::size_t outside = _threads.size() - 1;
    const std::size_t index = slot < 0 ? outside : static_cast<std::size_t>(slot);
    if (_threads.empty() || index > outside)
        throw std::logic_error("parallel command writer used on a thread it was not made for");
    return _threads[index];
}

bool EntityCommandBuffer::IsEmpty() const {
    return CommandCount() == 0;
}

int EntityCommandBuffer::CommandCount() const {
    int n = _main.Commands;
    for (const CommandStream& s : _threads)
        n += s.Commands;
    return n;
}

void EntityCommandBuffer::Clear() {
    _main.Clear();
    for (CommandStream& s : _threads)
        s.Clear();
    // Numbering restarts at zero, so placeholders handed out before a Clear must not be used in
    // commands recorded after it.
    _placeholders.store(0, std::memory_order_relaxed);
}

Entity EntityCommandBuffer::Resolve(Entity e) const {
    if (!e.IsPlaceholder()) return e;
    // Reverses the numbering of CreateIn: index -1 is map entry 0 and index -3 is entry 2. An id
    // beyond the map yields the null entity, as does one whose creation has not been played yet.
    const std::size_t id = static_cast<std::size_t>(-e.Index - 1);
    return id < _placeholderMap.size() ? _placeholderMap[id] : Entity::Null();
}

void EntityCommandBuffer::Playback(EntityManager& em) {
    if (JobScheduler::InJob()) throw std::logic_error("command buffers are played back on the main thread");
    // Clears the buffer on the way out even when a command throws. It is set up after the job
    // check, so a call refused there keeps its commands.
    struct ClearOnExit {
        EntityCommandBuffer& B;
        ~ClearOnExit() { B.Clear(); }
    } clear{*this};
    // Jobs still writing components finish before any command lands.
    if (JobScheduler::AnyJobsInFlight()) em.CompleteAllJobs();
    _placeholderMap.assign(static_cast<std::size_t>(_placeholders.load(std::memory_order_relaxed)),
                           Entity::Null());
    PlayStream(em, _main);
    _order.clear();
    for (std::size_t si = 0; si < _threads.size(); ++si) {
        const CommandStream& s = _threads[si];
        for (std::size_t at = 0; at < s.Bytes.Size();) {
            CommandHeader h;
            std::memcpy(&h, s.Bytes.Data() + at, sizeof h);
            // An offset is stored with the stream number because the command also needs its own
            // stream at playback, where its buffer contents live.
            _order.push_back(ParallelRef{h.SortKey, static_cast<std::int32_t>(si), at});
            // Steps over the header and the padded payload, matching what Record appended: a
            // 12-byte payload takes 16 bytes, so the next header is 32 + 16 = 48 bytes on.
            at += sizeof h + ((h.PayloadSize + 7u) & ~std::size_t{7});
        }
    }
    if (_order.empty()) return;
    // Commands of one sort key keep the order they were gathered in (stream, then recording
    // order): the same order a stable sort by key gives, without the buffer stable_sort allocates.
    std::sort(_order.begin(), _order.end(), [](const ParallelRef& a, const ParallelRef& b) {
        if (a.SortKey != b.SortKey) return a.SortKey < b.SortKey;
        if (a.Stream != b.Stream) return a.Stream < b.Stream;
        return a.Offset < b.Offset;
    });
    for (const ParallelRef& r : _order) {
        CommandStream& s = _threads[static_cast<std::size_t>(r.Stream)];
        PlayCommand(em, s, s.Bytes.Data() + r.Offset);
    }
}

void EntityCommandBuffer::PlayStream(EntityManager& em, CommandStream& s) {
    for (std::size_t at = 0; at < s.Bytes.Size();) {
        CommandHeader h;
        std::memcpy(&h, s.Bytes.Data() + at, sizeof h);
        PlayCommand(em, s, s.Bytes.Data() + at);
        at += sizeof h + ((h.PayloadSize + 7u) & ~std::size_t{7});
    }
}

// Applies one command starting at its header. Creation comes first because its target is still a
// placeholder with no entity behind it; the other operations resolve their target before acting.
void EntityCommandBuffer::PlayCommand(EntityManager& em, CommandStream& s, const std::byte* at) {
    CommandHeader h;
    // Copied out, as the stream is raw bytes rather than header objects.
    std::memcpy(&h, at, sizeof h);
    const std::byte* payload = at + sizeof h;
    if (h.Op == CommandOp::Create) {
        Archetype* a;
        std::memcpy(&a, payload, sizeof a);
        // A null archetype was recorded when the caller named none, and gives an entity created
        // without one.
        const Entity e = a != nullptr ? em.CreateEntity(EntityArchetype(a)) : em.CreateEntity();
        const std::size_t id = static_cast<std::size_t>(-h.Target.Index - 1);
        if (id < _placeholderMap.size()) _placeholderMap[id] = e;
        return;
    }
    const Entity e = Resolve(h.Target);
    if (h.Op == CommandOp::Set) {
        // The common case: the entity has the component, so this is a plain copy.
        if (void* p = em.ComponentPtrOrNull(e, h.Type)) {
            std::memcpy(p, payload, h.PayloadSize);
            return;
        }
    }
    if (!em.Exists(e)) return; // destroyed meanwhile (or never created): nothing to do
    const TypeRegistry& registry = TypeRegistry::Instance();
    if (h.Op == CommandOp::Destroy) {
        em.DestroyEntity(e);
        return;
    }
    const TypeInfo& info = registry.Get(h.Type);
    // A destroyed entity lingering on cleanup components only accepts cleanup ones.
    if (em.HasType(e, registry.CleanupEntityType()) && !info.IsCleanup() && h.Op != CommandOp::Remove) return;
    try {
        switch (h.Op) {
        case CommandOp::Add:
            em.AddType(e, h.Type);
            // Tags, buffers and managed types are recorded without a payload, so for them only the
            // type is added.
            if (h.PayloadSize > 0) em.SetComponentRaw(e, h.Type, payload);
            break;
        case CommandOp::Set:
            if (!em.HasType(e, h.Type)) em.AddType(e, h.Type);
            em.SetComponentRaw(e, h.Type, payload);
            break;
        case CommandOp::Remove:
            em.RemoveType(e, h.Type);
            break;
        case CommandOp::SetBuffer: {
            const std::vector<std::byte>& bytes = s.Buffers[static_cast<std::size_t>(h.Aux)];
            // The element count is the byte count over the element size, 48 bytes of 12-byte
            // elements being 4. The lower bound of 1 keeps a zero size from dividing by zero.
            em.SetBufferRaw(e, h.Type, bytes.data(),
                            static_cast<int>(bytes.size() / std::max<std::uint32_t>(1, info.ValueSize)));
            break;
        }
        case CommandOp::AppendBuffer: {
            // The type is added before the header is fetched, since a change of archetype
            // invalidates pointers into the entity's buffer.
            if (!em.HasType(e, h.Type)) em.AddType(e, h.Type);
            auto* header = static_cast<BufferHeader*>(em.ComponentPtrOrNull(e, h.Type));
            Detail::GrowBuffer(header, header->Length + 1, info.ValueSize);
            // Read after growing, which may have moved the elements from the chunk to the heap.
            std::byte* data = header->Heap ? header->Heap : reinterpret_cast<std::byte*>(header + 1);
            std::memcpy(data + static_cast<std::size_t>(header->Length) * info.ValueSize, payload,
                        info.ValueSize);
            ++header->Length;
            break;
        }
        case CommandOp::SetShared:
            em.SetSharedRaw(e, h.Type, payload);
            break;
        case CommandOp::AddObject: {
            void* object;
            std::memcpy(&object, payload, sizeof object);
            em.SetObjectRaw(e, h.Type, object);
            break;
        }
        default:
            break;
        }
    } catch (const std::invalid_argument& error) {
        // One bad command must not drop the rest of the buffer.
        spdlog::error("Command buffer playback: {} on entity ({}:{}) skipped: {}", info.Name, e.Index,
                      e.Version, error.what());
    }
}

} // namespace ECS
