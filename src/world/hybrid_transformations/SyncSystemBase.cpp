/*
 * Fetches the transform registry that derived systems need before they can schedule a job.
 */
#include "world/hybrid_transformations/SyncSystemBase.h"

#include "engine/ecs/World.h"

namespace HybridTransformations {

void SyncSystemBase::OnCreate() {
    TransformContainer = GetWorld().GetOrCreateSystem<EntitiesExt::TransformContainer>();
}

} // namespace HybridTransformations
