/*
 * Attaches a pooled accessory to a skin, lets its materials be overridden, and undoes this when it
 * goes back to the pool.
 */
#include "progress/SkinAccessory.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "progress/SkinAttach.h"

namespace Progress {

void SkinAccessory::Awake() {
    _looks.Capture(_renderers);
}

void SkinAccessory::AttachTo(Engine::Transform& parent) {
    AttachSkinPiece(GetTransform(), parent);
}

void SkinAccessory::SetRenderersTo(const Engine::Material* mat) {
    if (mat)
        _looks.SetLocked(mat);
    else
        _looks.Restore();
}

void SkinAccessory::SetMatPropBlock(const Engine::MaterialPropertyBlock& block) {
    _looks.SetBlock(block);
}

void SkinAccessory::Commission() {
    Object().SetActive(true);
}

void SkinAccessory::Decommission() {
    // Undo any material override before pooling, so the next user doesn't inherit it.
    _looks.Restore();
    Object().SetActive(false);
    GetTransform().SetParent(nullptr, false);
    ReturnToPool();
}

} // namespace Progress
