#pragma once
// Components the runtime itself gives meaning to.
#include "engine/ecs/ComponentTraits.h"

namespace ECS {

// An entity carrying this tag is left out of queries unless they ask for it.
struct Disabled {
    ECS_COMPONENT("ECS.Disabled");
};

// Marks an entity that was destroyed while it held cleanup components; it
// lingers with only those until the last one is removed.
struct CleanupEntity {
    ECS_COMPONENT("ECS.CleanupEntity");
};

} // namespace ECS
