#pragma once
// Marks the user's harvester: its entity carries this behaviour as a
// component object, and its creation is announced on the hub.
#include "engine/ecs/ComponentTraits.h"
#include "engine/scene/Behaviour.h"
#include "world/IEntitySupplier.h"

namespace EntitiesExt {
class EntityContainer;
}

namespace Harvesters {

class PlayerHarvester : public Engine::Behaviour, public EntitiesExt::IEntitySupplier {
public:
    ECS_MANAGED("Harvesters.PlayerHarvester");

    EntitiesExt::EntityContainer* _entityContainer = nullptr;

    // Attaches itself and fires Hub.UserHarvesterSpawned with the entity.
    void SetupEntity(ECS::Entity entity, ECS::EntityCommandBuffer& ecb) override;

protected:
    void Awake() override;
};

} // namespace Harvesters
