#pragma once
// The identity of the booster a pick-up entity holds, with the definition's
// rival-usage numbers copied in (so tracking needs no look-up to decide).
#include "boosters/BoosterId.h"
#include "engine/ecs/ComponentTraits.h"

namespace Boosters::Components {

// 80 bytes
struct BoosterData {
    ECS_COMPONENT("Boosters.Components.BoosterData");
    BoosterId Id;
    // Collected, it offers the advert bonus instead of acting at once (the user's).
    bool AdsBased = false;
    float AIUsageChance = 0.0f;
    float AIUsageDelayMin = 0.0f;
    float AIUsageDelayMax = 0.0f;
};

} // namespace Boosters::Components
