#pragma once
// Points a collector's detector (a reel, a gathering area) at the harvester it works for, so what
// it hits is harvested for that harvester. Further containers (say, the inclinator of the same
// area) can be pointed at the same harvester with it.
#include "engine/ecs/Entity.h"
#include "engine/scene/Behaviour.h"
#include "world/IEntitySupplier.h"

#include <glm/vec3.hpp>

#include <vector>

namespace EntitiesExt {
class EntityContainer;
}

namespace HarvestResources {

class HarvestCollector : public Engine::Behaviour, public EntitiesExt::IEntitySupplier {
public:
    // Designer fields, in declaration order.
    EntitiesExt::EntityContainer* _entityContainer = nullptr;
    std::vector<EntitiesExt::EntityContainer*> _setMachineReferenceFor;

    // World position of the collector.
    glm::vec3 Position() const;
    // The collector's reach: its local scale x.
    float GatheringRadius() const;
    void SetGatheringRadius(float radius);
    void SetActive(bool state);
    // Points the collector's entity, then each further container's (created when needed), at the
    // harvester. Nothing while the collector's own container has no entity yet.
    void SetHarvesterReference(ECS::Entity harvesterEntity);
    // Makes the layouts the entities take once pointed at a harvester, ahead of play (a collector
    // switched off until a booster opens it would otherwise make them then).
    void PrepareLayouts() const;

    void SetupEntity(ECS::Entity entity, ECS::EntityCommandBuffer& ecb) override;
};

} // namespace HarvestResources
