/*
 * Writes a detector's shapes at setup and, for a moving detector, again on each update in which
 * its container holds an initialized entity and a command buffer.
 */
#include "detection/DetectionShapeProducer.h"

#include "core/UpdateSystemExt.h"
#include "world/EntityContainer.h"

namespace Detection {

void DetectionShapeProducer::SetupEntity(ECS::Entity, ECS::EntityCommandBuffer&) {
    InsertDetectionPoints();
    if (!_isStatic) Core::UpdateSystemExt::StartUpdate(this);
}

void DetectionShapeProducer::OnSystemUpdate(float) {
    if (CanWrite()) InsertDetectionPoints();
}

void DetectionShapeProducer::OnDisable() {
    // Called whatever _isStatic says, so also for a producer that never started updates.
    Core::UpdateSystemExt::StopUpdate(this);
}

bool DetectionShapeProducer::CanWrite() const {
    return _entityContainer != nullptr && _entityContainer->IsInitialized() &&
           _entityContainer->Buffer() != nullptr;
}

} // namespace Detection
