#pragma once
// Points the instanced plant renderer of the default entity world at one
// camera (the game camera): plants are then drawn into that camera only.
#include "engine/scene/Behaviour.h"

namespace Engine {
class Camera;
class CameraComponent;
} // namespace Engine

namespace Field {

class InstanceRendererTarget : public Engine::Behaviour {
public:
    // Designer field: the camera to draw plants into; none: the camera on this object.
    Engine::CameraComponent* _camera = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // What the renderer was given, so only our own setting is undone.
    const Engine::Camera* _target = nullptr;
};

} // namespace Field
