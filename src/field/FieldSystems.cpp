#include "field/FieldSystems.h"

#include "field/InstancedRenderingGroup.h"
#include "engine/ecs/SystemTypeRegistry.h"

namespace Field {

void RegisterFieldSystems(ECS::SystemTypeRegistry& registry) {
    registry.Register<InstancedRenderingGroup>();
}

} // namespace Field
