/*
 * Records an inclinator's reach and publishes it as InclinatorData; entity setup runs the same
 * update as a direct call.
 */
#include "field/Inclinator.h"

#include "engine/scene/Transform.h"
#include "field/components/InclinatorData.h"
#include "world/EntityContainer.h"

namespace Field {

void Inclinator::UpdateExtents() {
    const glm::vec3& scale = GetTransform().LocalScale();
    _largestExtentLength = scale.z > scale.x ? scale.z : scale.x;
    // Without a container the reach is still stored locally.
    if (_entityContainer != nullptr) _entityContainer->AddSet(InclinatorData{_largestExtentLength});
}

void Inclinator::SetupEntity(ECS::Entity, ECS::EntityCommandBuffer&) {
    UpdateExtents();
}

} // namespace Field
