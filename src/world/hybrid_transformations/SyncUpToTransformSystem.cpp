#include "world/hybrid_transformations/SyncUpToTransformSystem.h"

#include "engine/scene/Transform.h"
#include "world/hybrid_transformations/SyncUpToTransform.h"
#include "world/hybrid_transformations/UpDirection.h"

namespace HybridTransformations {

namespace {
// Columns (r, s, f) with f = +z: forward stays on world +z, up becomes u without its z part.
glm::quat LookRotationForwardZ(const glm::vec3& up) {
    const glm::vec3 f(0.0f, 0.0f, 1.0f);
    const glm::vec3 r = glm::normalize(glm::cross(up, f));
    const glm::vec3 s = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, s, f));
}
} // namespace

void SyncUpToTransformSystem::OnCreate() {
    SyncSystemBase::OnCreate();
    CreateWriteBackQuery<SyncUpToTransform, UpDirection>();
}

void SyncUpToTransformSystem::OnUpdate() {
    ScheduleWriteBack<SyncUpToTransform, UpDirection>(
        [](Engine::Transform& t, const UpDirection& u) { t.SetRotation(LookRotationForwardZ(u.Value)); });
}

} // namespace HybridTransformations
