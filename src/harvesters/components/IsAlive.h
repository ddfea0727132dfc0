#pragma once
#include "engine/ecs/ComponentTraits.h"

namespace Harvesters {

// On a harvester's entity while it is alive; follows the harvester's own dead
// flag one begin-frame playback later.
struct IsAlive {
    ECS_COMPONENT("Harvesters.IsAlive");
};

} // namespace Harvesters
