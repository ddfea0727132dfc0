/*
 * Stores only an id and looks the transform up on each Resolve, so callers should resolve again on
 * every tick instead of keeping the pointer.
 */
#include "ai/SheafSelection.h"

#include "engine/scene/Scene.h"

namespace AI {

void SheafSelection::Select(const Engine::Transform& sheaf) {
    Sheaf = sheaf.Object().Id();
}

Engine::Transform* SheafSelection::Resolve(const Engine::Scene& scene) const {
    if (Sheaf.IsNull()) return nullptr;
    Engine::SceneObject* obj = scene.Resolve(Sheaf);
    return obj ? &obj->GetTransform() : nullptr;
}

} // namespace AI
