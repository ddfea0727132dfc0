#pragma once
// The entity layout of a plant. A plant kind lists its components by stable
// type hash; every layout must hold the components every plant needs (plus the
// bending ones for kinds that bend) and never the moving-harvestable tag. A kind
// that lists no components gets exactly the required set.
#include <cstdint>
#include <string>
#include <vector>

namespace ECS {
class EntityArchetype;
class EntityManager;
} // namespace ECS

namespace Progress {
class PlantData;
}

namespace Field {

class PlantArchetype {
public:
    // Registers every component a plant can carry with the type registry, so
    // layouts given as hashes resolve. Idempotent.
    static void RegisterComponents();

    // Stable hashes every plant of such a kind must carry.
    static std::vector<std::uint64_t> RequiredHashes(bool canBeInclined);
    // The kind's layout: its own list, or the required set when it lists none.
    static std::vector<std::uint64_t> ComponentHashes(const Progress::PlantData& kind);
    // The cache key of that layout: the kind's own, or one derived from the required set.
    static std::uint64_t UniqueHash(const Progress::PlantData& kind);
    // Empty when the kind's layout is usable; otherwise what is wrong, naming the component.
    static std::string CheckLayout(const Progress::PlantData& kind);
    // The kind's archetype in entityManager, created once and cached by UniqueHash.
    static ECS::EntityArchetype GetCreateArchetype(const Progress::PlantData& kind,
                                                   ECS::EntityManager& entityManager);
};

} // namespace Field
