#pragma once
#include "engine/ecs/ComponentTraits.h"
#include "engine/ecs/Entity.h"

namespace EntitiesExt {

// Marks an entity as standing for another, main entity (a reel for its harvester).
// 8 bytes
struct EntityReference {
    ECS_COMPONENT("EntitiesExt.EntityReference");
    ECS::Entity Value{};
};

} // namespace EntitiesExt
