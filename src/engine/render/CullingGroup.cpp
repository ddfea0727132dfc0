/*
 * Tests the counted spheres against a view volume and keeps one byte per slot, so visibility
 * queries only read what the last evaluation stored.
 */
#include "engine/render/CullingGroup.h"

#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"

#include <algorithm>

namespace Engine {

void CullingGroup::SetBoundingSpheres(const BoundingSphere* spheres, int capacity) {
    _spheres = spheres;
    _capacity = spheres ? std::max(0, capacity) : 0;
    // A smaller array lowers the count: 10 counted at capacity 4 becomes 4.
    _count = std::min(_count, _capacity);
    _visible.assign(static_cast<std::size_t>(_capacity), 0);
}

void CullingGroup::SetBoundingSphereCount(int count) {
    // Capacity starts at 0, so a count set before the array stays 0.
    _count = std::clamp(count, 0, _capacity);
}

void CullingGroup::Evaluate(const Frustum& frustum) {
    for (int i = 0; i < _count; ++i)
        _visible[i] = frustum.Intersects(_spheres[i]) ? 1 : 0;
    // Spheres beyond the count are not tracked: never report stale results for them.
    std::fill(_visible.begin() + _count, _visible.end(), std::uint8_t{0});
}

void CullingGroup::Evaluate() {
    if (_camera) Evaluate(_camera->ViewFrustum());
}

bool CullingGroup::IsVisible(int index) const {
    return index >= 0 && index < _count && _visible[index] != 0;
}

} // namespace Engine
