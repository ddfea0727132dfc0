/*
 * Publishes this object's camera through static pointers on Awake and switches its field of view
 * when a game starts or ends. Until the first of those signals arrives, the camera keeps the field
 * of view it already had. The handlers capture this, so OnDestroy disposes _ltt to end both
 * subscriptions.
 */
#include "presentation/UICamera.h"

#include "core/signals/Hub.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/SceneObject.h"

namespace Presentation {

void UICamera::ResetForTests() {
    s_camera = nullptr;
    s_cameraTrm = nullptr;
}

void UICamera::Awake() {
    _camera = Object().GetComponent<Engine::CameraComponent>();
    _cameraTrm = &GetTransform();
    s_camera = _camera;
    s_cameraTrm = _cameraTrm;
    Core::Hub::GameStarted.Subscribe([this] { SetFOV(_inGameFov); }).AddTo(_ltt);
    Core::Hub::GameOver.Subscribe([this](const Core::GameOverData&) { SetFOV(_mainMenuFov); }).AddTo(_ltt);
}

// Clears the statics only while they still point at this camera: if a second one awoke later,
// destroying the first leaves the second published.
void UICamera::OnDestroy() {
    _ltt.Dispose();
    // A destroyed camera must not stay reachable.
    if (s_cameraTrm == _cameraTrm) ResetForTests();
}

void UICamera::SetFOV(float fov) {
    if (_camera) _camera->Settings().FieldOfView = fov;
}

} // namespace Presentation
