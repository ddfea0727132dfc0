#pragma once
// A camera placed by its scene object's transform. While enabled and active it
// is one of the cameras Graphics::Current() draws; its pose follows the
// transform (refreshed at every draw and whenever GetCamera is called).
#include "engine/render/Camera.h"
#include "engine/render/RenderHooks.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

class Graphics;

class CameraComponent : public Behaviour, public IRenderSource {
public:
    // The camera with its pose taken from the transform now.
    Camera& GetCamera();
    const Camera& GetCamera() const;
    // Settings (field of view, mask, viewport...) without touching the pose.
    Camera& Settings() { return _camera; }

    void SubmitDraws(Graphics& graphics) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SyncPose() const;
    mutable Camera _camera;
    Graphics* _graphics = nullptr;
};

} // namespace Engine
