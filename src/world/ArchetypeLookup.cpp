/*
 * Keeps one static map from a component-set hash to an entity layout and the manager that made it.
 * A miss turns the type hashes into component types, has the manager create the layout and stores
 * it for the next caller.
 */
#include "world/ArchetypeLookup.h"

#include "engine/ecs/ComponentType.h"

#include <vector>

namespace EntitiesExt {

std::unordered_map<std::uint64_t, ArchetypeLookup::Entry>& ArchetypeLookup::Lookup() {
    static std::unordered_map<std::uint64_t, Entry> lookup = [] {
        std::unordered_map<std::uint64_t, Entry> m;
        m.reserve(Capacity);
        return m;
    }();
    return lookup;
}

void ArchetypeLookup::Initialize() {
    Lookup();
}

ECS::EntityArchetype ArchetypeLookup::GetCreateArchetype(std::uint64_t uniqueHash,
                                                         std::span<const std::uint64_t> typeHashes,
                                                         ECS::EntityManager& entityManager) {
    auto& lookup = Lookup();
    // The manager is compared by address, so the cache must be cleared when a world goes, before a
    // new manager can take the same address.
    auto it = lookup.find(uniqueHash);
    // A layout belongs to one entity manager; one cached for another world is made anew.
    if (it != lookup.end() && it->second.Manager == &entityManager) return it->second.Archetype;
    std::vector<ECS::ComponentType> types;
    types.reserve(typeHashes.size());
    for (std::uint64_t h : typeHashes)
        types.push_back(ECS::ComponentType::FromStableHash(h));
    ECS::EntityArchetype archetype = entityManager.CreateArchetype(types);
    // Overwrites an entry made by another manager, so a hash holds one layout at a time.
    lookup[uniqueHash] = Entry{&entityManager, archetype};
    return archetype;
}

std::size_t ArchetypeLookup::Count() {
    return Lookup().size();
}

void ArchetypeLookup::Reset() {
    Lookup().clear();
}

} // namespace EntitiesExt
