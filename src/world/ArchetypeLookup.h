#pragma once
// Entity layouts cached by one 64-bit hash of their component set, so the many
// containers of one kind share one layout and pay one hash look-up each.
#include "engine/ecs/EntityManager.h"

#include <cstdint>
#include <span>
#include <unordered_map>

namespace EntitiesExt {

class ArchetypeLookup {
public:
    static constexpr std::size_t Capacity = 1024;

    // Prepares the cache (program load, before the splash screen).
    static void Initialize();
    // The layout for uniqueHash in entityManager, made from the stable type
    // hashes on first use. An unknown type hash is an argument error.
    static ECS::EntityArchetype GetCreateArchetype(std::uint64_t uniqueHash,
                                                   std::span<const std::uint64_t> typeHashes,
                                                   ECS::EntityManager& entityManager);
    // Number of cached layouts.
    static std::size_t Count();
    // Forgets every cached layout (a world was destroyed, or between tests).
    static void Reset();

private:
    struct Entry {
        ECS::EntityManager* Manager;
        ECS::EntityArchetype Archetype;
    };
    static std::unordered_map<std::uint64_t, Entry>& Lookup();
};

} // namespace EntitiesExt
