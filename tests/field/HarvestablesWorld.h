#pragma once
// The game's entity world with the field's systems in their frame order, run by a headless app
// loop, and helpers that plant plants, ask for index rebuilds and drop sheaves directly.
#include "../world/WorldFixture.h"

#include "core/UpdateSystem.h"
#include "field/FieldSystems.h"
#include "field/components/BoxData.h"
#include "field/components/Dynamic_Tag.h"
#include "field/components/HarvestableData.h"
#include "field/components/InclinationData.h"
#include "field/components/RadiusData.h"
#include "field/components/RebuildHarvestableRequest.h"
#include "world/hybrid_transformations/Position.h"
#include "world/hybrid_transformations/Position2D.h"
#include "world/hybrid_transformations/TRSData.h"

#include <algorithm>
#include <vector>

namespace FieldTests {

using HybridTransformations::Position;
using HybridTransformations::Position2D;
using HybridTransformations::TRSData;

class HarvestablesWorld : public WorldTests::WorldFixture {
protected:
    void RegisterMoreSystems(ECS::SystemTypeRegistry& registry) override {
        registry.Register<Core::UpdateSystem>();
        Field::RegisterFieldSystems(registry);
    }

    // A plant of radius at p of the kind with resourceId; bending kinds also get a pose.
    ECS::Entity Plant(glm::vec2 p, float radius = 0.3f, int resourceId = 0, bool bends = false) {
        const ECS::Entity e = em().CreateEntity();
        em().AddComponentData(e, Field::HarvestableData{resourceId});
        em().AddComponentData(e, Position2D{p});
        em().AddComponentData(e, Field::RadiusData{radius});
        if (bends) {
            em().AddComponentData(e, Field::InclinationData{25.0f, 0.5f, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)});
            em().AddComponentData(e, Position{{p.x, 0.0f, p.y}});
            em().AddComponentData(e, TRSData{});
        }
        return e;
    }
    // Asks the plant index to be rebuilt in the next frame.
    ECS::Entity RequestRebuild() {
        const ECS::Entity e = em().CreateEntity();
        em().AddComponent<Field::RebuildHarvestableRequest>(e);
        return e;
    }
    // A moving harvestable with its box at center (a sheaf, as far as the field knows). Its radius
    // is large enough for the index margin (0.7 of it) to offer the sheaf to every box it reaches.
    ECS::Entity Sheaf(glm::vec2 center, glm::vec2 halfExtents, float yaw = 0.0f, int resourceId = 0) {
        const ECS::Entity e = em().CreateEntity();
        em().AddComponentData(e, Field::HarvestableData{resourceId});
        em().AddComponentData(e, Position2D{center});
        em().AddComponentData(e, Field::RadiusData{glm::length(halfExtents) / 0.7f});
        em().AddComponentData(e, Field::BoxData{Field::OBB2DData(center, halfExtents, yaw)});
        em().AddComponent<Field::Dynamic_Tag>(e);
        return e;
    }
};

inline std::vector<ECS::Entity> Sorted(std::vector<ECS::Entity> v) {
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace FieldTests
