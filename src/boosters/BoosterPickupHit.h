#pragma once
// One contact between a pick-up and a collecting detector, queued in a frame's
// pick-up pass and handed to booster tracking after the passes.
#include "boosters/components/BoosterData.h"
#include "engine/ecs/Entity.h"

namespace Boosters {

class BoosterPickup;

// 104 bytes
struct BoosterPickupHit {
    ECS::Entity Harvester;
    bool IsControlledByUser = false;
    Components::BoosterData BoosterData;
    BoosterPickup* Pickup = nullptr;
};

} // namespace Boosters
