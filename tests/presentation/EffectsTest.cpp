/*
 * Checks the harvester's visual effects: the fading blink, the chaff of each crop, pooled particle
 * effects and the seat of an engine part on a body mesh. The scene tests build a fresh loop and
 * scene, wire a component's members by hand and then move time on, either by calling the
 * component's update with a chosen step or by running frames of the loop. Particle settings start
 * from one helper that fixes lifetime and speed, so counts and positions can be predicted. The
 * mesh test needs no scene and works on boxes with known tops.
 */
#include "engine/app/AppLoop.h"
#include "engine/particles/ParticleObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/scene/Transform.h"
#include "presentation/EnginePartSeat.h"
#include "presentation/HarvestParticles.h"
#include "presentation/InvincibilityBlinker.h"
#include "progress/PlantData.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Engine::Particles::ParticleSystem;
using Engine::Particles::ParticleSystemSettings;

// Equal ends of both ranges leave nothing to chance: a particle lives exactly the given time and,
// with speed 0, stays where it was emitted. A test that needs movement or a steady rate overrides
// those fields afterwards.
ParticleSystemSettings Lasting(float lifetime) {
    ParticleSystemSettings s;
    s.StartLifetime = {lifetime, lifetime};
    s.StartSpeed = {0.0f, 0.0f};
    s.MaxParticles = 32;
    return s;
}

struct EffectsWorld {
    // The scene is built from the loop, so the loop must be declared first; it is then also
    // destroyed last.
    Engine::AppLoop loop;
    Engine::Scene scene{loop};
};

} // namespace

// The blink spans exactly the invincibility time, frame lengths never adding
// up, and leaves the harvester opaque whatever the number of half-cycles.
TEST(InvincibilityBlinker, LastsExactlyTheInvincibilityTimeAndEndsOpaque) {
    struct Case {
        int cycles;
        float duration, dt;
        int frames; // frames until it stops
    };
    // The expected frames are duration / dt whatever the cycle count: 2.0 / (1/60) = 120 for 3
    // cycles and for 2, 2.0 / 0.05 = 40, 0.5 / 0.1 = 5. The match is exact, so rounding in the
    // summed steps must not cost or save a frame.
    for (const Case& c : {Case{3, 2.0f, 1.0f / 60.0f, 120}, Case{2, 2.0f, 1.0f / 60.0f, 120},
                          Case{3, 2.0f, 0.05f, 40}, Case{3, 2.0f, 1.0f, 2}, Case{1, 0.5f, 0.1f, 5}}) {
        EffectsWorld w;
        auto& blinker = w.scene.CreateObject("harvester").AddComponent<Presentation::InvincibilityBlinker>();
        blinker._invincibilityCycles = c.cycles;
        std::vector<float> alphas;
        // Records the alphas in order, so the first and last values and the dips between can be
        // checked afterwards.
        blinker._setAlpha = [&](float a) { alphas.push_back(a); };
        blinker.OnInvincibilityStarted(c.duration);
        int frames = 0;
        float lowest = 1.0f;
        // The cap turns a blink that fails to end into a wrong frame count instead of a hanging
        // test.
        while (blinker.IsBlinking() && frames < 1000) {
            blinker.OnSystemUpdate(c.dt);
            ++frames;
            if (blinker.IsBlinking()) lowest = std::min(lowest, alphas.back());
        }
        EXPECT_EQ(frames, c.frames) << c.cycles << " cycles, dt " << c.dt;
        ASSERT_FALSE(alphas.empty());
        EXPECT_EQ(alphas.front(), 0.3f) << "starts faded";
        EXPECT_EQ(alphas.back(), 1.0f) << c.cycles << " cycles: ends opaque";
        // Steps of 0.1 s and longer may jump over the faded moments, so the low point is checked
        // just for the fine steps.
        if (c.dt < 0.1f) {
            EXPECT_LT(lowest, 0.36f) << "fades back down between the cycles";
        }
    }

    // Disabled mid-blink: it stops, and opaque.
    EffectsWorld w;
    auto& blinker = w.scene.CreateObject("harvester").AddComponent<Presentation::InvincibilityBlinker>();
    // Starting from 0 means that the 1.0 expected at the end can come from nowhere but the
    // callback.
    float alpha = 0.0f;
    blinker._setAlpha = [&](float a) { alpha = a; };
    blinker.OnInvincibilityStarted(2.0f);
    // 0.3 s of a 2 s blink leaves it well under way when the component is disabled.
    blinker.OnSystemUpdate(0.3f);
    EXPECT_LT(alpha, 1.0f);
    blinker.SetEnabled(false);
    EXPECT_FALSE(blinker.IsBlinking());
    EXPECT_EQ(alpha, 1.0f);
}

TEST(HarvestParticles, EmitsPerCropAndNothingForACropWithoutEmitter) {
    EffectsWorld w;
    // The emitter table below is keyed by the addresses of these objects, so they must stay in
    // place while it is used.
    Progress::PlantData wheat("wheat"), corn("corn"), cabbage("cabbage");
    wheat._plantParticleQuantity = 2;
    wheat._sheafParticleQuantity = 5;
    Engine::SceneObject& obj = w.scene.CreateObject("HarvestParticles");
    auto& fx = obj.AddComponent<Presentation::HarvestParticles>();
    auto emitter = [&](const char* name) -> ParticleSystem& {
        auto& ps = w.scene.CreateObject(name, &obj).AddComponent<ParticleSystem>();
        ps.Configure(Lasting(1.0f));
        return ps;
    };
    ParticleSystem& first = emitter("first");
    ParticleSystem& wheatPs = emitter("wheat");
    ParticleSystem& cornPs = emitter("corn");
    fx.m_Root = &obj.GetTransform();
    // A later entry for a crop replaces an earlier one.
    fx.m_PlantEmitters = {{&wheat, &first}, {&wheat, &wheatPs}, {&corn, &cornPs}};
    // The lookup is built after the table is filled and before the first play call, which relies
    // on it.
    fx.BuildLookup();

    fx.PlayPlantParticles({3, 0, 4}, wheat);
    fx.PlaySheafParticles({3, 0, 4}, wheat);
    fx.PlayPlantParticles({0, 0, 0}, cabbage); // no emitter: nothing, no error
    EXPECT_EQ(first.ParticleCount(), 0);
    // 2 plant particles and 5 sheaf particles go to the same emitter: 2 + 5 = 7.
    EXPECT_EQ(wheatPs.ParticleCount(), 7);
    EXPECT_EQ(cornPs.ParticleCount(), 0);
    // No frame has run and the start speed is 0, so the particle is still at the point passed to
    // the play call.
    EXPECT_EQ(wheatPs.Particles()[0].Position, glm::vec3(3, 0, 4));
    EXPECT_EQ(fx.EmitterOf(cabbage), nullptr);
    // Without a sound feedback the gathering sound is never free and plays nothing.
    EXPECT_FALSE(fx.IsGatheringSoundFree());
    fx.PlayGatheringSound(wheat);

    // Switched off (a harvester given back to its pool), its effect drops the chaff of this life.
    auto& effect = obj.AddComponent<Engine::Particles::ParticleObject>();
    effect._ps = {&first, &wheatPs, &cornPs};
    fx._effect = &effect;
    // No frame runs between the two switches, so the particles, with a lifetime of 1 s, cannot
    // have died of age: the switching itself must clear them.
    obj.SetActive(false);
    obj.SetActive(true);
    EXPECT_EQ(wheatPs.ParticleCount(), 0);
}

// A delayed decommission stops emission, keeps the live particles until they
// die, and only then lets the auto pool take the effect back.
TEST(ParticleObject, DelayedDecommissionWaitsForTheParticlesThenIsAvailable) {
    EffectsWorld w;
    // The pooler builds its instances through this template, so the effect comes from AutoPool and
    // not from the test.
    w.scene.Templates().Register(
        "Sparks",
        [](Engine::Scene& scene, const nlohmann::json&, Engine::SceneObject* parent) -> Engine::SceneObject& {
            Engine::SceneObject& root = scene.CreateObject("Sparks", parent);
            // The root stays inactive while it is put together, so its particle list is complete
            // by the time it is switched on.
            root.SetActive(false);
            auto& fx = root.AddComponent<Engine::Particles::ParticleObject>();
            for (const char* name : {"a", "b"}) {
                auto& ps = scene.CreateObject(name, &root).AddComponent<ParticleSystem>();
                ParticleSystemSettings s = Lasting(0.5f);
                s.Looping = true;
                // At 20 a second a system emits about 2 particles in the 6 frames (0.1 s) run
                // below, on top of the burst, which shows whether emission is really off later.
                s.RateOverTime = 20.0f;
                ps.Configure(s);
                fx._ps.push_back(&ps);
            }
            root.SetActive(true);
            return root;
        });
    Engine::ObjectPooler pooler(w.scene, "fx");
    auto& fx = pooler.AutoPool<Engine::Particles::ParticleObject>("Sparks");
    for (ParticleSystem* ps : fx._ps)
        ps->Play();
    fx.Emit(glm::vec3(1, 2, 3), glm::vec3(0.0f), false, 4);
    w.loop.RunFrames(6);
    EXPECT_FALSE(fx.IsAvailable()) << "emitting and alive";
    // The check may take back only an effect that reports itself available, so a busy one must
    // still count as in use.
    pooler.CheckAutoPooled();
    EXPECT_EQ(pooler.InUseCount("Sparks"), 1u);

    fx.DelayedDecommission();
    const int live = fx._ps[0]->ParticleCount();
    EXPECT_GT(live, 0);
    // Another 0.1 s makes the oldest particles about 0.2 s old, well short of their 0.5 s, so some
    // must still be alive.
    w.loop.RunFrames(6);
    EXPECT_LE(fx._ps[0]->ParticleCount(), live) << "no new particles once emission is off";
    EXPECT_GT(fx._ps[0]->ParticleCount(), 0) << "the live ones play out";
    EXPECT_FALSE(fx.IsAvailable());
    pooler.CheckAutoPooled();
    EXPECT_EQ(pooler.InUseCount("Sparks"), 1u);

    // With the 6 frames before, 36 frames or 0.6 s have passed since emission stopped, so even the
    // youngest particle has outlived its 0.5 s.
    w.loop.RunFrames(30); // past every lifetime
    EXPECT_TRUE(fx.IsAvailable());
    // Being available does not return the effect by itself; this call does, and it also leaves the
    // object inactive.
    pooler.CheckAutoPooled();
    EXPECT_EQ(pooler.InUseCount("Sparks"), 0u);
    EXPECT_FALSE(fx.Object().ActiveSelf());

    // Taken again, its emission switches are back on.
    auto& again = pooler.AutoPool<Engine::Particles::ParticleObject>("Sparks");
    // The pool hands out the returned instance again, so whatever the decommission switched off
    // must be restored on reuse.
    EXPECT_EQ(&again, &fx);
    EXPECT_TRUE(again._ps[0]->EmissionEnabled);
}

// A shape emission turns the shape once: a point shape's straight-up particles
// leave along the turned axis, the same with the rotation override as without.
TEST(ParticleObject, ShapeEmitTurnsTheShapeOnce) {
    for (const bool overrideRotation : {false, true}) {
        EffectsWorld w;
        Engine::SceneObject& root = w.scene.CreateObject("Fx");
        auto& fx = root.AddComponent<Engine::Particles::ParticleObject>();
        auto& ps = w.scene.CreateObject("ps", &root).AddComponent<ParticleSystem>();
        ParticleSystemSettings s = Lasting(1.0f);
        // The helper's speed of 0 would give no direction to check.
        s.StartSpeed = {2.0f, 2.0f};
        ps.Configure(s);
        fx._ps = {&ps};
        fx.ShapeEmit(glm::vec3(1, 2, 3), glm::vec3(90, 0, 0), overrideRotation, 1);
        ASSERT_EQ(ps.ParticleCount(), 1);
        const Engine::Particles::Particle& p = ps.Particles()[0];
        EXPECT_LT(glm::distance(p.Position, glm::vec3(1, 2, 3)), 1e-5f) << overrideRotation;
        // 90 degrees about x takes straight up (0, 1, 0) to (0, 0, 1), and speed 2 makes that (0,
        // 0, 2). Turned twice, the particle would head down with (0, -2, 0).
        EXPECT_LT(glm::distance(p.Velocity, glm::vec3(0, 0, 2)), 1e-4f) << overrideRotation;
    }
}

// The engine part sits on the highest point of the body at its spot, and
// nowhere on a body with nothing there.
TEST(EnginePartSeat, SeatsOnTheTopOfTheBodysRear) {
    Engine::MeshBuilder builder;
    builder.BeginSubMesh(0);
    // The size is the full extent: centred at height 1.0 and 0.5 tall, this box tops out at 1.25
    // and covers z from -1.1 to -0.5. The next one reaches 2.5 but covers z from 0.5 to 1.5.
    builder.AddBox(glm::translate(glm::mat4(1.0f), {0.0f, 1.0f, -0.8f}), {1.0f, 0.5f, 0.6f}, glm::vec4(1.0f));
    builder.AddBox(glm::translate(glm::mat4(1.0f), {0.0f, 2.0f, 1.0f}), {1.0f, 1.0f, 1.0f}, glm::vec4(1.0f));
    const Engine::Mesh body("body", builder.Build());
    glm::vec3 seat;
    // The spot is given as x and z, here inside the rear box alone, so the answer is 1.25 and not
    // the 2.5 of the taller box.
    ASSERT_TRUE(Presentation::EnginePartSeat::SeatOn(body, {0.2f, -0.8f}, seat));
    EXPECT_FLOAT_EQ(seat.y, 1.25f) << "the cab in front is taller but not behind";
    EXPECT_NEAR(seat.z, -0.8f, 1e-5f);
    Engine::MeshBuilder front;
    front.BeginSubMesh(0);
    // This body covers z from 0.5 to 1.5, so nothing lies under or over the spot at z -0.8 and the
    // call must return false.
    front.AddBox(glm::translate(glm::mat4(1.0f), {0.0f, 1.0f, 1.0f}), {1.0f, 1.0f, 1.0f}, glm::vec4(1.0f));
    EXPECT_FALSE(
        Presentation::EnginePartSeat::SeatOn(Engine::Mesh("front", front.Build()), {0.2f, -0.8f}, seat));
}
