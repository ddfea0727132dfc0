#pragma once
// What the duration clean-up needs of a pooled sound object whose play time is
// bounded by a countdown on its entity: once the countdown runs out, detach from
// the object it follows and fade out back to its pool. The sound layer implements
// it and attaches itself to its entity as this managed component.
#include "engine/ecs/ComponentTraits.h"

namespace Boosters {

class IDurationBoundSound {
public:
    ECS_MANAGED("Sound.IDurationBoundSound");
    virtual ~IDurationBoundSound() = default;
    // Plays for seconds from now (its countdown is that minus its fade-out).
    virtual void SetPlayDuration(float seconds) = 0;
    // Leaves its parent and starts the delayed decommission (fade-out, then back to the pool).
    virtual void DetachAndDecommissionDelayed() = 0;
};

} // namespace Boosters
