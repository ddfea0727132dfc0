/*
 * Moves the camera's field of view between the menu and the skin value when the skin screen opens
 * or closes. The hub signals call InterpolateFOVTo, which records both ends and the start time,
 * and Update then writes the value each frame until the target is reached.
 */
#include "presentation/SkinCamera.h"

#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace Presentation {

void SkinCamera::Awake() {
    _camera = Object().GetComponent<Engine::CameraComponent>();
    Core::Hub::SkinScreenOpened.Subscribe([this] { InterpolateFOVTo(_mainMenuFOV, _skinFOV); }).AddTo(_ltt);
    Core::Hub::SkinScreenClosed.Subscribe([this] { InterpolateFOVTo(_skinFOV, _mainMenuFOV); }).AddTo(_ltt);
}

void SkinCamera::OnDestroy() {
    _ltt.Dispose();
}

double SkinCamera::Now() const {
    return GetScene().Loop().Time().GameTime;
}

// Starts from startFOV, not from the present value, and replaces a run still in progress.
void SkinCamera::InterpolateFOVTo(float startFOV, float targetFOV) {
    _startFOV = startFOV;
    _targetFOV = targetFOV;
    _startTime = Now();
    _interpolating = true;
    if (_camera) _camera->Settings().FieldOfView = startFOV;
}

void SkinCamera::Update() {
    if (!_interpolating) return;
    // A zero duration jumps straight to the target; so does reduced motion (a cut, not a zoom).
    const bool cut = Engine::Tweening::TweenManager::Of(GetScene().Loop()).ReducedMotion();
    // From 60 to 24 over 1 second, 0.25 seconds in gives t = 0.25 and a field of view of 60 - 36 *
    // 0.25 = 51. The clamp keeps a long frame from overshooting.
    const float t = _duration > 0.0f && !cut
                        ? std::clamp(static_cast<float>((Now() - _startTime) / _duration), 0.0f, 1.0f)
                        : 1.0f;
    if (_camera) _camera->Settings().FieldOfView = _startFOV + (_targetFOV - _startFOV) * t;
    // Cleared after the write above, so the last frame still sets the target.
    if (t >= 1.0f) _interpolating = false;
}

} // namespace Presentation
