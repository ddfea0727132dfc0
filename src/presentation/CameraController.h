#pragma once
// The game camera: follows the user's harvester from a fixed direction, pulls
// back gradually while its trail is long, and publishes its forward direction
// after every late step so the joystick steers relative to the screen.
#include "core/ILateUpdatable.h"
#include "core/IUpdatable.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectId.h"
#include "presentation/CameraCurve.h"

#include <glm/vec3.hpp>

namespace Engine {
class CameraComponent;
}
namespace Harvesters {
class HarvesterMachine;
}

namespace Presentation {

class SkinCamera;

class CameraController : public Engine::Behaviour, public Core::IUpdatable, public Core::ILateUpdatable {
public:
    // ---- designer fields
    // The user's harvester, whose trail length drives the pull-back.
    Harvesters::HarvesterMachine* machine = nullptr;
    // What the camera looks at (the user's harvester's object).
    Engine::ObjectId trackedObject;
    // Trucks the harvester must exceed before the camera pulls back.
    int sheafLimitForZoom = 20;
    // Zoom change per second during a smooth zoom.
    float zoomSpeed = 0.5f;
    // Zoom range used in play.
    float minZoom = 0.3f;
    float maxZoom = 0.8f;
    // Distance and height as functions of the zoom (0..1).
    CameraCurve distanceCurve = CameraCurve::Linear(20.0f, 40.0f);
    CameraCurve heightCurve = CameraCurve::Linear(30.0f, 60.0f);
    // Direction from the camera towards the target's side.
    glm::vec3 behindDirectionVector{0.0f, 0.0f, -1.0f};
    // Field of view in degrees, in play and in the menus.
    float _inGameFOV = 36.0f;
    float _inMenuFOV = 60.0f;

    // Current zoom, 0..1; setting it stops any smooth zoom and applies the value at once.
    float ZoomNorm() const { return _zoomNorm; }
    void SetZoomNorm(float value);
    // Zoom back to minZoom.
    void ResetZoom() { SetZoomNorm(minZoom); }
    // Animates an increase of more than 0.01 at zoomSpeed; applies any other change directly.
    void SetZoomSmoothly(float value);
    // zoomNorm += diff / 100 * zoomSpeed, kept in 0..1.
    void UpdateZoom(float diff);
    bool IsZooming() const { return _zoomingIn || _pendingSet; }
    // Current curve values.
    float Distance() const { return _distance; }
    float Height() const { return _height; }

    void SetGameFOV();
    void SetMainMenuFOV();
    // Stops following (the skin screen frames its own view).
    void SetupAsSkinScreen();
    // Follows again, with the menu field of view.
    void SetupAsMainMenu();
    bool IsFollowing() const { return _following; }

    void OnSystemUpdate(float deltaTime) override;
    void OnSystemLateUpdate(float deltaTime) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetFOV(float fov);
    void ApplyCurves();
    void Follow();
    void StartFrameUpdates();
    void StopFrameUpdates();

    float _zoomNorm = 0.3f;
    float _distance = 1.0f;
    float _height = 1.0f;
    float _newZoomNorm = 0.0f;
    float _curZoomSpeed = 0.0f;
    bool _zoomingIn = false;
    bool _pendingSet = false;
    bool _frameUpdates = false;
    bool _following = true;
    Engine::CameraComponent* _camera = nullptr;
    SkinCamera* _skinCamera = nullptr;
    Rx::CompositeDisposable _ltt;
};

} // namespace Presentation
