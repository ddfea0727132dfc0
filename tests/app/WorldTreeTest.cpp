// The game's whole system tree keeps the binding frame order: every system
// that exists sits at its place in the canonical order below, and no system
// exists that the order does not know.
#include "app/SystemRegistration.h"
#include "engine/app/AppLoop.h"
#include "engine/ecs/World.h"
#include "world/CustomBootstrap.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Indentation is the depth in the tree.
const char* const kBindingOrder = R"(ECS.SimulationSystemGroup
  EntitiesExt.BeforeSimulationGroup
    EntitiesExt.BeginFrameGroup
      EntitiesExt.NextFrameEntityCommandBufferSystem
      EntitiesExt.BeginFrameEntityCommandBufferSystem
    Field.Systems.StaticHarvestableLookupSystem
    Field.Systems.DynamicBoxHarvestableLookupSystem
    HybridTransformations.SyncPositionToEntitySystem
    Detection.DetectorSystemGroup
      Detection.Systems.ClearDetectionHitBuffer2DSystem
      Detection.Systems.HarvestableBox2DDetectionSystem
      Detection.Systems.HarvestableCircleDetectionSystem
      Detection.Systems.FilterEntryExitHits2DSystem
    HybridTransformations.SyncRotationToEntitySystem
  ECS.BeginSimulationEntityCommandBufferSystem
  Boosters.TickDurationSystem
  EntitiesExt.TransformContainer
  Boosters.CleanupExpirationSystem
  Field.Systems.PerformInclinationSystem
  HybridTransformations.CopyTransformationFromSystem
  ECS.EndSimulationEntityCommandBufferSystem
  EntitiesExt.AfterSimulationGroup
    Core.ResourcesSystem
    Boosters.BoosterSystemGroup
      Boosters.Systems.BoosterPickupSystem
      Boosters.Systems.BoosterTrackingSystem
    Core.UpdateSystem
    Field.InstancedRenderingGroup
      Field.Systems.CleanupRemovedRendererSystem
      Field.Systems.InstanceRenderSystem
      Field.Systems.UpdateInstanceRendererSystem
    Sound.DecommissionByDurationAOSystem
    HarvestResources.ProcessCollectedPlantsSystem
    HybridTransformations.SyncUpToTransformSystem
    HybridTransformations.SyncPositionToTransformSystem
    HybridTransformations.SyncRotationToTransformSystem
    HybridTransformations.SyncLocalScaleToTransformSystem
    Core.CleanupSystem
    EntitiesExt.AfterSimulationEntityCommandBufferSystem
)";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

std::string Trimmed(const std::string& line) {
    return line.substr(line.find_first_not_of(' '));
}

TEST(WorldTreeTest, EverySystemSitsAtItsPlaceInTheBindingOrder) {
    Engine::AppLoop loop;
    App::RegisterAllSystems();
    EntitiesExt::CustomBootstrap::Initialize("Custom Default World");
    const std::vector<std::string> actual =
        Lines(ECS::World::DefaultGameObjectInjectionWorld->DescribeSystemTree());
    EntitiesExt::CustomBootstrap::DisposeDefaultWorld();

    const std::vector<std::string> canonical = Lines(kBindingOrder);
    std::vector<std::string> expected;
    for (const std::string& line : canonical)
        for (const std::string& a : actual)
            if (Trimmed(a) == Trimmed(line)) expected.push_back(line);
    for (const std::string& a : actual) {
        bool known = false;
        for (const std::string& line : canonical)
            known = known || Trimmed(line) == Trimmed(a);
        EXPECT_TRUE(known) << Trimmed(a) << " is not part of the binding frame order";
    }
    EXPECT_EQ(actual, expected);
}

} // namespace
