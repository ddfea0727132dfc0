// Collectors' hits become harvest: each harvester gets the plants and sheaves its collectors hit,
// the frame's plant cost is published once per harvester, and every collected entity goes at the
// end of the frame, once, however many collectors hit it.
#include "DetectionWorld.h"

#include "detection/DetectorSystemGroup.h"
#include "detection/HarvestCollector.h"
#include "detection/IHarvestGatherer.h"
#include "detection/Sheaf.h"
#include "detection/SheafManager.h"
#include "detection/TestCollector.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/scene/Transform.h"
#include "progress/AllAssetsRegistry.h"
#include "progress/AssetLookup.h"
#include "progress/PlantData.h"
#include "world/EntityContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Detection::Components::DetectionHit2D;
using Detection::Components::HarvesterReference;
using DetectionTests::DetectionWorld;
using HarvestResources::IHarvestGatherer;
using Progress::PlantData;

// A harvester that only records what it is handed.
struct RecordingHarvester : IHarvestGatherer {
    std::vector<std::pair<std::string, std::int64_t>> Harvest; // kind id, value
    std::vector<glm::vec2> Plants, Sheaves;
    // A count and not a flag, because the check is due once in a frame with harvest, however many
    // plants it brought.
    int LevelChecks = 0;

    // Reads data without a null check, so whatever a test lets a collector harvest must carry the
    // resource id of a kind in the registry.
    void GatherHarvestable(const PlantData* data, std::int64_t cropValue) override {
        Harvest.emplace_back(data->Id(), cropValue);
    }
    void GatherPlant(const glm::vec2& pos2D, const PlantData*) override { Plants.push_back(pos2D); }
    void GatherSheaf(const glm::vec2& pos2D, const PlantData*) override { Sheaves.push_back(pos2D); }
    void CheckLevelUp() override { ++LevelChecks; }

    std::vector<std::pair<std::string, std::int64_t>> SortedHarvest() const {
        // Sorts a copy by kind id and then value, which leaves Harvest itself in the order of
        // arrival.
        auto h = Harvest;
        std::sort(h.begin(), h.end());
        return h;
    }
};

// Gives the tests two kinds of plant with different costs, a lookup over them and a record of the
// published costs, so that a total shows which kinds went into it.
class ProcessCollectedPlantsTest : public DetectionWorld {
protected:
    void SetUp() override {
        DetectionWorld::SetUp();
        wheat._plantCost = 1;
        wheat._sheafPrefab = "sheaf_wheat";
        corn._plantCost = 3;
        // The registry holds pointers to the fixture's own kinds and must be filled before the
        // lookup is built from it on the next line.
        registry.Items = {&wheat, &corn};
        lookup = std::make_unique<Progress::AssetLookup>(registry);
        // Each publication adds one number, so the list shows how often a cost was published as
        // well as how much.
        Core::Hub::TrackTotalPlantsGatheredCost.Subscribe(
            [this](std::int64_t cost) { published.push_back(cost); });
    }
    void TearDown() override {
        // Goes in the reverse order of SetUp: the lookup was built after the world, so it is
        // dropped before the world is torn down.
        lookup.reset();
        DetectionWorld::TearDown();
    }

    ECS::Entity Harvester(RecordingHarvester& recorder) {
        const ECS::Entity e = em().CreateEntity();
        // The entity refers to the test's own local recorder, so that recorder must outlive the
        // frames the test runs.
        em().AddComponentObject<IHarvestGatherer>(e, &recorder);
        return e;
    }
    // A reel of boxes (centre, size 2 x 2 each) collecting for harvester.
    ECS::Entity Collector(ECS::Entity harvester, std::initializer_list<Marker> boxes) {
        const ECS::Entity e = BoxDetector(boxes);
        // This component is the link from a collector's hits to the harvester that receives them.
        em().AddComponentData(e, HarvesterReference{harvester});
        return e;
    }

    PlantData wheat{"wheat"}, corn{"corn"};
    Progress::AllAssetsRegistry registry;
    // Held by pointer because it can be built only once SetUp has filled the registry.
    std::unique_ptr<Progress::AssetLookup> lookup;
    std::vector<std::int64_t> published;
};

TEST_F(ProcessCollectedPlantsTest, AHarvesterGetsEachHitPlantAtItsKindsCostAndTheFramesTotalOnce) {
    RecordingHarvester harvester;
    const ECS::Entity h = Harvester(harvester);
    const ECS::Entity inBoth = Plant({0.0f, 0.0f}, 0.3f, wheat.ResourceId());
    const ECS::Entity inOne = Plant({1.5f, 0.0f}, 0.3f, corn.ResourceId());
    const ECS::Entity outside = Plant({9.0f, 0.0f}, 0.3f, corn.ResourceId());
    RequestRebuild();
    // Two boxes of one reel over the wheat: it is counted twice.
    Collector(h, {{{0.0f, 0.0f}, {2.0f, 2.0f}}, {{0.5f, 0.0f}, {2.0f, 2.0f}}, {{1.5f, 0.0f}, {1.0f, 1.0f}}});
    // The corn at x 1.5 lies on the edge of the second box, which ends at 1.5, and in the middle
    // of the third, so it counts twice as well. The first box ends at 1.0, which is 0.5 away and
    // beyond the plant's radius of 0.3.
    Frames(1);
    EXPECT_EQ(harvester.SortedHarvest(), (std::vector<std::pair<std::string, std::int64_t>>{
                                             {"corn", 3}, {"corn", 3}, {"wheat", 1}, {"wheat", 1}}));
    EXPECT_EQ(harvester.Plants.size(), 4u);
    // Two wheat hits at cost 1 and two corn hits at cost 3 make 2 + 6 = 8, published as one sum.
    EXPECT_EQ(published, std::vector<std::int64_t>{8});
    EXPECT_EQ(harvester.LevelChecks, 1);
    EXPECT_FALSE(em().Exists(inBoth));
    EXPECT_FALSE(em().Exists(inOne));
    EXPECT_TRUE(em().Exists(outside));

    // The index still offers the harvested plants; their hits are ignored, and a frame without
    // harvest publishes nothing and checks no level.
    Frames(2);
    EXPECT_EQ(harvester.Harvest.size(), 4u);
    EXPECT_EQ(published.size(), 1u);
    EXPECT_EQ(harvester.LevelChecks, 1);
}

TEST_F(ProcessCollectedPlantsTest, APlantInTwoHarvestersCollectorsGoesToBothAndIsDestroyedOnce) {
    RecordingHarvester a, b;
    const ECS::Entity plant = Plant({0.0f, 0.0f}, 0.3f, corn.ResourceId());
    RequestRebuild();
    Collector(Harvester(a), {{{0.0f, 0.0f}, {2.0f, 2.0f}}});
    // This box spans x -0.5 to 1.5 and the other one -1 to 1, so the plant at 0 lies in both.
    Collector(Harvester(b), {{{0.5f, 0.0f}, {2.0f, 2.0f}}});
    Frames(1); // the index is built and the request goes
    EXPECT_FALSE(em().Exists(plant));
    EXPECT_EQ(a.Harvest, (std::vector<std::pair<std::string, std::int64_t>>{{"corn", 3}}));
    EXPECT_EQ(b.Harvest, (std::vector<std::pair<std::string, std::int64_t>>{{"corn", 3}}));
    // One publication for each harvester with its own total, not a joint 6.
    EXPECT_EQ(published, (std::vector<std::int64_t>{3, 3}));
    // Another entity took nothing of the double destruction.
    const int entities = em().EntityCount();
    const ECS::Entity bystander = Plant({40.0f, 40.0f});
    Frames(1);
    EXPECT_TRUE(em().Exists(bystander));
    // The count was taken after the plant had gone and before the bystander came, so a growth of
    // exactly one means that nothing else was created or destroyed.
    EXPECT_EQ(em().EntityCount(), entities + 1);
}

TEST_F(ProcessCollectedPlantsTest, WhileDetectionIsOffTheLastHitsStayAndAreIgnoredEveryFrame) {
    RecordingHarvester harvester;
    Plant({0.0f, 0.0f}, 0.3f, wheat.ResourceId());
    RequestRebuild();
    const ECS::Entity reel = Collector(Harvester(harvester), {{{0.0f, 0.0f}, {2.0f, 2.0f}}});
    Frames(1);
    ASSERT_EQ(harvester.Harvest.size(), 1u);
    // Stops the detectors from rewriting their hit buffers, so the reel keeps its hit on a plant
    // that the first frame has already destroyed.
    world->GetExistingSystem<Detection::DetectorSystemGroup>()->Enabled = false;
    Frames(3);
    EXPECT_EQ(Hits(reel).size(), 1u);
    EXPECT_EQ(harvester.Harvest.size(), 1u);
    EXPECT_EQ(harvester.LevelChecks, 1);
}

TEST_F(ProcessCollectedPlantsTest, ACollectorPointsItselfAndItsFurtherContainersAtItsHarvester) {
    const std::vector<std::uint64_t> components{ECS::StableHashOf<DetectionHit2D>()};
    auto container = [&](const char* name) -> EntitiesExt::EntityContainer& {
        Engine::SceneObject& obj = scene->CreateObject(name);
        // The object is inactive before the container is added, so the container has no entity
        // until something initializes it. The first SetHarvesterReference below depends on that
        // state.
        obj.SetActive(false);
        return obj.AddComponent<EntitiesExt::EntityContainer>(
            components, EntitiesExt::EntityContainer::HashOfSet(components));
    };
    EntitiesExt::EntityContainer& own = container("Reel");
    EntitiesExt::EntityContainer& further = container("Inclinator");
    auto& collector = own.Object().AddComponent<HarvestResources::HarvestCollector>();
    collector._entityContainer = &own;
    collector._setMachineReferenceFor = {&further};
    RecordingHarvester harvester;
    const ECS::Entity h = Harvester(harvester);

    collector.SetHarvesterReference(h); // no entity yet: nothing happens
    EXPECT_FALSE(further.IsInitialized());
    own.Object().SetActive(true);
    // The reel now has an entity, but nothing in this test activates the further container's
    // object. That its entity exists and carries the reference below is therefore the collector's
    // doing.
    collector.SetHarvesterReference(h);
    Frames(1);
    EXPECT_EQ(em().GetComponentData<HarvesterReference>(own.Entity).Value, h);
    EXPECT_EQ(em().GetComponentData<HarvesterReference>(further.Entity).Value, h);
}

TEST_F(ProcessCollectedPlantsTest, ATestCollectorIsTheHarvesterOfItsCollector) {
    const std::vector<std::uint64_t> components{ECS::StableHashOf<DetectionHit2D>()};
    Engine::SceneObject& reel = scene->CreateObject("Reel");
    reel.SetActive(false);
    auto& collector = reel.AddComponent<EntitiesExt::EntityContainer>(
        components, EntitiesExt::EntityContainer::HashOfSet(components));
    Engine::SceneObject& tester = scene->CreateObject("Tester");
    tester.SetActive(false);
    auto& own = tester.AddComponent<EntitiesExt::EntityContainer>(
        components, EntitiesExt::EntityContainer::HashOfSet(components));
    auto& test = tester.AddComponent<HarvestResources::TestCollector>();
    test._collector = &collector;
    // The supplier is added while the object is still inactive, so it is in place before
    // activation.
    own.AddSupplier(&test);
    // Only the tester is activated. The reel stays inactive, so its container can be initialized
    // below only by way of the test collector.
    tester.SetActive(true);
    Frames(1);
    ASSERT_TRUE(collector.IsInitialized());
    EXPECT_EQ(em().GetComponentData<HarvesterReference>(collector.Entity).Value, own.Entity);
}

// Adds what a dropped sheaf needs: a template to spawn from, a manager that spawns and pools, and
// a record of the sheaves that were given back.
class SheafCollectionTest : public ProcessCollectedPlantsTest {
protected:
    void SetUp() override {
        ProcessCollectedPlantsTest::SetUp();
        HarvestResources::Sheaf::RegisterTemplateKind(scene->Templates(), nullptr);
        // The name must match the _sheafPrefab that the base SetUp gave wheat. Corn has no prefab
        // there, which is why Drop spawns wheat.
        scene->Templates().DefineTemplate("sheaf_wheat", HarvestResources::Sheaf::TemplateKind,
                                          {{"halfExtents", {1.0, 0.5}}});
        manager = &scene->CreateObject("Sheaves").AddComponent<HarvestResources::SheafManager>();
        Core::Hub::SheafDecommissioned.Subscribe(
            [this](Engine::Transform* t) { decommissioned.push_back(t); });
    }
    HarvestResources::Sheaf& Drop(glm::vec3 at, std::int64_t value) {
        HarvestResources::Sheaf& sheaf = manager->SpawnSheaf(wheat);
        // The quarter turn swaps the template's half extents on the ground: 1.0 by 0.5 becomes 0.5
        // along x and 1.0 along z.
        sheaf.Initialize(at, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), value);
        return sheaf;
    }
    static ECS::Entity EntityOf(const HarvestResources::Sheaf& sheaf) {
        return sheaf._entityContainer->Entity;
    }
    HarvestResources::SheafManager* manager = nullptr;
    std::vector<Engine::Transform*> decommissioned;
};

TEST_F(SheafCollectionTest, ASheafGivesItsDropValueAndGoesBackToItsPool) {
    RecordingHarvester harvester;
    HarvestResources::Sheaf& sheaf = Drop({10.0f, 0.0f, 0.0f}, 7);
    const ECS::Entity h = Harvester(harvester);
    Frames(1); // the sheaf's values arrive with this frame's first playback
    // Kept in a local so that the last check can still name this entity after the sheaf has gone
    // back to the pool.
    const ECS::Entity sheafEntity = EntityOf(sheaf);
    ASSERT_TRUE(em().Exists(sheafEntity));
    EXPECT_EQ(em().GetComponentData<Field::BoxData>(sheafEntity).Value.HalfExtents, glm::vec2(1.0f, 0.5f));
    EXPECT_TRUE(harvester.Harvest.empty());

    // The box spans x 7.8 to 9.8 and the turned sheaf 9.5 to 10.5, so they overlap by 0.3. The
    // collector is added only now, so that the first frame shows the sheaf lying there
    // unharvested.
    Collector(h, {{{8.8f, 0.0f}, {2.0f, 2.0f}}}); // its box reaches the sheaf turned across it
    Frames(1);
    // The 7 is the value given at the drop; wheat's plant cost of 1 plays no part.
    EXPECT_EQ(harvester.Harvest, (std::vector<std::pair<std::string, std::int64_t>>{{"wheat", 7}}));
    EXPECT_EQ(harvester.Sheaves, std::vector<glm::vec2>{glm::vec2(10.0f, 0.0f)});
    EXPECT_TRUE(published.empty()); // sheaves are not plants of the field
    EXPECT_EQ(harvester.LevelChecks, 1);
    EXPECT_EQ(decommissioned, std::vector<Engine::Transform*>{&sheaf.GetTransform()});
    EXPECT_FALSE(sheaf.IsCommissioned);
    EXPECT_FALSE(sheaf.Object().ActiveSelf());
    // The sheaf is back in its pool within the frame of the harvest, while its entity is checked
    // for only after one more.
    Frames(1);
    EXPECT_FALSE(em().Exists(sheafEntity));
    EXPECT_EQ(harvester.Harvest.size(), 1u);
}

TEST_F(SheafCollectionTest, ADroppedSheafFallsToTheGroundAtItsSpeedAndStops) {
    HarvestResources::Sheaf& sheaf = Drop({0.0f, 0.5f, 0.0f}, 1);
    const float step = sheaf._sheafFallSpeed * loop->Time().DeltaTime;
    Frames(1);
    EXPECT_NEAR(sheaf.Position().y, 0.5f - step, 1e-5f);
    Frames(60);
    // Compared exactly, because a sheaf that lands must rest at 0 and not a fraction of a step
    // below it.
    EXPECT_EQ(sheaf.Position().y, 0.0f);
    sheaf.SetPosition({0.0f, 0.25f, 0.0f});
    Frames(1);
    EXPECT_EQ(sheaf.Position().y, 0.25f) << "on the ground it stopped falling";
}

TEST_F(SheafCollectionTest, TheManagerFindsSheavesOnTheFieldWithinReachAndGivesThemAllBackOnce) {
    // The square root of 3 x 3 + 4 x 4 is 5, so this sheaf shows that the reach includes its
    // limit, while the next one at 6 is out.
    HarvestResources::Sheaf& atReach = Drop({3.0f, 0.0f, 4.0f}, 1); // exactly 5 away
    HarvestResources::Sheaf& far = Drop({6.0f, 0.0f, 0.0f}, 1);
    HarvestResources::Sheaf& collected = Drop({1.0f, 0.0f, 0.0f}, 1);
    // At distance 1 this sheaf would be found first, so its absence below shows that the search
    // skips sheaves already given back.
    collected.Decommission();
    // Starts with one entry to show that the search appends to the list and leaves what is in it
    // alone.
    std::vector<Engine::Transform*> near{nullptr};
    manager->GetNearestSheaf(near, {0.0f, 0.0f, 0.0f}, 5.0f);
    EXPECT_EQ(near, (std::vector<Engine::Transform*>{nullptr, &atReach.GetTransform()}));

    // Forgets the report of the sheaf given back above, so that the list shows what Reset alone
    // gives back.
    decommissioned.clear();
    manager->Reset();
    EXPECT_EQ(decommissioned,
              (std::vector<Engine::Transform*>{&atReach.GetTransform(), &far.GetTransform()}));
    EXPECT_TRUE(manager->SpawnedSheaves().empty());
    near.clear();
    // A reach of 100 covers all three drop positions, so an empty result means no sheaf is left on
    // the field.
    manager->GetNearestSheaf(near, {0.0f, 0.0f, 0.0f}, 100.0f);
    EXPECT_TRUE(near.empty());
}

} // namespace
