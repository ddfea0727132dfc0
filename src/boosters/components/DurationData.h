#pragma once
// Seconds left of a timed entity (a pick-up on the field, an active booster, a
// rival's delayed booster use). The tick system counts it down while a match
// runs and tags the entity with Expired_Tag when it reaches zero.
#include "engine/ecs/ComponentTraits.h"

namespace Boosters::Components {

// 4 bytes
struct DurationData {
    ECS_COMPONENT("Boosters.Components.DurationData");
    float Value = 0.0f;

    DurationData() = default;
    explicit DurationData(float value) : Value(value) {}
};

} // namespace Boosters::Components
