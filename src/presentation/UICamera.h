#pragma once
// The interface layer's camera, reachable from anywhere through Camera() and
// CameraTrm() (the last one created), with its own field of view in play and
// in the menus.
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

namespace Engine {
class CameraComponent;
class Transform;
} // namespace Engine

namespace Presentation {

class UICamera : public Engine::Behaviour {
public:
    // ---- designer fields
    float _inGameFov = 36.0f;
    float _mainMenuFov = 60.0f;

    // The last created interface camera and its transform; null when there is none.
    static Engine::CameraComponent* Camera() { return s_camera; }
    static Engine::Transform* CameraTrm() { return s_cameraTrm; }

    // Tests only: forgets the published camera.
    static void ResetForTests();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetFOV(float fov);

    Engine::CameraComponent* _camera = nullptr;
    Engine::Transform* _cameraTrm = nullptr;
    Rx::CompositeDisposable _ltt;

    static inline Engine::CameraComponent* s_camera = nullptr;
    static inline Engine::Transform* s_cameraTrm = nullptr;
};

} // namespace Presentation
