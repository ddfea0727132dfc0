#pragma once
// The camera-culling facility: a caller-owned array of bounding spheres judged
// against a camera's view volume once per rendered frame (or on demand when
// headless). Results are read between evaluations.
#include "engine/render/BoundingSphere.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Camera;
class Frustum;

class CullingGroup {
public:
    // The camera whose view decides visibility; nullptr stops evaluation.
    void SetTargetCamera(const Camera* camera) { _camera = camera; }
    const Camera* TargetCamera() const { return _camera; }

    // Hands over the sphere array (not copied, not owned: the caller keeps it
    // alive and may edit spheres in place) and how many spheres it can hold.
    void SetBoundingSpheres(const BoundingSphere* spheres, int capacity);
    // How many spheres from the start of the array are evaluated.
    void SetBoundingSphereCount(int count);
    int BoundingSphereCount() const { return _count; }

    // Judges every counted sphere against the view volume.
    void Evaluate(const Frustum& frustum);
    // Judges against the target camera's own view volume; no-op without a camera.
    void Evaluate();
    // Whether the sphere at index was inside at the last evaluation; false for an
    // index outside the counted range or before any evaluation.
    bool IsVisible(int index) const;

private:
    const Camera* _camera = nullptr;
    const BoundingSphere* _spheres = nullptr;
    int _capacity = 0;
    int _count = 0;
    std::vector<std::uint8_t> _visible;
};

} // namespace Engine
