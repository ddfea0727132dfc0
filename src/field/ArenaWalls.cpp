/*
 * Builds the wall bodies once from the layout's colliders, as query-only static boxes under a
 * shared parent. A layout without colliders still yields that parent, childless.
 */
#include "field/ArenaWalls.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "field/FieldLayout.h"

namespace Field {

Engine::SceneObject& ArenaWalls::Build(Engine::SceneObject& root, const FieldLayout& layout) {
    Engine::Scene& scene = root.GetScene();
    Engine::SceneObject& walls = scene.CreateObject("Walls", &root);
    for (const WallCollider& c : layout.Colliders) {
        Engine::SceneObject& wall = scene.CreateObject(c.Name.empty() ? "Wall" : c.Name, &walls);
        // Relative to the parent, so the walls follow root when the level is placed elsewhere.
        wall.GetTransform().SetLocalPosition(c.Center);
        auto& collider = wall.AddComponent<Engine::Physics::BoxCollider>(c.Size);
        collider.SetLayer(WallLayer);
        collider.SetBodyKind(Engine::Physics::BodyKind::Static);
        // Walls turn harvesters through casts alone; nothing touches them.
        collider.SetQueryOnly(true);
    }
    return walls;
}

} // namespace Field
