/*
 * Hangs a pooled drone model under its carrier and shows it; Decommission hides and detaches it
 * before ReturnToPool, so it keeps no former carrier.
 */
#include "progress/SkinModel.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "progress/SkinAttach.h"

namespace Progress {

void SkinModel::AttachTo(Engine::Transform& parent, const glm::vec3& offset) {
    AttachSkinPiece(GetTransform(), parent, offset);
}

void SkinModel::Commission() {
    Object().SetActive(true);
}

void SkinModel::Decommission() {
    Object().SetActive(false);
    GetTransform().SetParent(nullptr, false);
    ReturnToPool();
}

} // namespace Progress
