#pragma once
// What the collected-plants step hands a harvester. The harvester lives above this folder, so it
// implements this and attaches itself to its entity as this managed component (besides its own);
// every entity carrying it is offered the harvest its collectors hit.
#include "engine/ecs/ComponentTraits.h"

#include <glm/vec2.hpp>

#include <cstdint>

namespace Progress {
class PlantData;
}

namespace HarvestResources {

class IHarvestGatherer {
public:
    ECS_MANAGED("HarvestResources.IHarvestGatherer");
    virtual ~IHarvestGatherer() = default;

    // Books harvest of a kind: a plant's cost, or the value a sheaf carried.
    virtual void GatherHarvestable(const Progress::PlantData* data, std::int64_t cropValue) = 0;
    // One cut plant at a ground point (x, z).
    virtual void GatherPlant(const glm::vec2& pos2D, const Progress::PlantData* data) = 0;
    // One collected sheaf at a ground point (x, z).
    virtual void GatherSheaf(const glm::vec2& pos2D, const Progress::PlantData* data) = 0;
    // Called once after a frame's plants, and once after its sheaves.
    virtual void CheckLevelUp() = 0;
};

} // namespace HarvestResources
