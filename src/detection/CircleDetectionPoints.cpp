/*
 * Adds one circle per marker, in list order, to the detector entity's buffer, provided CanWrite()
 * allows it.
 */
#include "detection/CircleDetectionPoints.h"

#include "detection/DetectionCircleData.h"
#include "engine/scene/Transform.h"
#include "world/EntityContainer.h"

namespace Detection {

void CircleDetectionPoints::InsertDetectionPoints() {
    if (!CanWrite()) return;
    auto circles = _entityContainer->SetBuffer<Components::DetectionCircleData>();
    for (const Engine::Transform* marker : _points) {
        const glm::vec3 p = marker->Position();
        // World z becomes the 2D y. A scale x of 3 gives radius 3 and query half extents of 6.
        circles.Add(Components::DetectionCircleData::Make({p.x, p.z}, marker->LossyScale().x));
    }
}

} // namespace Detection
