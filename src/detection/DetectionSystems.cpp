#include "detection/DetectionSystems.h"

#include "detection/DetectorSystemGroup.h"
#include "engine/ecs/SystemTypeRegistry.h"

namespace Detection {

void RegisterDetectionSystems(ECS::SystemTypeRegistry& registry) {
    registry.Register<DetectorSystemGroup>();
}

} // namespace Detection
