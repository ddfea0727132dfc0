/*
 * Turns the transforms of tagged entities to the world rotation held in their Rotation component.
 */
#include "world/hybrid_transformations/SyncRotationToTransformSystem.h"

#include "engine/scene/Transform.h"
#include "world/hybrid_transformations/Rotation.h"
#include "world/hybrid_transformations/SyncRotationToTransform.h"

namespace HybridTransformations {

void SyncRotationToTransformSystem::OnCreate() {
    SyncSystemBase::OnCreate();
    CreateWriteBackQuery<SyncRotationToTransform, Rotation>();
}

void SyncRotationToTransformSystem::OnUpdate() {
    // An entity with the tag but no Rotation is skipped, so its transform keeps the rotation it
    // had.
    ScheduleWriteBack<SyncRotationToTransform, Rotation>(
        [](Engine::Transform& t, const Rotation& v) { t.SetRotation(v.Value); });
}

} // namespace HybridTransformations
