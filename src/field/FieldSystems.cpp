#include "field/FieldSystems.h"

#include "field/CleanupRemovedRendererSystem.h"
#include "field/InstanceRenderSystem.h"
#include "field/InstancedRenderingGroup.h"
#include "field/UpdateInstanceRendererSystem.h"
#include "engine/ecs/SystemTypeRegistry.h"

namespace Field {

void RegisterFieldSystems(ECS::SystemTypeRegistry& registry) {
    registry.Register<InstancedRenderingGroup>();
    registry.Register<Systems::CleanupRemovedRendererSystem>();
    registry.Register<Systems::InstanceRenderSystem>();
    registry.Register<Systems::UpdateInstanceRendererSystem>();
}

} // namespace Field
