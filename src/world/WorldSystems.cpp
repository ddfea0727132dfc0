/*
 * Fills two registries: the system registry handed in by the caller and the shared component
 * TypeRegistry. Types are listed by hand, so a new system or component of this folder needs its
 * own line in the matching function.
 */
#include "world/WorldSystems.h"

#include "engine/ecs/EngineSystems.h"
#include "engine/ecs/SystemTypeRegistry.h"
#include "engine/ecs/TypeRegistry.h"
#include "world/AfterSimulationEntityCommandBufferSystem.h"
#include "world/NextFrameEntityCommandBufferSystem.h"
#include "world/TransformContainer.h"
#include "world/entities_ext/EntityReference.h"
#include "world/hybrid_transformations/CopyPositionFrom.h"
#include "world/hybrid_transformations/CopyTransformationFromSystem.h"
#include "world/hybrid_transformations/LocalScale.h"
#include "world/hybrid_transformations/Position.h"
#include "world/hybrid_transformations/Position2D.h"
#include "world/hybrid_transformations/Rotation.h"
#include "world/hybrid_transformations/SyncLocalScaleToTransform.h"
#include "world/hybrid_transformations/SyncLocalScaleToTransformSystem.h"
#include "world/hybrid_transformations/SyncPositionOffset.h"
#include "world/hybrid_transformations/SyncPositionToEntity.h"
#include "world/hybrid_transformations/SyncPositionToEntitySystem.h"
#include "world/hybrid_transformations/SyncPositionToTransform.h"
#include "world/hybrid_transformations/SyncPositionToTransformSystem.h"
#include "world/hybrid_transformations/SyncRotationToEntity.h"
#include "world/hybrid_transformations/SyncRotationToEntitySystem.h"
#include "world/hybrid_transformations/SyncRotationToTransform.h"
#include "world/hybrid_transformations/SyncRotationToTransformSystem.h"
#include "world/hybrid_transformations/SyncUpToTransform.h"
#include "world/hybrid_transformations/SyncUpToTransformSystem.h"
#include "world/hybrid_transformations/TRSData.h"
#include "world/hybrid_transformations/UpDirection.h"

namespace EntitiesExt {

void RegisterWorldSystems(ECS::SystemTypeRegistry& registry) {
    ECS::RegisterEngineSystemTypes(registry);
    // These groups are named by the ECS_PLACEMENT of systems below: the sync systems that read
    // transforms sit in BeforeSimulationGroup, those that write them in AfterSimulationGroup.
    registry.Register<BeforeSimulationGroup>();
    registry.Register<BeginFrameGroup>();
    registry.Register<AfterSimulationGroup>();
    // Its ECS_PLACEMENT, not its position in this list, states that it runs before
    // BeginFrameEntityCommandBufferSystem.
    registry.Register<NextFrameEntityCommandBufferSystem>();
    registry.Register<BeginFrameEntityCommandBufferSystem>();
    registry.Register<AfterSimulationEntityCommandBufferSystem>();
    // The sync systems fetch this one with GetOrCreateSystem in their OnCreate, so they do not
    // count on its place in the list.
    registry.Register<TransformContainer>();
    // SyncSystemBase itself is not listed: its constructor is protected and it serves as a base
    // for the six sync systems here.
    registry.Register<HybridTransformations::SyncPositionToEntitySystem>();
    registry.Register<HybridTransformations::SyncRotationToEntitySystem>();
    registry.Register<HybridTransformations::SyncPositionToTransformSystem>();
    registry.Register<HybridTransformations::SyncRotationToTransformSystem>();
    registry.Register<HybridTransformations::SyncUpToTransformSystem>();
    registry.Register<HybridTransformations::SyncLocalScaleToTransformSystem>();
    // Derives from ECS::SystemBase directly, since it copies between entities and needs no
    // transform registry.
    registry.Register<HybridTransformations::CopyTransformationFromSystem>();
}

void RegisterWorldComponents() {
    using namespace HybridTransformations;
    auto& types = ECS::TypeRegistry::Instance();
    types.Register<Position>();
    types.Register<Position2D>();
    types.Register<Rotation>();
    types.Register<TRSData>();
    types.Register<SyncPositionOffset>();
    types.Register<UpDirection>();
    types.Register<LocalScale>();
    types.Register<CopyPositionFrom>();
    // From here to SyncLocalScaleToTransform the types are tags without data. Each switches on one
    // copy direction for its entity and works with a value component registered above, such as
    // Position for this one.
    types.Register<SyncPositionToEntity>();
    types.Register<SyncRotationToEntity>();
    types.Register<SyncPositionToTransform>();
    types.Register<SyncRotationToTransform>();
    types.Register<SyncUpToTransform>();
    types.Register<SyncLocalScaleToTransform>();
    // Lives in EntitiesExt, so it is found without the using directive above.
    types.Register<EntityReference>();
}

} // namespace EntitiesExt
