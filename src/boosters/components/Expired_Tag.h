#pragma once
// The countdown of this entity has run out. Owners act on it in the
// after-simulation group; the clean-up system then drops it with the countdown.
#include "engine/ecs/ComponentTraits.h"

namespace Boosters::Components {

struct Expired_Tag {
    ECS_COMPONENT("Boosters.Components.Expired_Tag");
};

} // namespace Boosters::Components
