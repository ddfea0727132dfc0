/*
 * Hands out dense indices to component types, keyed by stable hash. Registration and hash lookup
 * take the mutex, while lookup by index reads a fixed array without it, so an entry must not move
 * or change once it is in.
 */
#include "engine/ecs/TypeRegistry.h"

#include "engine/ecs/BuiltinComponents.h"

#include <stdexcept>

namespace ECS {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

// Uses the member Register, since TypeIndexOf would re-enter Instance() while its static is still
// being initialised.
TypeRegistry::TypeRegistry() : _byIndex(new const TypeInfo*[MaxTypes]) {
    _disabled = Register<Disabled>();
    _cleanupEntity = Register<CleanupEntity>();
}

TypeIndex TypeRegistry::RegisterInfo(TypeInfo info) {
    std::lock_guard lock(_mutex);
    if (auto it = _byHash.find(info.StableHash); it != _byHash.end()) {
        const TypeInfo& existing = *_byIndex[static_cast<std::size_t>(it->second)];
        // The same hash under the same name yields the first index, and the new info is dropped.
        if (existing.Name != info.Name)
            throw std::logic_error("component type hash collision: \"" + info.Name + "\" and \"" +
                                   existing.Name + "\"");
        return it->second;
    }
    const int index = _count.load(std::memory_order_relaxed);
    if (index >= MaxTypes) throw std::length_error("too many component types");
    info.Index = index;
    _infos.push_back(std::move(info));
    // A deque keeps element addresses on push_back, so this pointer survives later registrations.
    _byIndex[static_cast<std::size_t>(index)] = &_infos.back();
    _byHash.emplace(_infos.back().StableHash, index);
    // Stored last, so a thread that reads the new count through Count() also sees the filled slot.
    _count.store(index + 1, std::memory_order_release);
    return index;
}

const TypeInfo* TypeRegistry::FindByHash(std::uint64_t stableHash) const {
    std::lock_guard lock(_mutex);
    auto it = _byHash.find(stableHash);
    return it == _byHash.end() ? nullptr : _byIndex[static_cast<std::size_t>(it->second)];
}

} // namespace ECS
