/*
 * Registers the field's component types, then its systems and InstancedRenderingGroup. The systems
 * go into the registry passed in, while the components go into the shared TypeRegistry instance.
 */
#include "field/FieldSystems.h"

#include "engine/ecs/SystemTypeRegistry.h"
#include "engine/ecs/TypeRegistry.h"
#include "field/CleanupRemovedRendererSystem.h"
#include "field/DynamicBoxHarvestableLookupSystem.h"
#include "field/InstanceRenderSystem.h"
#include "field/InstancedRenderingGroup.h"
#include "field/StaticHarvestableLookupSystem.h"
#include "field/UpdateInstanceRendererSystem.h"
#include "field/components/BoxData.h"
#include "field/components/InclinatorData.h"
#include "field/components/PerformingInclinationData.h"
#include "field/components/UpdateInstancedRendererTRS_Tag.h"

namespace Field {

void RegisterFieldSystems(ECS::SystemTypeRegistry& registry) {
    // BoxData, registered by this call, is one of the components that the query of
    // DynamicBoxHarvestableLookupSystem asks for.
    RegisterFieldComponents();
    registry.Register<Systems::StaticHarvestableLookupSystem>();
    registry.Register<Systems::DynamicBoxHarvestableLookupSystem>();
    registry.Register<InstancedRenderingGroup>();
    registry.Register<Systems::CleanupRemovedRendererSystem>();
    registry.Register<Systems::InstanceRenderSystem>();
    registry.Register<Systems::UpdateInstanceRendererSystem>();
}

// Can be called alone by code that needs these component types without the systems. A program that
// also calls RegisterFieldSystems runs these registrations twice.
void RegisterFieldComponents() {
    auto& types = ECS::TypeRegistry::Instance();
    types.Register<BoxData>();
    types.Register<InclinatorData>();
    types.Register<PerformingInclinationData>();
    types.Register<UpdateInstancedRendererTRS_Tag>();
}

} // namespace Field
