// A warmed-up frame of detection and harvest allocates nothing: reels and inclinators driving over
// a field, plants collected and destroyed every frame.
#include "DetectionWorld.h"

#include "detection/IHarvestGatherer.h"
#include "engine/ecs/JobScheduler.h"
#include "progress/AllAssetsRegistry.h"
#include "progress/AssetLookup.h"
#include "progress/PlantData.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace {

using DetectionTests::DetectionWorld;
using namespace Detection::Components;

// Adds up the crop value and ignores the rest, so the test's own receiver allocates nothing that
// would be counted.
struct CountingHarvester : HarvestResources::IHarvestGatherer {
    std::int64_t Value = 0;
    void GatherHarvestable(const Progress::PlantData*, std::int64_t cropValue) override {
        Value += cropValue;
    }
    void GatherPlant(const glm::vec2&, const Progress::PlantData*) override {}
    void GatherSheaf(const glm::vec2&, const Progress::PlantData*) override {}
    void CheckLevelUp() override {}
};

class DetectionFrameAllocationTest : public DetectionWorld {};

TEST_F(DetectionFrameAllocationTest, AWarmFrameOfDetectionAndHarvestAllocatesNothing) {
    // One worker, so the jobs' allocations are counted too.
    const int workers = ECS::Jobs::WorkerCount();
    ECS::Jobs::SetWorkerCount(1);
    Progress::PlantData wheat("wheat");
    wheat._plantCost = 1;
    Progress::AllAssetsRegistry assets;
    assets.Items = {&wheat};
    Progress::AssetLookup lookup(assets);
    // The entity table's free list gets room for every plant destroyed below.
    std::vector<ECS::Entity> scratch(20000);
    em().CreateEntities(em().CreateArchetype<Field::RadiusData>(), scratch);
    em().DestroyEntity(scratch);

    // A grid 120 wide and 40 deep at 0.5 spacing, for example i = 121 lands at (0.5, 0.5). That
    // makes 4800 plants, well below the 20000 slots prepared above.
    for (int i = 0; i < 120 * 40; ++i)
        Plant({float(i % 120) * 0.5f, float(i / 120) * 0.5f});
    RequestRebuild();
    CountingHarvester harvesters[4];
    std::vector<ECS::Entity> reels, inclinators;
    for (CountingHarvester& h : harvesters) {
        const ECS::Entity machine = em().CreateEntity();
        // The entity refers to the harvester by address, so the array must outlive every frame
        // below.
        em().AddComponentObject<HarvestResources::IHarvestGatherer>(machine, &h);
        reels.push_back(BoxDetector({}));
        // Links the reel to its machine, whose gatherer is credited with what the reel collects.
        em().AddComponentData(reels.back(), HarvesterReference{machine});
        inclinators.push_back(CircleDetector({{{0.0f, 0.0f}, 3.0f}}));
    }
    auto drive = [&](int frame) {
        for (std::size_t i = 0; i < reels.size(); ++i) {
            // Reels move 0.3 along x per frame, from 2 to 25.7 at frame 79, so they stay over the
            // field. Rows lie 5 apart and boxes are 4 deep, so no two reels share plants.
            const glm::vec2 at{2.0f + 0.3f * float(frame), 2.5f + 5.0f * float(i)};
            SetBoxes(reels[i], {{at + glm::vec2(1.5f, 0.0f), {1.0f, 4.0f}}});
            // Overwrites the one existing circle in place, so the buffer does not grow.
            em().GetBuffer<DetectionCircleData>(inclinators[i])[0] = DetectionCircleData::Make(at, 3.0f);
        }
        Frames(1);
    };
    int frame = 0;
    for (; frame < 40; ++frame)
        drive(frame);
    std::size_t allocations = 0;
    {
        TestSupport::AllocationScope scope;
        // Continues the same frame counter, so the measured frames reach plants that are still
        // standing.
        for (; frame < 80; ++frame)
            drive(frame);
        allocations = scope.Count();
    }
    ECS::Jobs::SetWorkerCount(workers);
    EXPECT_EQ(allocations, 0u);
    // Guards against an empty success: zero allocations mean nothing if no plants were collected.
    EXPECT_GT(harvesters[0].Value, 100);
}

} // namespace
