#pragma once
// A behaviour that fills in its object's entity when the container creates it.
#include "engine/ecs/Entity.h"

namespace ECS {
class EntityCommandBuffer;
}

namespace EntitiesExt {

class IEntitySupplier {
public:
    virtual ~IEntitySupplier() = default;
    // Managed objects attached here are there at once; values recorded into
    // ecb appear at the start of the next frame.
    virtual void SetupEntity(ECS::Entity entity, ECS::EntityCommandBuffer& ecb) = 0;
};

} // namespace EntitiesExt
