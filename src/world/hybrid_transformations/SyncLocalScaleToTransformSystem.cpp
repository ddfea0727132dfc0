/*
 * Pushes the scale of tagged entities into their scene transforms, using the query and job helpers
 * of SyncSystemBase.
 */
#include "world/hybrid_transformations/SyncLocalScaleToTransformSystem.h"

#include "engine/scene/Transform.h"
#include "world/hybrid_transformations/LocalScale.h"
#include "world/hybrid_transformations/SyncLocalScaleToTransform.h"

namespace HybridTransformations {

void SyncLocalScaleToTransformSystem::OnCreate() {
    // Sets the registry pointer that ScheduleWriteBack dereferences; without this call it would
    // stay null.
    SyncSystemBase::OnCreate();
    CreateWriteBackQuery<SyncLocalScaleToTransform, LocalScale>();
}

void SyncLocalScaleToTransformSystem::OnUpdate() {
    ScheduleWriteBack<SyncLocalScaleToTransform, LocalScale>(
        [](Engine::Transform& t, const LocalScale& v) { t.SetLocalScale(v.Value); });
}

} // namespace HybridTransformations
