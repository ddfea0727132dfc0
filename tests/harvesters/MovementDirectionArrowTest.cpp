/*
 * Checks that a harvester's direction arrow stays hidden until a course is requested, swings
 * towards it gradually and stops at its clamp angle. The fixture sets the harvester's speed
 * multiplier to zero and wires the arrow to it. The test then alternates requests with simulated
 * frames, because the arrow covers only a small step per frame.
 */
#include "harvesters/MovementDirectionArrow.h"
#include "harvesters/Steerer.h"
#include "support/HarvesterTestWorld.h"
#include "util/VectorExt.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

class MovementDirectionArrowTest : public TestSupport::HarvesterTestWorld {
protected:
    void SetUp() override {
        HarvesterTestWorld::SetUp();
        user = &RunningHarvester("user", glm::vec3(0.0f), 0.0f, true);
        user->SetSpeedMultiplier(0.0f);
        Engine::SceneObject& obj = scene->CreateObject("Arrow", &user->Object());
        // A child of its own, so hiding the model leaves the object that carries the arrow
        // component active.
        model = &scene->CreateObject("Model", &obj);
        obj.SetActive(false);
        arrow = &obj.AddComponent<Harvesters::MovementDirectionArrow>();
        arrow->_harvester = user;
        arrow->_arrowTrm = &obj.GetTransform();
        arrow->_rendererGO = model;
        obj.SetActive(true);
    }
    // Measured as a signed angle from zero, so a swing to the left reads as -60 and not as 300.
    float ArrowCourse() const { return Util::VectorExt::DeltaAngle(0.0f, arrow->_arrowTrm->Yaw()); }

    Harvesters::HarvesterMachine* user = nullptr;
    Harvesters::MovementDirectionArrow* arrow = nullptr;
    Engine::SceneObject* model = nullptr;
};

TEST_F(MovementDirectionArrowTest, SwingsTowardsTheRequestedCourseAtItsSpeed) {
    Frames(1);
    EXPECT_FALSE(model->ActiveSelf()) << "no course asked for yet: hidden";

    user->GetSteerer().SetCourse(90.0f, false); // fires TargetCourseChanged
    Frames(1);
    EXPECT_TRUE(model->ActiveSelf());
    // One frame moves the forward vector by 2 units per second: 1/30 of a unit.
    const float first = ArrowCourse();
    EXPECT_GT(first, 0.5f);
    EXPECT_LT(first, 3.0f);
    // Sixty frames allow 2 units of travel, more than the 1.41 between two unit vectors at right
    // angles.
    Frames(60);
    EXPECT_NEAR(ArrowCourse(), 90.0f, 0.5f);

    // Narrower clamp: asked for nearly straight behind, it settles 60 degrees off the facing.
    arrow->_clampAngle = 60.0f;
    // -150 lies to the left, so the clamp keeps that side and gives -60.
    arrow->SetMoveDirection(Util::VectorExt::DirectionOfCourse(-150.0f));
    Frames(300);
    EXPECT_NEAR(ArrowCourse(), -60.0f, 0.5f);
    EXPECT_NEAR(glm::length(arrow->MoveDirection()), 1.0f, 1e-4f);
}

} // namespace
