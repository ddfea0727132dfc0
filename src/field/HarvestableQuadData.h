#pragma once
// What the two plant and sheaf indexes store per element, and the trees built over them.
#include "engine/ecs/Entity.h"
#include "field/HarvestableQuadTree.h"
#include "field/OBB2DData.h"

namespace Field {

// A plant (or any harvestable that does not move). 8 bytes
struct HarvestableQuadData {
    ECS::Entity Entity;
};

// A moving harvestable with a box: a sheaf. 60 bytes
struct HarvestableQuadBoxData {
    ECS::Entity Entity;
    OBB2DData OBB;
};

using StaticHarvestableTree = HarvestableQuadTree<HarvestableQuadData>;
using DynamicHarvestableTree = HarvestableQuadTree<HarvestableQuadBoxData>;

// Both lookups build their tree with these: depth 6, 16 per leaf, room for 6144 elements.
inline constexpr int HarvestableLookupMaxDepth = 6;
inline constexpr int HarvestableLookupMaxElementsPerLeaf = 16;
inline constexpr int HarvestableLookupInitialCapacity = 6144;

} // namespace Field
