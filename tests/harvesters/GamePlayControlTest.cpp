/*
 * Checks the arithmetic that turns a joystick deflection into a course in degrees, 0 along +z and
 * growing clockwise. The first two tests call the static steps, screen direction to course and
 * signed difference of two courses, and the later two run them together through AlignedCourse with
 * a heading and a camera offset. No scene is needed, since a GamePlayControl on the stack holds
 * the state involved.
 */
#include "harvesters/GamePlayControl.h"
#include "progress/GameConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using Harvesters::ESwipeType;
using Harvesters::GamePlayControl;
using Harvesters::InputData;

namespace {

// fmod keeps the sign of its argument, so a negative remainder is lifted by 360. A flick left from
// heading 0 then compares as 355 whether the course arrives as -5 or 355.
float Mod360(float v) {
    v = std::fmod(v, 360.0f);
    return v < 0.0f ? v + 360.0f : v;
}

TEST(GamePlayControlTest, ScreenDirectionToCourse) {
    struct Case {
        glm::vec2 axis;
        float course;
    };
    const Case cases[] = {
        {{0, 1}, 0},    {{1, 0}, 90},    {{0, -1}, 180},
        {{-1, 0}, 270}, {{-1, 1}, 315},  {{1, 1}, 45},
        {{1, -1}, 135}, {{-1, -1}, 225}, {{0.5f, std::sqrt(3.0f) * 0.5f}, 30},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GamePlayControl::CalculateCourseFromInput(c.axis), c.course)
            << c.axis.x << "," << c.axis.y;
}

// A positive delta is clockwise and the shorter way round is taken, so 350 to 10 is 20 across the
// wrap. At exactly 180 both ways are equally long, and the tie goes to +180.
TEST(GamePlayControlTest, OppositeCoursesCountAsAClockwiseHalfTurn) {
    EXPECT_FLOAT_EQ(GamePlayControl::SignedCourseDelta(0.0f, 180.0f), 180.0f);
    EXPECT_FLOAT_EQ(GamePlayControl::SignedCourseDelta(90.0f, 270.0f), 180.0f);
    EXPECT_NEAR(GamePlayControl::SignedCourseDelta(350.0f, 10.0f), 20.0f, 1e-3f);
    EXPECT_NEAR(GamePlayControl::SignedCourseDelta(10.0f, 350.0f), -20.0f, 1e-3f);
}

// The requested course (world frame) for a deflection, the harvester's heading
// and the camera's view, with the default ShortAngle of 5 degrees.
TEST(GamePlayControlTest, CourseMapping) {
    Progress::GameConfig config;
    struct Case {
        const char* name;
        glm::vec2 axis;
        ESwipeType type;
        float heading;
        glm::vec3 cameraForward;
        float requested;
    };
    // The axis (r, r) has length 1, a full deflection, so the diagonal row gets its whole 45
    // degree turn.
    const float r = std::sqrt(0.5f);
    const Case cases[] = {
        {"drag right, camera along +z", {1, 0}, ESwipeType::Long, 0, {0, -1, 1}, 90},
        {"finger down turns right, clamped to 90", {0, -1}, ESwipeType::Long, 0, {0, -1, 1}, 90},
        {"drag left", {-1, 0}, ESwipeType::Long, 0, {0, -1, 1}, 270},
        {"half deflection, half the turn", {0.5f, 0}, ESwipeType::Long, 0, {0, -1, 1}, 45},
        {"diagonal", {r, r}, ESwipeType::Long, 0, {0, -1, 1}, 45},
        {"flick is capped at ShortAngle", {1, 0}, ESwipeType::Short, 0, {0, -1, 1}, 5},
        {"flick left is capped too", {-1, 0}, ESwipeType::Short, 0, {0, -1, 1}, 355},
        {"finger up while heading 300 turns right", {0, 1}, ESwipeType::Long, 300, {0, -1, 1}, 0},
        {"camera along +x: screen up is course 90", {0, 1}, ESwipeType::Long, 0, {1, -1, 0}, 90},
        {"camera along -z: screen right is course 270", {1, 0}, ESwipeType::Long, 270, {0, -1, -1}, 270},
        {"camera looking straight down counts as +z", {1, 0}, ESwipeType::Long, 0, {0, -1, 0}, 90},
    };
    for (const Case& c : cases) {
        // AlignedCourse leaves its turn in m_DeltaAngle, so a fresh control keeps one row from
        // affecting the next.
        GamePlayControl control;
        control.m_ZeroAngleOffset = GamePlayControl::ZeroAngleOffsetOf(c.cameraForward);
        const float course = control.AlignedCourse(InputData{c.axis, c.type}, c.heading);
        EXPECT_NEAR(Mod360(course), c.requested, 1e-3f) << c.name;
    }
}

TEST(GamePlayControlTest, AHeldFingerKeepsTheTargetAheadOfTheHarvester) {
    Progress::GameConfig config;
    GamePlayControl control;
    // Finger held straight right: each frame asks for the current heading + 90 until it points there.
    EXPECT_NEAR(control.AlignedCourse({{1, 0}, ESwipeType::Long}, 0.0f), 90.0f, 1e-3f);
    // At heading 30 the finger still means course 90, so the turn left is 60 and 30 + 60 gives 90
    // again.
    EXPECT_NEAR(control.AlignedCourse({{1, 0}, ESwipeType::Long}, 30.0f), 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(control.m_DeltaAngle, 60.0f);
    EXPECT_NEAR(control.AlignedCourse({{1, 0}, ESwipeType::Long}, 90.0f), 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(control.m_DeltaAngle, 0.0f);
}

} // namespace
