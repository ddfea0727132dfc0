#pragma once
#include "field/PlantsSpawnDot.h"

#include <string>
#include <vector>

namespace Field {

// A designer-placed group of tile origins; field generation fills each group with one plant kind.
struct GroupPlantsSpawnDots {
    std::string _autoAssignFrom; // authoring aid: the name of the parent the dots were taken from
    std::vector<PlantsSpawnDot> spawnDots;
};

} // namespace Field
