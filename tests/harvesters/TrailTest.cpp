// The truck trail of a harvester: layout along its path, cargo order,
// animations of a new truck and cutting the chain.
#include "HarvesterFixture.h"

#include "engine/tween/TweenManager.h"
#include "harvesters/TruckTrailModel.h"

#include <gtest/gtest.h>

#include <numeric>

namespace HarvesterTests {
namespace {

using Harvesters::HarvesterMachine;
using Harvesters::TruckTrail;

class TrailTest : public HarvesterFixture {
protected:
    // Trucks of one crop kind each, in order.
    void Load(HarvesterMachine& h, std::initializer_list<const Progress::PlantData*> kinds) {
        // Each call hands over exactly one truck's worth, so the trail grows by one truck per
        // kind. The newest load moves to the front: loading rice and then corn leaves corn on the
        // nearest truck.
        for (const Progress::PlantData* kind : kinds)
            h.GatherHarvestable(kind, h.AmountPerTruck());
    }
    // Adds up the straight distances between neighbouring points. A path of no points or one point
    // measures 0, because the loop starts at the second point.
    static float PathLength(const HarvesterMachine& h) {
        const auto& p = h.Chain().Points();
        float length = 0.0f;
        for (std::size_t i = 1; i < p.size(); ++i)
            length += glm::distance(p[i - 1], p[i]);
        return length;
    }
};

TEST_F(TrailTest, TrucksLieAtTheirSpacingBehindTheAnchorAndThePathIsTrimmed) {
    HarvesterMachine& h = Spawn(false, {0, 0, 0}, 0.0f);
    Load(h, {Wheat(), Wheat(), Wheat()});
    ASSERT_EQ(h.TrailCount(), 3);
    Frames(120); // straight ahead along +z for two seconds
    const float f = h.GetSettings().FirstTrailOffset;
    const float anchorZ = h.TrailAnchor().Position().z;
    // Truck k belongs f + 3k behind the anchor, so the third one sits f + 6 back. Measuring from
    // the anchor instead of the start keeps the check independent of the driving speed.
    for (int k = 0; k < 3; ++k) {
        const TruckTrail& truck = *h.Trails()[static_cast<std::size_t>(k)];
        EXPECT_NEAR(truck.Position().z, anchorZ - (f + 3.0f * static_cast<float>(k)), 1e-3f) << k;
        EXPECT_NEAR(truck.Forward().z, 1.0f, 1e-4f) << k;
        EXPECT_EQ(truck.TrailIndex(), k);
    }
    // The two extra spacings of truck 0 are kept as well.
    EXPECT_NEAR(PathLength(h), 3.5f + f + 3 * 3.0f + 3.0f + 3.0f, 1e-3f);
}

TEST_F(TrailTest, PathWithoutTrucksStaysBoundedAndStillServesTheFirstTruck) {
    HarvesterMachine& h = Spawn(false, {0, 0, -200}, 0.0f);
    // At one point a frame, 1200 frames would outgrow the 1025 points allowed below, so old points
    // have to go even though no truck sets a length to keep.
    Frames(1200); // twenty seconds without a truck
    EXPECT_LE(h.Chain().Points().size(), 1025u);
    EXPECT_GE(PathLength(h), 64.0f);
    h.GatherHarvestable(Wheat(), 750);
    // One frame places the new truck. The path must already reach back by FirstTrailOffset at that
    // moment, or there would be no point to put the truck on.
    Frames(1);
    EXPECT_NEAR(h.Trails()[0]->Position().z, h.TrailAnchor().Position().z - h.GetSettings().FirstTrailOffset,
                1e-3f);
}

TEST_F(TrailTest, NewestLoadRidesNearestAndTheNewTruckObjectGoesLast) {
    HarvesterMachine& h = Spawn(false);
    Load(h, {Rice(), Corn()}); // carrying (corn, rice)
    // Pointers taken before the third load tell the truck objects apart from their cargo: the
    // first object goes from corn to wheat, the second from rice to corn, and the rice ends up on
    // the new object.
    TruckTrail* first = h.Trails()[0];
    TruckTrail* second = h.Trails()[1];
    Load(h, {Wheat()});
    ASSERT_EQ(h.TrailCount(), 3);
    EXPECT_EQ(h.Trails()[0], first);
    EXPECT_EQ(h.Trails()[1], second);
    EXPECT_EQ(h.Trails()[0]->CropType(), Wheat());
    EXPECT_EQ(h.Trails()[1]->CropType(), Corn());
    EXPECT_EQ(h.Trails()[2]->CropType(), Rice());
    for (const TruckTrail* t : h.Trails()) {
        EXPECT_EQ(t->Harvester(), &h);
        ASSERT_NE(t->Model(), nullptr);
        // Exactly one prop even on the trucks whose crop has just changed: the old prop must be
        // replaced, not joined by a second one.
        EXPECT_EQ(t->Model()->AttachedProps().size(), 1u);
    }
}

TEST_F(TrailTest, SeventhTruckPunchesTheFirstFiveAndGrowsTheNewOne) {
    HarvesterMachine& h = Spawn(false);
    Load(h, {Wheat(), Wheat(), Wheat(), Wheat(), Wheat(), Wheat()});
    auto& tweens = Engine::Tweening::TweenManager::Of(*loop);
    // Animations left over from the first six loads would hide which ones the seventh load starts,
    // so they are cleared first.
    tweens.KillAll();
    Load(h, {Wheat()});
    ASSERT_EQ(h.TrailCount(), 7);
    for (int k = 0; k < 7; ++k) {
        // Trucks 0 to 4 are punched, truck 5 is left alone, and truck 6 is the new one that grows.
        const bool animated = k < 5 || k == 6;
        EXPECT_EQ(tweens.IsTweening(&h.Trails()[static_cast<std::size_t>(k)]->AnimTransform()), animated)
            << k;
    }
    // The new truck starts from nothing.
    EXPECT_EQ(h.Trails()[6]->AnimTransform().LocalScale(), glm::vec3(0.0f));
}

TEST_F(TrailTest, CuttingFromAnIndexSpillsEachTruckAndLowersTheHarvest) {
    HarvesterMachine& h = Spawn(false);
    Load(h, {Wheat(), Wheat(), Wheat(), Wheat()});
    std::vector<int> changes;
    Rx::CompositeDisposable subs;
    Core::Hub::ResourceModified
        .Subscribe([&](const Core::ResourceModData& d) { changes.push_back(d.Quantity); })
        .AddTo(subs);
    TruckTrail* keep = h.Trails()[0];
    const std::int64_t before = h.TotalHarvested();
    // With four trucks, index 1 cuts trucks 1, 2 and 3: three notices of -1, three sheaves of 750
    // and 2250 off the harvest. The subscription is made after loading, so the list holds nothing
    // but the cut.
    h.CutTrailFromIndex(1);
    EXPECT_EQ(changes, (std::vector<int>{-1, -1, -1}));
    ASSERT_EQ(sheaves.Drops.size(), 3u);
    for (const DroppedSheaf& s : sheaves.Drops) {
        EXPECT_EQ(s.Value, 750);
        EXPECT_EQ(s.Kind, Wheat());
    }
    EXPECT_EQ(h.TotalHarvested(), before - 3 * 750);
    ASSERT_EQ(h.TrailCount(), 1);
    EXPECT_EQ(h.Trails()[0], keep);
    h.CutTrailFromIndex(1); // past the end
    EXPECT_EQ(sheaves.Drops.size(), 3u);
}

TEST_F(TrailTest, ResetDropsTheTrailAndTheTrucksGoBackToTheirPool) {
    HarvesterMachine& h = Spawn(false);
    Load(h, {Wheat(), Corn()});
    EXPECT_EQ(scene->Pooler().InUseCount(Harvesters::HarvesterTemplates::Truck), 2u);
    // Reset has to empty the chain, the part registry and both pools together; a truck left in one
    // of them would show up in the counts below.
    h.Reset();
    EXPECT_EQ(h.TrailCount(), 0);
    EXPECT_EQ(scene->Pooler().InUseCount(Harvesters::HarvesterTemplates::Truck), 0u);
    EXPECT_EQ(scene->Pooler().InUseCount(Harvesters::HarvesterTemplates::TruckModel), 0u);
    EXPECT_EQ(Harvesters::HarvesterObjSystem::Parts().Size(), 1u); // only the harvester itself
    EXPECT_TRUE(h.Chain().Points().empty());
}

} // namespace
} // namespace HarvesterTests
