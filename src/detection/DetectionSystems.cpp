/*
 * Enters the detection systems into the registry passed in and their component types into the
 * shared type registry. The system half calls the component half first, so one call covers both,
 * while the component half needs no argument and can be called alone. No system is created or run
 * here.
 */
#include "detection/DetectionSystems.h"

#include "detection/BoosterUser.h"
#include "detection/ClearDetectionHitBuffer2DSystem.h"
#include "detection/DetectionBox2DData.h"
#include "detection/DetectionCircleData.h"
#include "detection/DetectionHit2D.h"
#include "detection/DetectorSystemGroup.h"
#include "detection/FilterEntryExitHits2DSystem.h"
#include "detection/HarvestableBox2DDetectionSystem.h"
#include "detection/HarvestableCircleDetectionSystem.h"
#include "detection/HarvestableDetector_Tag.h"
#include "detection/HarvesterReference.h"
#include "detection/IHarvestGatherer.h"
#include "detection/PerformInclinationSystem.h"
#include "detection/ProcessCollectedPlantsSystem.h"
#include "detection/Sheaf.h"
#include "detection/SheafData.h"
#include "engine/ecs/SystemTypeRegistry.h"
#include "engine/ecs/TypeRegistry.h"

namespace Detection {

void RegisterDetectionSystems(ECS::SystemTypeRegistry& registry) {
    // Puts the component types in place before any system that queries them is registered; calling
    // it again is harmless.
    RegisterDetectionComponents();
    // Run order is declared in the classes through ECS_PLACEMENT (the entry/exit filter, say, asks
    // to be last in this group), so none is given here.
    registry.Register<DetectorSystemGroup>();
    registry.Register<Systems::ClearDetectionHitBuffer2DSystem>();
    registry.Register<Systems::HarvestableBox2DDetectionSystem>();
    registry.Register<Systems::HarvestableCircleDetectionSystem>();
    registry.Register<Systems::FilterEntryExitHits2DSystem>();
    registry.Register<Field::Systems::PerformInclinationSystem>();
    registry.Register<HarvestResources::ProcessCollectedPlantsSystem>();
}

void RegisterDetectionComponents() {
    using namespace Components;
    auto& types = ECS::TypeRegistry::Instance();
    types.Register<DetectionBox2DData>();
    types.Register<DetectionCircleData>();
    types.Register<DetectionHit2D>();
    types.Register<EntryDetectionHit2D>();
    types.Register<ExitDetectionHit2D>();
    types.Register<HarvestableDetector_Tag>();
    types.Register<HarvesterReference>();
    types.Register<BoosterUser>();
    types.Register<HarvestResources::IHarvestGatherer>();
    types.Register<HarvestResources::Sheaf>();
    // Sheaf has a registration step of its own, needed besides the line above, which covers only
    // the Sheaf type itself.
    HarvestResources::Sheaf::RegisterComponents();
}

} // namespace Detection
