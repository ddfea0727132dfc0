/*
 * Decides which components a plant entity carries and gets the matching archetype. A kind's own
 * component list is used whole when it has one; otherwise the list is built here from the fixed
 * set plus, for kinds that bend, the inclination set. CheckLayout reports whether a kind's list
 * fits these sets, while GetCreateArchetype passes the list on without that check.
 */
#include "field/PlantArchetype.h"

#include "engine/ecs/EntityManager.h"
#include "engine/ecs/TypeHash.h"
#include "engine/ecs/TypeRegistry.h"
#include "field/components/Dynamic_Tag.h"
#include "field/components/HarvestableData.h"
#include "field/components/InclinationData.h"
#include "field/components/InsertToInstancedRenderer_Tag.h"
#include "field/components/InstancedMeshData.h"
#include "field/components/RadiusData.h"
#include "field/components/Rendering_Tag.h"
#include "progress/PlantData.h"
#include "world/ArchetypeLookup.h"
#include "world/hybrid_transformations/Position.h"
#include "world/hybrid_transformations/Position2D.h"
#include "world/hybrid_transformations/TRSData.h"

#include <algorithm>

namespace Field {

using HybridTransformations::Position;
using HybridTransformations::Position2D;
using HybridTransformations::TRSData;

namespace {

template <class T> std::uint64_t H() {
    return ECS::StableHashOf<T>();
}

template <class T> std::string NameOf() {
    return std::string(ECS::ComponentTraits<T>::Name);
}

// Pairs the hash used for comparing with the name that CheckLayout puts in its messages.
struct Named {
    std::uint64_t Hash;
    std::string Name;
};

std::vector<Named> Always() {
    return {{H<HarvestableData>(), NameOf<HarvestableData>()},
            {H<Position2D>(), NameOf<Position2D>()},
            {H<RadiusData>(), NameOf<RadiusData>()},
            {H<TRSData>(), NameOf<TRSData>()},
            {H<InstancedMeshData>(), NameOf<InstancedMeshData>()},
            {H<InsertToInstancedRenderer_Tag>(), NameOf<InsertToInstancedRenderer_Tag>()},
            {H<Rendering_Tag>(), NameOf<Rendering_Tag>()}};
}

std::vector<Named> Inclinable() {
    return {{H<InclinationData>(), NameOf<InclinationData>()}, {H<Position>(), NameOf<Position>()}};
}

} // namespace

// Keep this in step with Always and Inclinable: CheckLayout reports a listed hash as unknown when
// the registry has no type for it.
void PlantArchetype::RegisterComponents() {
    ECS::TypeRegistry& r = ECS::TypeRegistry::Instance();
    r.Register<HarvestableData>();
    r.Register<Position2D>();
    r.Register<RadiusData>();
    r.Register<TRSData>();
    r.Register<InstancedMeshData>();
    r.Register<InsertToInstancedRenderer_Tag>();
    r.Register<Rendering_Tag>();
    r.Register<InclinationData>();
    r.Register<Position>();
    r.Register<Dynamic_Tag>();
}

// Gives 7 hashes, or 9 for a kind that can be inclined.
std::vector<std::uint64_t> PlantArchetype::RequiredHashes(bool canBeInclined) {
    std::vector<std::uint64_t> out;
    for (const Named& n : Always())
        out.push_back(n.Hash);
    if (canBeInclined)
        for (const Named& n : Inclinable())
            out.push_back(n.Hash);
    return out;
}

std::vector<std::uint64_t> PlantArchetype::ComponentHashes(const Progress::PlantData& kind) {
    // A listed layout replaces the default entirely; nothing required is added to it, which is why
    // CheckLayout looks for gaps.
    if (!kind.ComponentHashes().empty()) return kind.ComponentHashes();
    return RequiredHashes(kind.CanBeInclined());
}

// The stored key counts only together with a non-empty list; if it is 0, the key is computed from
// the hashes instead.
std::uint64_t PlantArchetype::UniqueHash(const Progress::PlantData& kind) {
    if (!kind.ComponentHashes().empty() && kind.UniqueComponentsHash() != 0)
        return kind.UniqueComponentsHash();
    // The same set gives the same key whatever order it is listed in.
    std::vector<std::uint64_t> hashes = ComponentHashes(kind);
    // Sorts a copy, so the kind's own list keeps its order.
    std::sort(hashes.begin(), hashes.end());
    return ECS::Fnv1a64Bytes(hashes.data(), hashes.size() * sizeof(std::uint64_t));
}

// Returns an empty string when no problem is found, otherwise a message about the first one. The
// types are registered first because the last check asks the registry.
std::string PlantArchetype::CheckLayout(const Progress::PlantData& kind) {
    RegisterComponents();
    const std::vector<std::uint64_t> listed = ComponentHashes(kind);
    const auto has = [&](std::uint64_t h) {
        return std::find(listed.begin(), listed.end(), h) != listed.end();
    };
    for (const Named& n : Always())
        if (!has(n.Hash)) return "its entity layout lacks " + n.Name + ", which every plant carries";
    if (kind.CanBeInclined())
        for (const Named& n : Inclinable())
            if (!has(n.Hash)) return "it bends, but its entity layout lacks " + n.Name;
    if (has(H<Dynamic_Tag>()))
        return "its entity layout holds " + NameOf<Dynamic_Tag>() + "; plants never move";
    // Runs last, so a lacking or forbidden component is named before an unknown hash.
    for (std::uint64_t h : listed)
        if (!ECS::TypeRegistry::Instance().FindByHash(h))
            return "its entity layout lists the unknown component hash " + std::to_string(h);
    return {};
}

ECS::EntityArchetype PlantArchetype::GetCreateArchetype(const Progress::PlantData& kind,
                                                        ECS::EntityManager& entityManager) {
    RegisterComponents();
    const std::vector<std::uint64_t> hashes = ComponentHashes(kind);
    // The hashes go in as listed; sorting affects only a computed key.
    return EntitiesExt::ArchetypeLookup::GetCreateArchetype(UniqueHash(kind), hashes, entityManager);
}

} // namespace Field
