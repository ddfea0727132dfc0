// Break-apart debris: parts fly apart, land, settle and can be put back.
#include "engine/physics/DebrisBody.h"
#include "engine/physics/DebrisWorld.h"
#include "engine/scene/Scene.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <vector>

using namespace Engine;
using namespace Engine::Physics;

namespace {

struct Pose {
    glm::vec3 P;
    glm::quat Q;
};

// Eight parts around a centre 1 unit up, blown apart and simulated for `seconds`.
std::vector<Pose> Blast(float force, float seconds) {
    // Each call builds its own loop, scene and world, so one blast cannot influence the next; the
    // exact repeat comparison in the test below relies on that.
    AppLoop loop;
    Scene scene(loop);
    DebrisWorld& world = DebrisWorld::Of(loop);
    std::vector<DebrisBody*> parts;
    for (int i = 0; i < 8; ++i) {
        SceneObject& o = scene.CreateObject("part");
        // A step of pi/4 puts the parts 45 degrees apart on a ring of radius 0.8; i = 2 lands at
        // about (0, 1, 0.8).
        const float a = 0.785398f * static_cast<float>(i);
        o.GetTransform().SetPosition({std::cos(a) * 0.8f, 1.0f, std::sin(a) * 0.8f});
        auto& body = o.AddComponent<DebrisBody>();
        body.Mass = 1.0f + 0.25f * static_cast<float>(i);
        body.SetKinematic(false);
        // Force and torque are scaled by mass so that heavier parts are not thrown less; masses
        // run from 1 to 2.75. Each part starts sqrt(0.8^2 + 0.5^2) = 0.94 from the blast point.
        body.AddExplosionForce(force * body.Mass, {0, 0.5f, 0}, 1.0f, 0.0f, ForceMode::Impulse);
        body.AddTorque(glm::vec3(0.3f, 0.6f, 0.9f) * body.Mass, ForceMode::Impulse);
        parts.push_back(&body);
    }
    // The cast cuts off any partial step: 0.3 seconds gives 15 steps, 12 seconds gives 600.
    for (int step = 0; step < static_cast<int>(seconds / 0.02f); ++step)
        world.Step(0.02f);
    std::vector<Pose> poses;
    for (auto* b : parts)
        poses.push_back({b->GetTransform().Position(), b->GetTransform().Rotation()});
    return poses;
}

TEST(Debris, PartsFlyApartThenSettleOnTheGround) {
    const auto early = Blast(8.0f, 0.3f);
    for (const Pose& p : early) {
        const glm::vec2 out(p.P.x, p.P.z);
        EXPECT_GT(glm::length(out), 1.5f) << "every part moved away from the blast";
        // The dot product with the identity is the cosine of half the turn, so 0.9999 demands
        // about 1.6 degrees. The absolute value is needed because q and -q are the same rotation.
        EXPECT_LT(std::abs(glm::dot(p.Q, glm::quat(1, 0, 0, 0))), 0.9999f) << "and spins";
    }
    const auto late = Blast(8.0f, 12.0f);
    for (std::size_t i = 0; i < late.size(); ++i)
        EXPECT_NEAR(late[i].P.y, 0.05f, 1e-4f) << "resting on the ground at its offset";
    // Seeded by nothing but its inputs: the same blast lands the same way.
    const auto again = Blast(8.0f, 12.0f);
    for (std::size_t i = 0; i < late.size(); ++i) {
        EXPECT_EQ(late[i].P, again[i].P);
        EXPECT_EQ(late[i].Q, again[i].Q);
    }
}

TEST(Debris, KinematicBodiesStayAndSleepersWake) {
    AppLoop loop;
    Scene scene(loop);
    DebrisWorld world;
    SceneObject& o = scene.CreateObject("part");
    o.GetTransform().SetPosition({0, 2, 0});
    auto& body = o.AddComponent<DebrisBody>(&world);
    for (int i = 0; i < 50; ++i)
        world.Step(0.02f);
    EXPECT_EQ(o.GetTransform().Position(), glm::vec3(0, 2, 0)) << "a kinematic part is not simulated";

    body.SetKinematic(false);
    for (int i = 0; i < 200; ++i)
        world.Step(0.02f);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_EQ(body.Velocity, glm::vec3(0.0f));
    // One step of this push along z must both wake the sleeper and move it, with no separate wake
    // call.
    body.AddForce({0, 0, 500}, ForceMode::Force);
    world.Step(0.02f);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_GT(o.GetTransform().Position().z, 0.0f);

    body.SetKinematic(true); // the model is put back together
    EXPECT_EQ(body.Velocity, glm::vec3(0.0f));
    const glm::vec3 held = o.GetTransform().Position();
    world.Step(0.02f);
    EXPECT_EQ(o.GetTransform().Position(), held);

    o.SetActive(false);
    EXPECT_EQ(world.BodyCount(), 0u);
}

TEST(Debris, ZeroBlastMovesNothingSideways) {
    // The torque is still applied at zero force, so the parts turn and fall but must keep their
    // ring radius of 0.8.
    const auto poses = Blast(0.0f, 0.2f);
    for (const Pose& p : poses)
        EXPECT_NEAR(glm::length(glm::vec2(p.P.x, p.P.z)), 0.8f, 1e-4f);
}

} // namespace
