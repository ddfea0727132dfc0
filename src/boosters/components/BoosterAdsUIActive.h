#pragma once
// Present (on any one entity) while an advert offer for a booster is on screen:
// the pick-up system leaves the user's further advert pick-ups on the field.
#include "engine/ecs/ComponentTraits.h"

namespace Boosters::Components {

struct BoosterAdsUIActive {
    ECS_COMPONENT("Boosters.Components.BoosterAdsUIActive");
};

} // namespace Boosters::Components
