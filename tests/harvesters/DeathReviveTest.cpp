// Death, explosion, the spill of harvest, the wreck's clearing and the revive.
#include "HarvesterFixture.h"

#include "engine/particles/ParticleObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "harvesters/HarvesterExplosion.h"
#include "harvesters/HarvesterReel.h"
#include "harvesters/components/IsAlive.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace HarvesterTests {
namespace {

using Harvesters::HarvesterMachine;

// Kills harvesters and brings them back, then checks what each step leaves behind. Watch hooks one
// harvester's signals and the hub's explosion signal into the logs below; a test then kills, steps
// frames, and revives or resets, comparing those logs with the harvester's state and the recorded
// sheaf drops. The user's first death keeps the trucks for a revive, while a rival's death or the
// user's second spills them. Subscriptions must be made before the kill, because the logs hold
// only what fires afterwards.
class DeathReviveTest : public HarvesterFixture {
protected:
    // Call before the first kill. The hub handler ignores its argument, so hubExploded counts the
    // blasts of every harvester in the world, while the other logs hear h alone.
    void Watch(HarvesterMachine& h) {
        h.Exploded().Subscribe([this](bool first) { exploded.push_back(first); }).AddTo(subs);
        h.PostExploded().Subscribe([this](HarvesterMachine*) { ++postExploded; }).AddTo(subs);
        h.Revived().Subscribe([this] { trace.push_back("Revived"); }).AddTo(subs);
        h.InvincibilityStarted().Subscribe([this] { trace.push_back("InvincibilityStarted"); }).AddTo(subs);
        Core::Hub::HarvesterExploded.Subscribe([this](HarvesterMachine*) { ++hubExploded; }).AddTo(subs);
    }
    void TearDown() override {
        // The handlers capture this, so they are dropped before the fixture takes its world down.
        subs.Dispose();
        HarvesterFixture::TearDown();
    }
    // Rounds down at 60 frames a second: 2.51 s gives 150 frames, not 151. Tests therefore leave a
    // few frames of margin around a deadline.
    static int FramesFor(float seconds) { return static_cast<int>(seconds * 60.0f); }

    Rx::CompositeDisposable subs;
    // One entry for each explosion: true when it is the user's first death, false for the second.
    std::vector<bool> exploded;
    std::vector<std::string> trace;
    int postExploded = 0;
    int hubExploded = 0;
};

TEST_F(DeathReviveTest, UsersFirstDeathKeepsTheTrucksAndTheWreckClearsAfterTheDeathTime) {
    HarvesterMachine& user = Spawn(true);
    Watch(user);
    user.GatherHarvestable(Wheat(), 1600);
    Frames(1);
    user.KillByEnemy();
    // A kill of a harvester that is already dead must change nothing, hence the single entry and
    // the hub count of 1 below.
    user.KillByEnemy();
    EXPECT_EQ(exploded, std::vector<bool>{true});
    EXPECT_EQ(hubExploded, 1);
    // 1600 at 750 a truck makes two trucks with 100 left over. All of it stays with the user, so
    // no sheaf drops yet.
    EXPECT_EQ(user.TrailCount(), 2);
    EXPECT_TRUE(sheaves.Drops.empty());
    EXPECT_FALSE(user.IsRunning());
    EXPECT_FALSE(user.BodyCollider().Enabled());
    EXPECT_FALSE(user.Reel()->Object().ActiveSelf());
    EXPECT_FALSE(user.SkinObject()->ActiveSelf());
    Frames(1);
    EXPECT_FALSE(em().HasComponent<Harvesters::IsAlive>(user.Entity()));

    const float deathTime = config->DeathSettings.DeathTime();
    // One frame has already run since the kill. With a death time of 2 s this stops at frame 116
    // of 120, and the six frames after it reach 122, so the clearing is caught between the two.
    Frames(FramesFor(deathTime) - 5);
    EXPECT_EQ(postExploded, 0);
    Frames(6);
    EXPECT_EQ(postExploded, 1);
    EXPECT_FALSE(user.ExplosionModel().IsShown());
}

TEST_F(DeathReviveTest, ExplosionPartsFlyApartAndAreRestoredWithTheWreck) {
    HarvesterMachine& h = Spawn(false);
    Watch(h);
    Frames(1);
    const Harvesters::HarvesterExplosion& wreck = h.ExplosionModel();
    ASSERT_TRUE(wreck.IsInitialized());
    // Copied before the blast from the position stored for the part; the moving position is read
    // through m_Owner.
    const glm::vec3 rest = wreck.Parts()[0].LocalPosition;
    h.KillByEnemy();
    EXPECT_TRUE(wreck.IsShown());
    EXPECT_TRUE(wreck.IsExploding());
    Frames(30);
    EXPECT_GT(glm::distance(wreck.Parts()[0].m_Owner->LocalPosition(), rest), 0.1f);
    Frames(FramesFor(config->DeathSettings.DeathTime()));
    EXPECT_EQ(postExploded, 1);
    EXPECT_FALSE(wreck.IsExploding());
    // Compared exactly: restoring must put the part back on its stored position, not merely near
    // it.
    EXPECT_EQ(wreck.Parts()[0].m_Owner->LocalPosition(), rest);
}

// The wreck's particles are one pooled-style effect: every blast moves it to the
// epicentre and plays its emitters from the start, dropping what the last one left.
TEST_F(DeathReviveTest, EveryBlastRestartsTheWrecksParticlesAtTheEpicentre) {
    HarvesterMachine& h = Spawn(false);
    Watch(h);
    Frames(1);
    Harvesters::HarvesterExplosion& wreck = h.ExplosionModel();
    Engine::Particles::ParticleSystemSettings smoke;
    // Twelve particles at time zero that outlive the test and do not move, so only a new blast can
    // change the count.
    smoke.Bursts = {{0.0f, 12}};
    smoke.StartLifetime = {30.0f, 30.0f};
    smoke.StartSpeed = {0.0f, 0.0f};
    auto& fx = Engine::Particles::ParticleObject::Build(wreck.GetScene(), "Blast", &wreck.Object(), {&smoke});
    wreck._blastParticles = &fx;
    h.KillByEnemy();
    Frames(2);
    const glm::vec3 epicenter =
        wreck.m_Epicenter ? wreck.m_Epicenter->Position() : wreck.GetTransform().Position();
    EXPECT_LT(glm::distance(fx.GetTransform().Position(), epicenter), 1e-4f);
    EXPECT_EQ(fx._ps[0]->ParticleCount(), 12);
    EXPECT_FALSE(fx.IsAvailable()) << "smoke still rising";
    // Replays the wreck by hand, without a second death. If the old smoke were kept, the count
    // would be 24 instead of 12.
    wreck.Restore();
    wreck.Show();
    wreck.Explode();
    Frames(1);
    EXPECT_EQ(fx._ps[0]->ParticleCount(), 12) << "the next blast starts afresh";
}

TEST_F(DeathReviveTest, RivalSpillsItsUnloadedHarvestNearItAndOneLoadAtEachTruck) {
    HarvesterMachine& rival = Spawn(false, {10, 0, 20});
    rival.GatherHarvestable(Wheat(), 1600);
    ASSERT_EQ(rival.TrailCount(), 2);
    // Positions are copied before the kill, because the kill empties the trail.
    const glm::vec3 at = rival.Position();
    const glm::vec3 truck0 = rival.Trails()[0]->Position();
    const glm::vec3 truck1 = rival.Trails()[1]->Position();
    rival.KillByEnemy();
    ASSERT_EQ(sheaves.Drops.size(), 3u);
    // 1600 less two loads of 750 leaves 100. That part load drops first, scattered sideways at the
    // harvester's own height, and the trucks' loads follow in trail order.
    EXPECT_EQ(sheaves.Drops[0].Value, 100);
    EXPECT_LE(glm::distance(sheaves.Drops[0].Position, at), 5.55f + 1e-4f);
    EXPECT_EQ(sheaves.Drops[0].Position.y, at.y);
    EXPECT_EQ(sheaves.Drops[1].Value, 750);
    EXPECT_EQ(sheaves.Drops[2].Value, 750);
    EXPECT_EQ(sheaves.Drops[1].Position, truck0);
    EXPECT_EQ(sheaves.Drops[2].Position, truck1);
    EXPECT_EQ(rival.TrailCount(), 0);
}

TEST_F(DeathReviveTest, ReviveMovesBackByItsLengthAndATruckAndTurnsAbout) {
    HarvesterMachine& user = Spawn(true, {0, 0, 0}, 0.0f);
    Watch(user);
    user.GatherHarvestable(Wheat(), 2250);
    Frames(60);
    const glm::vec3 deathAt = user.Position();
    // The revive distance is one harvester length plus one truck length. Heading 0 faces +z, so
    // moving back lowers z, and turning about gives 180 degrees, facing -z.
    const float back = user.HarvesterLength() + user.TruckLength();
    user.KillByEnemy();
    Frames(10);
    user.Revive();
    // The order matters here: Revived fires before InvincibilityStarted.
    EXPECT_EQ(trace, (std::vector<std::string>{"Revived", "InvincibilityStarted"}));
    EXPECT_FALSE(user.IsDead());
    EXPECT_TRUE(user.IsRunning());
    EXPECT_TRUE(user.WasRevived());
    EXPECT_TRUE(user.WasRevivedPreviously());
    EXPECT_NEAR(glm::distance(user.Position(), deathAt - glm::vec3(0, 0, back)), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(user.CurrentDirection(), 180.0f);
    // Once the path reaches the first truck, every truck waits at the revive spot facing the revive
    // direction.
    Frames(6);
    ASSERT_EQ(user.TrailCount(), 3);
    for (const Harvesters::TruckTrail* t : user.Trails()) {
        EXPECT_TRUE(t->Object().ActiveSelf());
        EXPECT_LT(glm::distance(t->Position(), user.Trails()[2]->Position()), 0.5f);
        EXPECT_NEAR(t->Forward().z, -1.0f, 1e-4f);
    }
    // Untouchable for the invincibility time, then the body senses again.
    EXPECT_FALSE(user.BodyCollider().Enabled());
    // Six frames have passed since the revive. With 3 s of invincibility this reaches frame 174 of
    // 180, body still off, and eight more reach 182, body on.
    Frames(FramesFor(user.InvincibilityDuration()) - 12);
    EXPECT_FALSE(user.BodyCollider().Enabled());
    Frames(8);
    EXPECT_TRUE(user.BodyCollider().Enabled());
    // Driving on strings the trucks out again.
    Frames(60);
    EXPECT_GT(glm::distance(user.Trails()[0]->Position(), user.Trails()[2]->Position()), 5.0f);
}

TEST_F(DeathReviveTest, WallRightBehindKeepsTheFacingAndMovesForward) {
    HarvesterMachine& user = Spawn(true, {0, 0, 0}, 0.0f);
    user.GatherHarvestable(Wheat(), 750);
    Frames(1);
    // The wall stands just behind the harvester, where a revive would put it. The same distance is
    // then taken forwards and the heading stays 0.
    Wall({0, 0, -3}, {40, 4, 1});
    const glm::vec3 deathAt = user.Position();
    const float forward = user.HarvesterLength() + user.TruckLength();
    user.KillByEnemy();
    user.Revive();
    EXPECT_NEAR(glm::distance(user.Position(), deathAt + glm::vec3(0, 0, forward)), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(user.CurrentDirection(), 0.0f);
}

TEST_F(DeathReviveTest, SecondDeathOfTheUserSpillsEverythingAndCannotBeRevived) {
    HarvesterMachine& user = Spawn(true);
    Watch(user);
    user.GatherHarvestable(Corn(), 1600);
    user.KillByEnemy();
    user.Revive();
    Frames(1);
    user.KillByEnemy();
    EXPECT_EQ(exploded, (std::vector<bool>{true, false}));
    // The harvest kept through the first death comes out now: one part load of 100 and two truck
    // loads of 750.
    ASSERT_EQ(sheaves.Drops.size(), 3u);
    std::int64_t spilled = 0;
    for (const DroppedSheaf& s : sheaves.Drops)
        spilled += s.Value;
    EXPECT_EQ(spilled, 1600);
    EXPECT_EQ(user.TrailCount(), 0);
    // The one revive is spent, so this call leaves the user dead.
    user.Revive();
    EXPECT_TRUE(user.IsDead());
}

TEST_F(DeathReviveTest, DeclinedReviveSpillsTheKeptTrucksOnce) {
    HarvesterMachine& user = Spawn(true);
    user.GatherHarvestable(Wheat(), 1600);
    user.KillByEnemy();
    user.ExplodeCarts();
    // The first call spills the kept trucks and the part load. A repeat must add nothing, or the
    // sum would pass 1600.
    user.ExplodeCarts();
    std::int64_t spilled = 0;
    for (const DroppedSheaf& s : sheaves.Drops)
        spilled += s.Value;
    EXPECT_EQ(spilled, 1600);
}

TEST_F(DeathReviveTest, ResetAfterTheWreckStartsAFreshLife) {
    HarvesterMachine& rival = Spawn(false);
    rival.GatherHarvestable(Wheat(), 1600);
    // Level, kills and harvest are all moved off their starting values, so the checks after Reset
    // prove each one is put back.
    rival.SetHarvesterLevel(3, true);
    rival.SetTotalKills(2);
    rival.KillByEnemy();
    Frames(FramesFor(config->DeathSettings.DeathTime()) + 2);
    rival.Reset();
    rival.Run();
    EXPECT_TRUE(rival.IsRunning());
    EXPECT_EQ(rival.HarvesterLevel(), 1);
    EXPECT_EQ(rival.TotalHarvested(), 0);
    EXPECT_EQ(rival.TotalKills(), 0);
    EXPECT_TRUE(rival.DeathReason().empty());
    EXPECT_TRUE(rival.BodyCollider().Enabled());
    EXPECT_TRUE(rival.Reel()->IsSpinning());
    // The alive mark on the entity is read after a frame, as it is after a death.
    Frames(1);
    EXPECT_TRUE(em().HasComponent<Harvesters::IsAlive>(rival.Entity()));
}

} // namespace
} // namespace HarvesterTests
