#pragma once
#include "engine/ecs/ComponentTraits.h"

namespace Harvesters {

// Only the user's harvester carries it (from its template's component list).
struct ControlledByUser {
    ECS_COMPONENT("Harvesters.ControlledByUser");
};

} // namespace Harvesters
