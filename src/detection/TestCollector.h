#pragma once
// For test scenes: makes its own entity the harvester of a collector, so a scene can be checked
// without a harvester. When its entity is set up, the collector's container gets its entity and a
// HarvesterReference to this one.
#include "engine/scene/Behaviour.h"
#include "world/IEntitySupplier.h"

namespace EntitiesExt {
class EntityContainer;
}

namespace HarvestResources {

class TestCollector : public Engine::Behaviour, public EntitiesExt::IEntitySupplier {
public:
    EntitiesExt::EntityContainer* _collector = nullptr;

    void SetupEntity(ECS::Entity entity, ECS::EntityCommandBuffer& ecb) override;
};

} // namespace HarvestResources
