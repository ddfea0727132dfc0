// The detector group on a running world: what box and circle detectors hit follows the exact tests
// and the plant index's candidate margin; entries and exits follow hits from frame to frame; sheaves
// are hit by their boxes, and a sheaf index left stale still answers.
#include "DetectionWorld.h"

#include "engine/ecs/JobScheduler.h"

#include <gtest/gtest.h>

namespace {

using DetectionTests::DetectionWorld;
using DetectionTests::Sorted;
using namespace Detection::Components;

class DetectionSystemsTest : public DetectionWorld {};

TEST_F(DetectionSystemsTest, BoxesAndCirclesHitWhatTheExactTestsAndTheCandidateMarginAllow) {
    // Plants of radius 0.3: the candidate margin is 0.21. The reel spans x -4..4, y -1.5..1.5.
    struct Case {
        glm::vec2 At;
        bool ByReel;
        bool ByCircle; // circle of radius 1 at (20, 0)
    };
    const Case cases[] = {
        {{4.2f, 0.0f}, true, false},   // 0.2 outside the reel's edge: a candidate within reach
        {{4.25f, 0.0f}, false, false}, // 0.25 outside: reaches the reel, but is never a candidate
        {{0.0f, 1.5f}, true, false},   // on the edge
        {{-4.0f, -1.5f}, true, false}, // on a corner
        {{21.3f, 0.0f}, false, true},  // centres exactly the sum of the radii apart
        {{21.35f, 0.0f}, false, false}, {{20.0f, 0.0f}, false, true},
    };
    std::vector<ECS::Entity> plants;
    for (const Case& c : cases)
        plants.push_back(Plant(c.At));
    RequestRebuild();
    const ECS::Entity reel = BoxDetector({{{0.0f, 0.0f}, {8.0f, 3.0f}}});
    const ECS::Entity circle = CircleDetector({{{20.0f, 0.0f}, 1.0f}});
    const ECS::Entity bare = Detector(); // no shapes at all
    em().AddBuffer<DetectionBox2DData>(bare);
    Frames(1);

    std::vector<ECS::Entity> byReel, byCircle;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        if (cases[i].ByReel) byReel.push_back(plants[i]);
        if (cases[i].ByCircle) byCircle.push_back(plants[i]);
    }
    EXPECT_EQ(Hits(reel), Sorted(byReel));
    EXPECT_EQ(Hits(circle), Sorted(byCircle));
    EXPECT_TRUE(Hits(bare).empty());
}

TEST_F(DetectionSystemsTest, APlantInTwoBoxesOfOneDetectorIsHitOncePerBox) {
    const ECS::Entity plant = Plant({0.5f, 0.0f});
    RequestRebuild();
    // The third box repeats the first and adds nothing.
    const ECS::Entity reel = BoxDetector(
        {{{0.0f, 0.0f}, {8.0f, 3.0f}}, {{1.0f, 0.0f}, {8.0f, 3.0f}, 90.0f}, {{0.0f, 0.0f}, {8.0f, 3.0f}}});
    Frames(1);
    EXPECT_EQ(Hits(reel), (std::vector<ECS::Entity>{plant, plant}));
}

TEST_F(DetectionSystemsTest, EntriesFollowTheHitsAndALeavingPlantExitsOnce) {
    const ECS::Entity plant = Plant({0.0f, 0.0f});
    RequestRebuild();
    const ECS::Entity reel = BoxDetector({{{0.0f, 0.0f}, {2.0f, 2.0f}}});
    const ECS::Entity unfiltered = BoxDetector({{{0.0f, 0.0f}, {2.0f, 2.0f}}}, false);
    for (int frame = 0; frame < 3; ++frame) {
        Frames(1);
        EXPECT_EQ(Entries(reel), std::vector<ECS::Entity>{plant}) << frame;
        EXPECT_TRUE(Exits(reel).empty()) << frame;
    }
    SetBoxes(reel, {{{10.0f, 0.0f}, {2.0f, 2.0f}}});
    Frames(1);
    EXPECT_TRUE(Entries(reel).empty());
    EXPECT_EQ(Exits(reel), std::vector<ECS::Entity>{plant});
    Frames(1);
    EXPECT_TRUE(Exits(reel).empty());

    // Detected like the others, never filtered.
    EXPECT_EQ(Hits(unfiltered), std::vector<ECS::Entity>{plant});
    EXPECT_FALSE(em().HasComponent<EntryDetectionHit2D>(unfiltered));
}

TEST_F(DetectionSystemsTest, SheavesAreHitByTheirBoxesAndAStaleSheafIndexStillAnswers) {
    // The reel spans x -1..1, y -1..1; the first sheaf touches it edge to edge.
    const ECS::Entity touching = DroppedSheaf({2.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, 1, 0);
    const ECS::Entity apart = DroppedSheaf({2.01f, 3.0f}, {1.0f, 1.0f}, 0.0f, 1, 0);
    const ECS::Entity turned = DroppedSheaf({0.0f, 1.6f}, {1.0f, 0.2f}, 45.0f, 1, 0);
    // Its enclosing box overlaps the reel's corner, the sheaf itself passes 0.75 away.
    const ECS::Entity diagonal = DroppedSheaf({1.6f, 1.6f}, {1.0f, 0.1f}, 45.0f, 1, 0);
    const ECS::Entity reel = BoxDetector({{{0.0f, 0.0f}, {2.0f, 2.0f}}});
    const ECS::Entity circle = CircleDetector({{{6.0f, 3.0f}, 3.0f}});
    Frames(1);
    EXPECT_EQ(Hits(reel), Sorted({touching, turned}));
    EXPECT_EQ(Hits(circle), std::vector<ECS::Entity>{apart}); // its box comes within 3 of the centre

    // With no sheaf left the index keeps its last entries, so the reel still reports them;
    // the collected-plants step ignores hits on entities that are gone.
    for (ECS::Entity e : {touching, apart, turned, diagonal})
        em().DestroyEntity(e);
    Frames(1);
    EXPECT_EQ(Hits(reel), Sorted({touching, turned}));
}

TEST_F(DetectionSystemsTest, HitsDoNotDependOnHowManyWorkersShareTheDetectors) {
    for (int i = 0; i < 4000; ++i)
        Plant({float(i % 64) * 0.5f, float(i / 64) * 0.5f});
    RequestRebuild();
    std::vector<ECS::Entity> reels;
    for (int i = 0; i < 24; ++i)
        reels.push_back(BoxDetector({{{float(i), float(i % 7) * 4.0f}, {8.0f, 3.0f}, float(i * 17)},
                                     {{float(i) + 2.0f, 10.0f}, {4.0f, 4.0f}, 0.0f}}));
    auto snapshot = [&] {
        std::vector<std::vector<DetectionHit2D>> all;
        for (ECS::Entity r : reels) {
            auto hits = em().GetBuffer<DetectionHit2D>(r);
            all.emplace_back(hits.begin(), hits.end());
        }
        return all;
    };
    const int workers = ECS::Jobs::WorkerCount();
    ECS::Jobs::SetWorkerCount(1);
    Frames(1);
    const auto single = snapshot();
    ECS::Jobs::SetWorkerCount(8);
    Frames(1);
    const auto many = snapshot();
    ECS::Jobs::SetWorkerCount(workers);
    ASSERT_EQ(single.size(), many.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < single.size(); ++i) {
        total += single[i].size();
        EXPECT_EQ(single[i], many[i]) << "reel " << i;
    }
    EXPECT_GT(total, 1000u);
}

} // namespace
