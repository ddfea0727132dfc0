#pragma once
// An inclinator of a harvester: a detector whose shapes cover the area around the machine and
// whose hits bend plants. Its reach is the larger of its object's local scale x and z.
#include "engine/scene/Behaviour.h"
#include "world/IEntitySupplier.h"

namespace EntitiesExt {
class EntityContainer;
}

namespace Field {

class Inclinator : public Engine::Behaviour, public EntitiesExt::IEntitySupplier {
public:
    // Designer fields, in declaration order.
    float _largestExtentLength = 0.0f;
    EntitiesExt::EntityContainer* _entityContainer = nullptr;

    // Takes the reach from the local scale (x when z is NaN) and gives it to the entity through
    // the container's command buffer.
    void UpdateExtents();
    void SetupEntity(ECS::Entity entity, ECS::EntityCommandBuffer& ecb) override;
};

} // namespace Field
