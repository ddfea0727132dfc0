#pragma once
// A request entity: activate this booster on this harvester. A user's request
// also carries ControlledByUser and is handled on the next frame; a rival's
// carries DurationData (its delay) and is tried once that runs out.
#include "boosters/BoosterId.h"
#include "engine/ecs/ComponentTraits.h"
#include "engine/ecs/Entity.h"

namespace Boosters::Components {

// 80 bytes
struct BoosterActivationRequest {
    ECS_COMPONENT("Boosters.Components.BoosterActivationRequest");
    ECS::Entity Target;
    ::Boosters::BoosterId BoosterId;
    bool ApplyAdsBonus = false;
};

} // namespace Boosters::Components
