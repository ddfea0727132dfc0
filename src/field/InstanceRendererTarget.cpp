/*
 * Hands a camera's settings to the instanced plant renderer on waking and withdraws them on
 * destruction. Without a world or a camera, Awake leaves _target null, and OnDestroy then has
 * nothing to undo.
 */
#include "field/InstanceRendererTarget.h"

#include "engine/ecs/World.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/SceneObject.h"
#include "field/InstanceRenderSystem.h"

namespace Field {

void InstanceRendererTarget::Awake() {
    if (!_camera) _camera = Object().GetComponent<Engine::CameraComponent>();
    ECS::World* world = ECS::World::DefaultGameObjectInjectionWorld;
    if (!world || !_camera) return;
    _target = &_camera->Settings();
    world->GetOrCreateSystem<Systems::InstanceRenderSystem>()->SetCamera(_target);
}

void InstanceRendererTarget::OnDestroy() {
    // The renderer outlives the camera object: never leave it pointing at a dead camera.
    ECS::World* world = ECS::World::DefaultGameObjectInjectionWorld;
    if (!world || !_target) return;
    // Looks up an existing system only, so teardown never creates one; a camera set since by
    // someone else stays.
    if (auto* system = world->GetExistingSystem<Systems::InstanceRenderSystem>();
        system && system->GetCamera() == _target)
        system->SetCamera(nullptr);
    _target = nullptr;
}

} // namespace Field
