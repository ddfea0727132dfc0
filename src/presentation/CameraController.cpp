/*
 * Places the camera relative to a tracked object and turns a normalised zoom into distance and
 * height through two curves. Hub signals switch the field of view, the following and the zoom.
 * Smooth zooms advance in OnSystemUpdate, which is registered only while a change is under way;
 * the position is set in the late update, which stays registered while the component is enabled.
 * SetZoomNorm is where zooms end: it cancels animation, stores the value and refreshes the cached
 * distance and height.
 */
#include "presentation/CameraController.h"

#include "core/UpdateSystemExt.h"
#include "core/signals/Hub.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "harvesters/HarvesterMachine.h"
#include "presentation/SkinCamera.h"

#include <algorithm>
#include <cmath>

namespace Presentation {

namespace {
// A smooth zoom ends once it is this close to its target.
constexpr float ZoomTolerance = 0.01f;
// Pull-back per resource change of a long trail.
constexpr float PullBackStep = 0.02f;
} // namespace

void CameraController::Awake() {
    _camera = Object().GetComponent<Engine::CameraComponent>();
    _skinCamera = Object().GetComponent<SkinCamera>();
    // A zero change only evaluates the curves, replacing the initial distance and height of 1. At
    // zoom 0.3 the default curves give 26 and 39.
    UpdateZoom(0.0f);

    using Core::Hub;
    Hub::GameStarted
        .Subscribe([this] {
            SetGameFOV();
            // The skin camera writes the same field of view every frame while it interpolates, so
            // it must stop or it would overwrite the game value.
            if (_skinCamera) _skinCamera->StopInterpolation();
            SetZoomNorm(minZoom);
        })
        .AddTo(_ltt);
    Hub::MainMenuEntered.Subscribe([this] { SetMainMenuFOV(); }).AddTo(_ltt);
    Hub::SkinScreenOpened.Subscribe([this] { SetupAsSkinScreen(); }).AddTo(_ltt);
    Hub::SkinScreenClosed.Subscribe([this] { SetupAsMainMenu(); }).AddTo(_ltt);
    _ltt.Add(Hub::ResourceModified.Subscribe([this](const Core::ResourceModData& d) {
        if (machine == nullptr || d.Player != machine) return;
        // With a limit of 20, the pull-back starts at 21. Steps count from the current zoom, not
        // the pending target, so several changes in one frame do not add up.
        if (machine->TrailCount() > sheafLimitForZoom && _zoomNorm < maxZoom)
            SetZoomSmoothly(_zoomNorm + PullBackStep);
    }));
}

void CameraController::OnEnable() {
    Core::UpdateSystemExt::StartLateUpdate(this);
}

void CameraController::OnDisable() {
    Core::UpdateSystemExt::StopLateUpdate(this);
    StopFrameUpdates();
}

void CameraController::OnDestroy() {
    _ltt.Dispose();
}

void CameraController::ApplyCurves() {
    _distance = distanceCurve.Evaluate(_zoomNorm);
    _height = heightCurve.Evaluate(_zoomNorm);
}

void CameraController::SetZoomNorm(float value) {
    _zoomingIn = false;
    _pendingSet = false;
    StopFrameUpdates();
    _zoomNorm = value;
    ApplyCurves();
}

void CameraController::UpdateZoom(float diff) {
    // With zoomSpeed 0.5, a diff of 10 moves the zoom by 0.05.
    _zoomNorm = std::clamp(_zoomNorm + diff / 100.0f * zoomSpeed, 0.0f, 1.0f);
    ApplyCurves();
}

void CameraController::SetZoomSmoothly(float value) {
    // The clamp requires minZoom not to exceed maxZoom.
    value = std::clamp(value, minZoom, maxZoom);
    _newZoomNorm = value;
    const float diff = value - _zoomNorm;
    if (diff > ZoomTolerance) {
        _zoomingIn = true;
        _pendingSet = false;
        _curZoomSpeed = zoomSpeed;
        StartFrameUpdates();
    } else if (diff >= 0.0f) {
        // Too small to animate: from 0.795 a step is capped at 0.8, and the remaining 0.005 is
        // applied now.
        SetZoomNorm(value);
    } else {
        // A decrease lands at the next frame.
        _zoomingIn = false;
        _pendingSet = true;
        StartFrameUpdates();
    }
}

void CameraController::OnSystemUpdate(float deltaTime) {
    if (_pendingSet) {
        SetZoomNorm(_newZoomNorm);
        return;
    }
    if (!_zoomingIn) {
        StopFrameUpdates();
        return;
    }
    // The curves take the value before the step, the step lands next frame.
    ApplyCurves();
    _zoomNorm += _curZoomSpeed * deltaTime;
    // Snapping avoids overshoot. From 0.3 to 0.32 at speed 0.5 and 0.016-second frames, the zoom
    // goes to 0.308, then 0.316, which is within 0.01 and becomes 0.32.
    if (_newZoomNorm - _zoomNorm <= ZoomTolerance) SetZoomNorm(_newZoomNorm);
}

void CameraController::StartFrameUpdates() {
    // The flag keeps this object registered once, however often a zoom is retargeted.
    if (_frameUpdates) return;
    _frameUpdates = true;
    Core::UpdateSystemExt::StartUpdate(this);
}

void CameraController::StopFrameUpdates() {
    if (!_frameUpdates) return;
    _frameUpdates = false;
    Core::UpdateSystemExt::StopUpdate(this);
}

void CameraController::SetFOV(float fov) {
    if (_camera) _camera->Settings().FieldOfView = fov;
}

void CameraController::SetGameFOV() {
    SetFOV(_inGameFOV);
}
void CameraController::SetMainMenuFOV() {
    SetFOV(_inMenuFOV);
}

// The field of view is left alone because SkinCamera animates it on the same signal.
void CameraController::SetupAsSkinScreen() {
    _following = false;
}

void CameraController::SetupAsMainMenu() {
    _following = true;
    SetMainMenuFOV();
}

void CameraController::Follow() {
    // Resolved by id each time, so once the target is gone the camera simply stays where it was.
    Engine::SceneObject* target = GetScene().Resolve(trackedObject);
    if (target == nullptr) return;
    const Engine::Transform& t = target->GetTransform();
    const glm::vec3 targetPos = t.Position();
    Engine::Transform& own = GetTransform();
    // The direction is not normalised, so its length scales the distance. For a target at the
    // origin with up (0, 1, 0), distance 26, height 39 and direction (0, 0, -1), the camera sits
    // at (0, 39, 26).
    own.SetPosition(targetPos + t.Up() * _height - _distance * behindDirectionVector);
    // Must follow SetPosition, since the rotation depends on where the camera stands.
    own.LookAt(targetPos);
}

void CameraController::OnSystemLateUpdate(float) {
    if (_following) Follow();
    Core::Hub::CameraFwdChanged.Fire(GetTransform().Forward());
}

} // namespace Presentation
