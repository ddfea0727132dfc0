#pragma once
#include "engine/ecs/ComponentTraits.h"

namespace Harvesters {

// A harvester that collisions cannot kill (given and taken by boosters).
struct Invulnerable_Tag {
    ECS_COMPONENT("Harvesters.Invulnerable_Tag");
};

} // namespace Harvesters
