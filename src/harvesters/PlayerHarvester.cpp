/*
 * Finds the entity container on its own object unless one was set, and adds itself there before
 * the hub announces the entity. Without a container the announcement still goes out.
 */
#include "harvesters/PlayerHarvester.h"

#include "core/signals/Hub.h"
#include "engine/scene/SceneObject.h"
#include "world/EntityContainer.h"

namespace Harvesters {

void PlayerHarvester::Awake() {
    if (!_entityContainer) _entityContainer = Object().GetComponent<EntitiesExt::EntityContainer>();
}

void PlayerHarvester::SetupEntity(ECS::Entity entity, ECS::EntityCommandBuffer&) {
    if (_entityContainer) _entityContainer->Add<PlayerHarvester>(this);
    Core::Hub::UserHarvesterSpawned.OnNext(entity);
}

} // namespace Harvesters
