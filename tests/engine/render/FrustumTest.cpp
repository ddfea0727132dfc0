#include "engine/render/Camera.h"
#include "engine/render/CullingGroup.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// A camera at the origin looking along +z, 90 degrees vertical, square, near 1, far 100.
Camera TestCamera() {
    Camera c;
    c.FieldOfView = 90.0f;
    c.Aspect = 1.0f;
    c.NearClip = 1.0f;
    c.FarClip = 100.0f;
    return c;
}

struct SphereCase {
    const char* Name;
    BoundingSphere Sphere;
    bool Visible;
};
} // namespace

class FrustumSphere : public ::testing::TestWithParam<SphereCase> {};

TEST_P(FrustumSphere, IsJudgedAsExpected) {
    const SphereCase& c = GetParam();
    EXPECT_EQ(TestCamera().ViewFrustum().Intersects(c.Sphere), c.Visible) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrustumSphere,
    ::testing::Values(SphereCase{"ahead", {{0, 0, 10}, 1}, true},
                      SphereCase{"behind", {{0, 0, -10}, 1}, false},
                      SphereCase{"behind but huge", {{0, 0, -10}, 12}, true},
                      // At z = 10 the side planes are at x = +-10 (90 degrees).
                      SphereCase{"right, just outside", {{11.5f, 0, 10}, 1}, false},
                      SphereCase{"right, overlapping the edge", {{10.5f, 0, 10}, 1}, true},
                      SphereCase{"left, outside", {{-12, 0, 10}, 1}, false},
                      SphereCase{"above, outside", {{0, 12, 10}, 1}, false},
                      SphereCase{"below, overlapping", {{0, -10.5f, 10}, 1}, true},
                      SphereCase{"before the near plane", {{0, 0, 0.5f}, 0.4f}, false},
                      SphereCase{"straddling the near plane", {{0, 0, 0.5f}, 0.6f}, true},
                      SphereCase{"beyond the far plane", {{0, 0, 102}, 1.5f}, false},
                      SphereCase{"straddling the far plane", {{0, 0, 100.5f}, 1}, true},
                      SphereCase{"zero radius inside", {{0, 0, 50}, 0}, true}),
    [](const auto& info) {
        std::string n = info.param.Name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Camera, PlusXIsOnTheRightAndProjectionRoundTrips) {
    Camera c = TestCamera();
    c.Position = {0, 10, -10};
    c.LookAt({0, 0, 0});
    // The ground convention: course 90 (+x) is to the right of course 0 (+z).
    const glm::vec3 centre = c.WorldToViewportPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 0.5f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-4f);
    EXPECT_GT(c.WorldToViewportPoint({3, 0, 0}).x, 0.5f);
    EXPECT_GT(c.WorldToViewportPoint({0, 0, 3}).y, 0.5f);   // farther away is higher up
    EXPECT_LT(c.WorldToViewportPoint({0, 0, -30}).z, 0.0f); // behind the camera

    const Ray r = c.ViewportPointToRay({0.25f, 0.7f});
    const glm::vec3 p = r.Origin + r.Direction * 7.0f;
    const glm::vec3 back = c.WorldToViewportPoint(p);
    EXPECT_NEAR(back.x, 0.25f, 1e-3f);
    EXPECT_NEAR(back.y, 0.7f, 1e-3f);
}

TEST(CullingGroup, EvaluatesOnlyCountedSpheresAgainstItsCamera) {
    Camera cam = TestCamera();
    BoundingSphere spheres[4] = {{{0, 0, 10}, 1}, {{0, 0, -10}, 1}, {{0, 0, 20}, 1}, {{0, 0, 30}, 1}};
    CullingGroup g;
    EXPECT_FALSE(g.IsVisible(0)); // nothing handed over yet
    g.SetBoundingSpheres(spheres, 4);
    g.SetBoundingSphereCount(3);
    g.Evaluate(); // no camera: nothing judged
    EXPECT_FALSE(g.IsVisible(0));
    g.SetTargetCamera(&cam);
    g.Evaluate();
    EXPECT_TRUE(g.IsVisible(0));
    EXPECT_FALSE(g.IsVisible(1));
    EXPECT_TRUE(g.IsVisible(2));
    EXPECT_FALSE(g.IsVisible(3)); // beyond the count
    EXPECT_FALSE(g.IsVisible(-1));
    EXPECT_FALSE(g.IsVisible(99));

    // Spheres are read in place: moving one changes the next evaluation.
    spheres[1].Center = {0, 0, 5};
    g.SetBoundingSphereCount(10); // clamped to the capacity of 4
    EXPECT_EQ(g.BoundingSphereCount(), 4);
    g.Evaluate();
    EXPECT_TRUE(g.IsVisible(1));
    EXPECT_TRUE(g.IsVisible(3));
    g.SetBoundingSphereCount(1);
    g.Evaluate();
    EXPECT_FALSE(g.IsVisible(2)); // no stale result past the count
}
