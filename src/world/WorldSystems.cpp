#include "world/WorldSystems.h"

#include "engine/ecs/EngineSystems.h"
#include "engine/ecs/SystemTypeRegistry.h"
#include "world/AfterSimulationEntityCommandBufferSystem.h"
#include "world/NextFrameEntityCommandBufferSystem.h"
#include "world/TransformContainer.h"
#include "world/hybrid_transformations/CopyTransformationFromSystem.h"
#include "world/hybrid_transformations/SyncLocalScaleToTransformSystem.h"
#include "world/hybrid_transformations/SyncPositionToEntitySystem.h"
#include "world/hybrid_transformations/SyncPositionToTransformSystem.h"
#include "world/hybrid_transformations/SyncRotationToEntitySystem.h"
#include "world/hybrid_transformations/SyncRotationToTransformSystem.h"
#include "world/hybrid_transformations/SyncUpToTransformSystem.h"

namespace EntitiesExt {

void RegisterWorldSystems(ECS::SystemTypeRegistry& registry) {
    ECS::RegisterEngineSystemTypes(registry);
    registry.Register<BeforeSimulationGroup>();
    registry.Register<BeginFrameGroup>();
    registry.Register<AfterSimulationGroup>();
    registry.Register<NextFrameEntityCommandBufferSystem>();
    registry.Register<BeginFrameEntityCommandBufferSystem>();
    registry.Register<AfterSimulationEntityCommandBufferSystem>();
    registry.Register<TransformContainer>();
    registry.Register<HybridTransformations::SyncPositionToEntitySystem>();
    registry.Register<HybridTransformations::SyncRotationToEntitySystem>();
    registry.Register<HybridTransformations::SyncPositionToTransformSystem>();
    registry.Register<HybridTransformations::SyncRotationToTransformSystem>();
    registry.Register<HybridTransformations::SyncUpToTransformSystem>();
    registry.Register<HybridTransformations::SyncLocalScaleToTransformSystem>();
    registry.Register<HybridTransformations::CopyTransformationFromSystem>();
}

} // namespace EntitiesExt
