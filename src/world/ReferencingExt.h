#pragma once
// Resolving entities that stand for another, main entity.
#include "engine/ecs/EntityManager.h"
#include "world/entities_ext/EntityReference.h"

namespace EntitiesExt {

struct ReferencingExt {
    // Replaces entity with the one its EntityReference names, when it has one.
    static void AsMainEntity(ECS::Entity& entity, const ECS::ComponentLookup<EntityReference>& references) {
        EntityReference ref;
        if (references.TryGetComponent(entity, ref)) entity = ref.Value;
    }
};

} // namespace EntitiesExt
