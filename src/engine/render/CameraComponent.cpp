/*
 * Keeps a Camera in step with the object's transform and registers it with the current Graphics
 * between OnEnable and OnDisable. Graphics is handed the address of _camera, so the registration
 * has to end before the component goes away.
 */
#include "engine/render/CameraComponent.h"

#include "engine/render/Graphics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

void CameraComponent::SyncPose() const {
    const Transform& t = GetTransform();
    _camera.Position = t.Position();
    _camera.Rotation = t.Rotation();
}

Camera& CameraComponent::GetCamera() {
    SyncPose();
    return _camera;
}

const Camera& CameraComponent::GetCamera() const {
    SyncPose();
    return _camera;
}

// Draws nothing; being a render source merely gets the pose refreshed for each draw.
void CameraComponent::SubmitDraws(Graphics&) {
    SyncPose();
}

void CameraComponent::OnEnable() {
    // Only a camera still bearing the default name takes its object's.
    if (_camera.Name == "Camera") _camera.Name = Object().Name();
    SyncPose();
    _graphics = Graphics::Current();
    if (!_graphics) return;
    _graphics->AddSource(this);
    _graphics->AddCamera(&_camera);
}

void CameraComponent::OnDisable() {
    // The remembered Graphics is used only while it is still the current one, since it may
    // otherwise no longer exist.
    if (_graphics && _graphics == Graphics::Current()) {
        _graphics->RemoveSource(this);
        _graphics->RemoveCamera(&_camera);
    }
    _graphics = nullptr;
}

} // namespace Engine
