// Plants bend away from the inclinators that hit them, by an angle that shrinks with distance,
// from the frame after the hit on; they stand up again in the first frame nobody hits them.
#include "DetectionWorld.h"

#include "detection/PerformInclinationSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "field/Inclinator.h"
#include "field/components/InclinatorData.h"
#include "field/components/PerformingInclinationData.h"
#include "world/EntityContainer.h"

#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using DetectionTests::DetectionWorld;
using Field::InclinationData;
using Field::PerformingInclinationData;
using Field::Systems::PerformInclinationSystem;
using HybridTransformations::TRSData;

// How far the pose tips the plant's up direction, in degrees, and toward which side (x of the tip).
float TiltDegrees(const glm::mat4& pose) {
    const glm::vec3 up = glm::normalize(glm::vec3(pose[1]));
    return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
}

TEST(PerformInclinationSystemTest, TheBendShrinksWithDistanceFromTheShapeCentre) {
    const InclinationData kind{25.0f, 0.5f, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    struct Case {
        float Distance;
        float Reach;
        float Degrees;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{1.0f, 4.0f, 25.0f}, Case{4.0f, 4.0f, 12.5f}, Case{6.0f, 4.0f, 0.0f},
                          Case{9.0f, 4.0f, 0.0f}, Case{2.0f, 0.0f, 0.0f}, Case{1.0f, nan, 25.0f}}) {
        const glm::vec2 plant{3.0f + c.Distance, 7.0f};
        const glm::mat4 pose = PerformInclinationSystem::BentPose(
            {plant.x, 0.5f, plant.y}, plant, kind, PerformingInclinationData{c.Reach, {3.0f, 7.0f}});
        EXPECT_NEAR(TiltDegrees(pose), c.Degrees, 1e-3f) << c.Distance << " of " << c.Reach;
        if (c.Degrees > 0.0f) {
            EXPECT_GT(pose[1].x, 0.0f) << "tips away from the centre, toward +x";
        }
        EXPECT_EQ(glm::vec3(pose[3]), glm::vec3(plant.x, 0.5f, plant.y));
    }
    // At the centre there is no direction to bend in: the identity, not the authored rotation.
    const InclinationData turned{25.0f, 0.5f, glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0))};
    const glm::mat4 centre =
        PerformInclinationSystem::BentPose({1.0f, 0.0f, 1.0f}, {1.0f, 1.0f}, turned, {4.0f, {1.0f, 1.0f}});
    EXPECT_EQ(glm::mat3(centre), glm::mat3(1.0f));
}

class PerformInclinationTest : public DetectionWorld {
protected:
    // An inclinator of reach 4 with one box of 4 x 4 at center.
    ECS::Entity Inclinator(glm::vec2 center) {
        const ECS::Entity e = BoxDetector({{center, {4.0f, 4.0f}}});
        em().AddComponentData(e, Field::InclinatorData{4.0f});
        return e;
    }
    glm::mat4 Pose(ECS::Entity plant) { return em().GetComponentData<TRSData>(plant).Value; }
    const glm::quat authored = glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    ECS::Entity BendingPlant(glm::vec2 at) {
        const ECS::Entity plant = Plant(at, 0.3f, 0, true);
        em().SetComponentData(plant, InclinationData{25.0f, 0.5f, authored});
        em().SetComponentData(plant, TRSData{PerformInclinationSystem::UprightPose(
                                         {at.x, 0.0f, at.y}, InclinationData{25.0f, 0.5f, authored})});
        return plant;
    }
};

TEST_F(PerformInclinationTest, APlantBendsTheFrameAfterItIsHitStaysBentAndStandsUpInTheFrameItLeaves) {
    const ECS::Entity plant = BendingPlant({3.0f, 0.0f});
    const ECS::Entity stiff = Plant({-1.0f, 0.0f}); // a kind that cannot bend
    const glm::mat4 upright = Pose(plant);
    RequestRebuild();
    const ECS::Entity inclinator = Inclinator({1.0f, 0.0f});

    Frames(1); // hit: the data arrives at the end of the frame, the pose is untouched
    ASSERT_TRUE(em().HasComponent<PerformingInclinationData>(plant));
    EXPECT_EQ(em().GetComponentData<PerformingInclinationData>(plant).FromPosition, glm::vec2(1.0f, 0.0f));
    EXPECT_EQ(Pose(plant), upright);
    EXPECT_FALSE(em().HasComponent<PerformingInclinationData>(stiff));

    for (int frame = 2; frame <= 4; ++frame) { // bent, frame after frame, while hit
        Frames(1);
        EXPECT_NEAR(TiltDegrees(Pose(plant)), 25.0f, 1e-3f) << frame; // 2 from the centre: t clamps to 1
        EXPECT_TRUE(em().HasComponent<PerformingInclinationData>(plant)) << frame;
    }

    SetBoxes(inclinator, {{{20.0f, 0.0f}, {4.0f, 4.0f}}});
    Frames(1); // the exit: upright again in this very frame, the data gone
    EXPECT_EQ(Pose(plant), upright);
    EXPECT_FALSE(em().HasComponent<PerformingInclinationData>(plant));
    Frames(1);
    EXPECT_EQ(Pose(plant), upright);
}

TEST_F(PerformInclinationTest, TheLastInclinatorPlayedBackDecidesAndLeavingOneOfTwoBendsAgainByTheOther) {
    const ECS::Entity plant = BendingPlant({2.0f, 0.0f});
    RequestRebuild();
    const ECS::Entity first = Inclinator({0.0f, 0.0f});
    Inclinator({3.5f, 0.0f});
    Frames(2);
    EXPECT_EQ(em().GetComponentData<PerformingInclinationData>(plant).FromPosition, glm::vec2(3.5f, 0.0f));
    EXPECT_LT(Pose(plant)[1].x, 0.0f) << "bent away from the second one, toward -x";

    SetBoxes(first, {{{20.0f, 0.0f}, {4.0f, 4.0f}}});
    Frames(1); // the first one's exit resets it...
    EXPECT_NEAR(TiltDegrees(Pose(plant)), 0.0f, 1e-3f);
    Frames(1); // ...and the second one's data bends it again
    EXPECT_NEAR(TiltDegrees(Pose(plant)), 25.0f, 1e-3f);
    EXPECT_LT(Pose(plant)[1].x, 0.0f);
}

TEST_F(PerformInclinationTest, AnInclinatorTakesItsReachFromTheLargerOfItsScaleXAndZ) {
    struct Case {
        glm::vec3 Scale;
        float Reach;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c :
         {Case{{2.0f, 9.0f, 5.0f}, 5.0f}, Case{{6.0f, 1.0f, 3.0f}, 6.0f}, Case{{3.0f, 1.0f, nan}, 3.0f}}) {
        Engine::SceneObject& obj = scene->CreateObject("Inclinator");
        obj.GetTransform().SetLocalScale(c.Scale);
        const std::vector<std::uint64_t> components{ECS::StableHashOf<Field::InclinatorData>()};
        obj.SetActive(false);
        auto& container = obj.AddComponent<EntitiesExt::EntityContainer>(
            components, EntitiesExt::EntityContainer::HashOfSet(components));
        auto& inclinator = obj.AddComponent<Field::Inclinator>();
        inclinator._entityContainer = &container;
        container.AddSupplier(&inclinator);
        obj.SetActive(true);
        Frames(1);
        EXPECT_EQ(em().GetComponentData<Field::InclinatorData>(container.Entity).LargestExtentLength,
                  c.Reach);
    }
}

} // namespace
