/*
 * Reaches the transform and scene through the behaviour's object, and has the scene refresh the
 * behaviour when its enabled flag really changes.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

Transform& Behaviour::GetTransform() const {
    return _object->GetTransform();
}

Scene& Behaviour::GetScene() const {
    return _object->GetScene();
}

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The flag is already updated when the scene looks; without an object, only the flag changes.
    if (_object) _object->GetScene().RefreshBehaviour(*this);
}

} // namespace Engine
