/*
 * Checks the geometry and the hierarchy rules of transforms attached to scene objects. The tests
 * write a pose through one setter and read it back through others, so local and world values are
 * held against each other. Expected numbers are worked out by hand from one convention: yaw in
 * degrees, y up, yaw 0 looking along +z and yaw 90 along +x. The later tests cover reparenting,
 * refused parents and sibling order.
 */
#include "engine/scene/Scene.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using Engine::AppLoop;
using Engine::Scene;
using Engine::SceneObject;
using Engine::Transform;

// Compares each component on its own within 1e-4. A failure is reported at a line in this helper,
// so the label tells which check of the caller it was.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class TransformTest : public ::testing::Test {
protected:
    AppLoop loop;
    // Built from loop, so it must stay declared after it: members are constructed in declaration
    // order and destroyed in reverse.
    Scene scene{loop};
};

TEST_F(TransformTest, YawConvention) {
    struct Case {
        float course;
        glm::vec3 forward, right;
    };
    const Case cases[] = {
        {0, {0, 0, 1}, {1, 0, 0}},     {90, {1, 0, 0}, {0, 0, -1}}, // clockwise from above: +z turns to +x
        {180, {0, 0, -1}, {-1, 0, 0}}, {270, {-1, 0, 0}, {0, 0, 1}},
        {-90, {-1, 0, 0}, {0, 0, 1}},  {45, {0.70710678f, 0, 0.70710678f}, {0.70710678f, 0, -0.70710678f}},
    };
    Transform& t = scene.CreateObject("t").GetTransform();
    for (const auto& c : cases) {
        t.SetYaw(c.course);
        ExpectNear(t.Forward(), c.forward, "forward");
        ExpectNear(t.Right(), c.right, "right");
        ExpectNear(t.Up(), {0, 1, 0}, "up");
        ExpectNear(Transform::DirectionOfYaw(c.course), c.forward, "direction of yaw");
        // Yaw reads back in the range from 0 up to 360, whatever was set: -90 gives fmod(270, 360)
        // = 270, and 0 gives fmod(360, 360) = 0.
        const float wrapped = std::fmod(c.course + 360.0f, 360.0f);
        EXPECT_NEAR(t.Yaw(), wrapped, 1e-3f) << c.course;
        // Tripling the vector and lifting it by 5 must not change the heading, since yaw depends
        // on the x to z ratio alone.
        EXPECT_NEAR(Transform::YawOf(c.forward * 3.0f + glm::vec3(0, 5, 0)), wrapped, 1e-3f) << c.course;
    }
    t.SetForward({0, 0, -2});
    EXPECT_NEAR(t.Yaw(), 180.0f, 1e-3f);
    t.SetPosition({2, 0, 2});
    // LookAt takes a world point, not a direction: from (2, 0, 2) to (5, 0, 2) is +x, so 90. Read
    // as a direction, (5, 0, 2) would give about 68.
    t.LookAt({5, 0, 2});
    EXPECT_NEAR(t.Yaw(), 90.0f, 1e-3f);
}

TEST_F(TransformTest, WorldPoseComposesThroughTheHierarchy) {
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& child = scene.CreateObject("child", &parent);
    Transform& p = parent.GetTransform();
    Transform& c = child.GetTransform();
    p.SetPosition({10, 0, 0});
    p.SetYaw(90);
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({0, 1, 1}); // one forward, one up, in the parent's frame
    // Scale comes first, then rotation, then translation: (0, 1, 1) doubles to (0, 2, 2), yaw 90
    // turns the 2 forward into +x, and adding (10, 0, 0) gives (12, 2, 0).
    ExpectNear(c.Position(), {12, 2, 0}, "child world position");
    EXPECT_NEAR(c.Yaw(), 90.0f, 1e-3f);
    ExpectNear(c.LossyScale(), {2, 2, 2}, "scale");
    ExpectNear(p.InverseTransformPoint(c.Position()), {0, 1, 1}, "inverse point");

    // Moving the parent moves the cached child pose too.
    p.SetPosition({0, 0, 0});
    ExpectNear(c.Position(), {2, 2, 0}, "after parent moved");

    // Setting world values writes the matching local ones.
    c.SetPosition({0, 0, 4});
    // The parent's right is world -z at yaw 90, so world z = 4 is -4 along right, and dividing by
    // the scale of 2 leaves -2.
    ExpectNear(c.LocalPosition(), {-2, 0, 0}, "local from world");
    c.SetYaw(0);
    // World yaw 0 under a parent at 90 needs a local yaw of -90, which reads as 270.
    EXPECT_NEAR(Transform::YawOf(c.LocalRotation() * glm::vec3(0, 0, 1)), 270.0f, 1e-3f);
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPose) {
    for (bool stays : {true, false}) {
        SceneObject& a = scene.CreateObject("a");
        SceneObject& b = scene.CreateObject("b");
        a.GetTransform().SetPosition({5, 0, 5});
        a.GetTransform().SetYaw(180);
        b.GetTransform().SetPosition({1, 2, 3});
        b.GetTransform().SetYaw(30);
        b.GetTransform().SetParent(&a.GetTransform(), stays);
        if (stays) {
            ExpectNear(b.GetTransform().Position(), {1, 2, 3}, "world kept");
            EXPECT_NEAR(b.GetTransform().Yaw(), 30.0f, 1e-3f);
        } else {
            ExpectNear(b.GetTransform().LocalPosition(), {1, 2, 3}, "local kept");
            // Yaw 180 turns the local (1, 2, 3) into (-1, 2, -3), and adding the parent's (5, 0,
            // 5) gives (4, 2, 2). The yaws add up to 210.
            ExpectNear(b.GetTransform().Position(), {4, 2, 2}, "world moved");
            EXPECT_NEAR(b.GetTransform().Yaw(), 210.0f, 1e-3f);
        }
        EXPECT_EQ(b.Parent(), &a);
        // b was created after a, so a can be the last root only once b has left the root list.
        EXPECT_EQ(scene.Roots().back(), &a);
        scene.DestroyImmediate(a);
        // Destroying a takes its child b along, which also leaves the scene empty for the second
        // pass.
        EXPECT_TRUE(scene.Roots().empty());
    }
}

TEST_F(TransformTest, RejectsCyclesAndOtherScenes) {
    SceneObject& a = scene.CreateObject("a");
    SceneObject& b = scene.CreateObject("b", &a);
    EXPECT_THROW(a.GetTransform().SetParent(&b.GetTransform()), std::invalid_argument);
    EXPECT_THROW(a.GetTransform().SetParent(&a.GetTransform()), std::invalid_argument);
    Scene other(loop);
    SceneObject& stranger = other.CreateObject("s");
    EXPECT_THROW(a.GetTransform().SetParent(&stranger.GetTransform()), std::invalid_argument);
    // The three refused calls must leave the hierarchy as it was.
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.GetTransform().SiblingIndex(), 0u);
}

// Moving a child among its siblings keeps the others' order, clamped to the last place.
TEST_F(TransformTest, ASiblingMovesToItsNewPlaceAndTheOthersKeepTheirOrder) {
    // To is the place in the finished order, counted with the moved child already taken out:
    // moving b to 2 makes "acd" first, then "acbd".
    struct Case {
        int Moved;
        std::size_t To;
        const char* Order;
    };
    for (const Case& c : {Case{0, 3, "bcda"}, Case{3, 0, "dabc"}, Case{1, 2, "acbd"}, Case{2, 2, "abcd"},
                          Case{0, 99, "bcda"}}) {
        Scene local(loop);
        SceneObject& parent = local.CreateObject("p");
        SceneObject* kids[4];
        for (int i = 0; i < 4; ++i)
            kids[i] = &local.CreateObject(std::string(1, static_cast<char>('a' + i)), &parent);
        kids[c.Moved]->GetTransform().SetSiblingIndex(c.To);
        std::string order;
        for (std::size_t i = 0; i < parent.ChildCount(); ++i)
            order += parent.Child(i).Name();
        EXPECT_EQ(order, c.Order) << "moving " << c.Moved << " to " << c.To;
    }
}

} // namespace
