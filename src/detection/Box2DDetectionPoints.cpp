/*
 * Adds one box per marker, in list order, to the detector entity's buffer, provided CanWrite()
 * allows it. Markers must not be null.
 */
#include "detection/Box2DDetectionPoints.h"

#include "detection/DetectionBox2DData.h"
#include "engine/scene/Transform.h"
#include "world/EntityContainer.h"

namespace Detection {

void Box2DDetectionPoints::InsertDetectionPoints() {
    if (!CanWrite()) return;
    auto boxes = _entityContainer->SetBuffer<Components::DetectionBox2DData>();
    // A marker with world scale (4, 1, 2) gives half extents (2, 1); its height is ignored.
    for (const Engine::Transform* marker : _detectionPoints)
        boxes.Add(Components::DetectionBox2DData::FromMarker(marker->Position(), marker->LossyScale(),
                                                             marker->Yaw()));
}

} // namespace Detection
