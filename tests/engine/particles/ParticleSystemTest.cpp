/*
 * Steps particle systems by hand or through an application loop and checks how particles are born,
 * move, age, die and are drawn. Systems live as components on scene objects; settings go in
 * through Configure, particles come from playback or from direct Emit calls, and Simulate advances
 * time. Most settings here use ranges with equal ends, so that counts and speeds can be worked out
 * exactly in spite of the random stream. The last test renders through a null device, where the
 * batcher gathers the quads of several systems by material.
 */
#include "engine/particles/ParticleSystem.h"
#include "engine/app/AppLoop.h"
#include "engine/particles/ParticleBatcher.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Particles;

namespace {

struct ParticleScene {
    // The loop is declared before the scene, which is built from it, so it also outlives the scene
    // on destruction.
    AppLoop loop;
    Scene scene{loop};

    // The scene owns the object and its component, so the returned reference is good while the
    // scene keeps them.
    ParticleSystem& Make(const ParticleSystemSettings& settings, const glm::vec3& at = glm::vec3(0.0f)) {
        SceneObject& o = scene.CreateObject("fx");
        o.GetTransform().SetPosition(at);
        auto& ps = o.AddComponent<ParticleSystem>();
        ps.Configure(settings);
        return ps;
    }
};

// Equal ends leave nothing to chance in lifetime and speed, and with no speed or gravity the
// particles stay where they start.
ParticleSystemSettings Still(float lifetime = 1.0f, int max = 64) {
    ParticleSystemSettings s;
    s.StartLifetime = {lifetime, lifetime};
    s.StartSpeed = {0.0f, 0.0f};
    s.MaxParticles = max;
    return s;
}

} // namespace

TEST(ParticleGradient, EvaluatesBetweenAndOutsideKeys) {
    const ColorGradient g({{1.0f, {0, 0, 1, 0}}, {0.0f, {1, 0, 0, 1}}}); // out of order on purpose
    const Curve c({{0.25f, 2.0f}, {0.75f, 4.0f}});
    struct Case {
        float t;
        glm::vec4 colour;
        float value;
    };
    // The cases lie before the first key, midway and after the last. Outside the keys the nearest
    // one holds; at 0.5 the curve is halfway from 0.25 to 0.75, giving 3.
    for (const Case& k : {Case{-1.0f, {1, 0, 0, 1}, 2.0f}, Case{0.5f, {0.5f, 0, 0.5f, 0.5f}, 3.0f},
                          Case{2.0f, {0, 0, 1, 0}, 4.0f}}) {
        EXPECT_EQ(g.Evaluate(k.t), k.colour) << k.t;
        EXPECT_FLOAT_EQ(c.Evaluate(k.t), k.value) << k.t;
    }
    // Without keys the results are white and 1, which change nothing when multiplied in.
    EXPECT_EQ(ColorGradient().Evaluate(0.3f), glm::vec4(1.0f));
    EXPECT_EQ(Curve().Evaluate(0.3f), 1.0f);
    // The colours are spread evenly over 0 to 1, so the second of three sits at 0.5.
    EXPECT_EQ(ColorGradient::FromColors({{1, 1, 1, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}}).Evaluate(0.5f),
              glm::vec4(0, 0, 0, 1));
}

TEST(ParticleSystem, BurstsRateAndCycleEndThenParticlesDieOfAge) {
    ParticleScene w;
    ParticleSystemSettings s = Still(0.5f);
    s.Duration = 1.0f;
    s.Bursts = {{0.0f, 5}, {0.5f, 3}};
    s.RateOverTime = 10.0f;
    ParticleSystem& ps = w.Make(s);
    ps.Play();
    ps.Simulate(0.1f); // burst at 0 + one from the rate
    EXPECT_EQ(ps.ParticleCount(), 6);
    for (int i = 0; i < 4; ++i)
        ps.Simulate(0.1f);
    // Four more steps bring the clock to 0.5 s. The second burst adds 3, the rate adds one
    // particle per step, and the 6 from the first step are gone.
    EXPECT_EQ(ps.ParticleCount(), 6 + 3 + 4 - 6) << "the first ones died at 0.5 s";
    for (int i = 0; i < 5; ++i)
        ps.Simulate(0.1f);
    EXPECT_FALSE(ps.IsPlaying()) << "a cycle that does not loop ends";
    // Playing and alive differ: emission has ended, but particles born in the last half second
    // still have time left.
    EXPECT_TRUE(ps.IsAlive());
    ps.Simulate(0.6f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST(ParticleSystem, EmissionSwitchStopsPlaybackEmissionButNotEmit) {
    ParticleScene w;
    // A lifetime of 10 s outlasts the test, so no death disturbs the counts.
    ParticleSystemSettings s = Still(10.0f);
    s.Looping = true;
    s.Bursts = {{0.0f, 4}};
    ParticleSystem& ps = w.Make(s);
    ps.EmissionEnabled = false;
    ps.Play();
    ps.Simulate(0.1f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    ps.Emit(2);
    EXPECT_EQ(ps.ParticleCount(), 2);
    ps.EmissionEnabled = true;
    ps.Simulate(1.0f); // wraps into the next cycle: its burst fires
    // The 2 emitted by hand and one burst of 4 make 6. The burst that fell due while emission was
    // off is not made up for.
    EXPECT_EQ(ps.ParticleCount(), 6);
    ps.Emit(1000);
    // Still sets a limit of 64, so 58 of the 1000 find room beside the 6 already there.
    EXPECT_EQ(ps.ParticleCount(), 64) << "emission past the block is dropped";
    ps.Stop(true);
    EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST(ParticleSystem, GravityDragAndSpaces) {
    ParticleScene w;
    ParticleSystemSettings s = Still(10.0f);
    s.StartSpeed = {2.0f, 2.0f}; // point shape: straight up
    s.Gravity = {0.0f, -10.0f, 0.0f};
    ParticleSystem& world = w.Make(s, {5, 0, 0});
    // The same settings are altered for the second system, while the first goes on with the
    // gravity it was configured with.
    s.Space = SimulationSpace::Local;
    s.Gravity = glm::vec3(0.0f);
    s.Drag = 1.0f;
    ParticleSystem& local = w.Make(s, {5, 0, 0});
    world.Emit(1);
    local.Emit(1);
    world.Simulate(0.1f);
    local.Simulate(0.1f);
    // Gravity takes 10 * 0.1 off the starting speed of 2, which leaves 1.
    EXPECT_FLOAT_EQ(world.Particles()[0].Velocity.y, 1.0f);
    // Drag decays the speed exponentially: 2 * exp(-1 * 0.1) is about 1.81.
    EXPECT_NEAR(local.Particles()[0].Velocity.y, 2.0f * std::exp(-0.1f), 1e-5f);

    // Moving the emitters: world particles stay, local ones follow.
    world.GetTransform().SetPosition({0, 0, 0});
    local.GetTransform().SetPosition({0, 0, 0});
    // The matrix is read after the move, since local particles are placed by the emitter's current
    // transform.
    const glm::mat4 toWorld = local.GetTransform().LocalToWorldMatrix();
    EXPECT_FLOAT_EQ(world.WorldPosition(world.Particles()[0], glm::mat4(1.0f)).x, 5.0f);
    EXPECT_FLOAT_EQ(local.WorldPosition(local.Particles()[0], toWorld).x, 0.0f);
}

// Where the loop's frames are not shown, particles stay where they were emitted but age and die
// in the same frames, in the same order: effects that wait for their particles end alike.
TEST(ParticleSystem, UnshownFramesAgeParticlesWithoutMovingThem) {
    ParticleScene shown, unshown;
    unshown.loop.SetFramesShown(false);
    ParticleSystemSettings s = Still();
    // Lifetimes and speeds are random here, so both systems must draw the same numbers in the same
    // order for their ages and counts to match.
    s.StartLifetime = {0.2f, 0.9f};
    s.StartSpeed = {1.0f, 3.0f};
    s.Gravity = {0.0f, -10.0f, 0.0f};
    // Emission stops at 0.5 s and no particle lives beyond 0.9 s, so everything is over by 1.4 s,
    // within the frames run below.
    s.Duration = 0.5f;
    s.RateOverTime = 40.0f;
    ParticleSystem& a = shown.Make(s);
    ParticleSystem& b = unshown.Make(s);
    a.Play();
    b.Play();
    // Records that the shown particles really did move. Without it the test would also pass if
    // neither system moved anything.
    bool moved = false;
    for (int frame = 0; frame < 90; ++frame) {
        shown.loop.RunFrame();
        unshown.loop.RunFrame();
        ASSERT_EQ(a.ParticleCount(), b.ParticleCount()) << frame;
        for (int i = 0; i < a.ParticleCount(); ++i) {
            ASSERT_EQ(a.Particles()[i].Age, b.Particles()[i].Age) << frame;
            EXPECT_EQ(b.Particles()[i].Rotation, 0.0f);
            moved = moved || a.Particles()[i].Position != b.Particles()[i].Position;
        }
    }
    EXPECT_TRUE(moved);
    EXPECT_FALSE(b.IsAlive()) << "the cycle ended and its last particles died";
}

TEST(ParticleSystem, EmitOverridesAndOwnSeededStream) {
    ParticleScene w;
    ParticleSystemSettings s = Still(1.0f);
    s.Shape.Kind = ShapeKind::Sphere;
    s.Shape.Radius = 1.0f;
    s.StartSpeed = {3.0f, 3.0f};
    s.Seed = 7;
    ParticleSystem& a = w.Make(s);
    ParticleSystem& b = w.Make(s);
    EmitParams at;
    at.HasPosition = true;
    at.Position = {10, 0, 0};
    // The velocity given here acts as a direction: StartSpeed scales it, so (0, 0, 1) becomes (0,
    // 0, 3).
    at.HasVelocity = true;
    at.Velocity = {0, 0, 1};
    a.Emit(at, 8);
    b.Emit(at, 8);
    for (int i = 0; i < 8; ++i) {
        const Particle& p = a.Particles()[i];
        // The given position replaces the centre and the sphere still adds its offset, so
        // particles lie within the radius of 1 around it.
        EXPECT_LE(glm::distance(p.Position, at.Position), 1.0f + 1e-5f);
        EXPECT_EQ(p.Velocity, glm::vec3(0, 0, 3));
        EXPECT_EQ(p.Position, b.Particles()[i].Position) << "same seed, same particles";
    }
    // With the shape's offset switched off, the particle starts exactly at the given point. It
    // follows the first eight, so its index is 8.
    at.ApplyShapeToPosition = false;
    a.Emit(at, 1);
    EXPECT_EQ(a.Particles()[8].Position, at.Position);
}

TEST(ParticleSystem, ShapesStartWhereTheySay) {
    MeshBuilder builder;
    builder.BeginSubMesh(0);
    // The quad measures 2 by 2 around (0, 2, 0), so its corners are the square root of 2 from the
    // centre, the bound used for the mesh samples.
    builder.AddQuad(glm::translate(glm::mat4(1.0f), {0, 2, 0}), {2.0f, 2.0f}, glm::vec4(1.0f));
    const MeshData quad = builder.Build();
    RandomStream random(3);
    EmitterShape shape;
    glm::vec3 p, d;
    // Sampling is random, so the bounds are tried on many draws from a stream with a fixed seed.
    for (int i = 0; i < 50; ++i) {
        shape.Kind = ShapeKind::Cone;
        shape.Radius = 1.0f;
        shape.Angle = 30.0f;
        shape.Sample(random, p, d);
        EXPECT_NEAR(p.y, 0.0f, 1e-6f);
        // A unit direction within 30 degrees of straight up has a y of at least cos(30), about
        // 0.866.
        EXPECT_GE(d.y, std::cos(glm::radians(30.0f)) - 1e-4f);
        shape.Kind = ShapeKind::Box;
        shape.BoxSize = {2, 4, 6};
        shape.Sample(random, p, d);
        // BoxSize gives full edge lengths around the centre, so the limits are half of 2, 4 and 6.
        EXPECT_TRUE(std::abs(p.x) <= 1 && std::abs(p.y) <= 2 && std::abs(p.z) <= 3);
        shape.Kind = ShapeKind::Mesh;
        shape.SetMesh(&quad);
        shape.Sample(random, p, d);
        // The direction follows the surface normal, so its dot product with an offset lying in the
        // plane is zero.
        EXPECT_NEAR(std::abs(glm::dot(p - glm::vec3(0, 2, 0), d)), 0.0f, 1e-5f) << "on the quad's plane";
        EXPECT_LE(glm::distance(p, glm::vec3(0, 2, 0)), std::sqrt(2.0f) + 1e-5f);
    }
    shape.SetMesh(nullptr);
    shape.Sample(random, p, d);
    EXPECT_EQ(p, glm::vec3(0.0f)) << "no mesh: from the centre";
}

TEST(ParticleBatcher, OneDrawCallPerMaterialHowEverManySystems) {
    ParticleScene w;
    NullRenderDevice device;
    Graphics graphics(device);
    graphics.SetQualityLevel(0);
    SceneObject& cam = w.scene.CreateObject("cam");
    cam.GetTransform().SetPosition({0, 0, -10});
    cam.GetTransform().LookAt({0, 0, 0});
    cam.AddComponent<CameraComponent>();
    // The batcher is never called to draw here: it is tied to graphics, and Render makes it do its
    // work.
    ParticleBatcher batcher(graphics);
    Material sparks("sparks", ShaderKind::Unlit, BlendMode::Transparent);
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 6; ++i) {
        ParticleSystem& ps = w.Make(Still(5.0f), {static_cast<float>(i) * 0.2f, 0, 0});
        // Odd systems use sparks and even ones leave the material null, which gives two groups
        // however the systems are interleaved.
        if (i % 2) ps.RenderMaterial = &sparks;
        ps.Emit(10);
        systems.push_back(&ps);
    }
    systems[5]->Clear(); // an empty system adds nothing
    graphics.Render();
    EXPECT_EQ(batcher.BatchCount(), 2u);
    // Five systems with 10 particles each are left after the clear, one quad per particle.
    EXPECT_EQ(batcher.QuadCount(), 50u);
    EXPECT_EQ(device.LastFrameStats().DynamicDrawCalls, 2u);
    // Disabled systems are not drawn.
    for (ParticleSystem* ps : systems)
        if (ps->RenderMaterial) ps->SetEnabled(false);
    graphics.Render();
    // The systems still enabled share the null material, so a single draw call is left.
    EXPECT_EQ(device.LastFrameStats().DynamicDrawCalls, 1u);
}
