// Who dies when harvesters touch each other or trucks.
#include "HarvesterFixture.h"

#include "harvesters/components/Invulnerable_Tag.h"

#include <gtest/gtest.h>

namespace HarvesterTests {
namespace {

using Harvesters::HarvesterMachine;

class CollisionTest : public HarvesterFixture {};

// Seen from the harvester whose check runs, not from the user.
enum class Outcome { None, ThisDies, OtherDies };

// Courses are in degrees: 0 faces +z and 180 faces -z. An offset of {0, 0, 4} therefore puts the
// other straight ahead of a harvester on course 0.
struct AngleCase {
    const char* Name;
    bool ThisIsUser, OtherIsUser;
    float ThisCourse, OtherCourse;
    glm::vec3 OtherOffset; // where the other stands, from this one
    Outcome Expected;
};

// The fixture already brings in the test base class, so only the parameter interface is added;
// TestWithParam would inherit that base a second time.
class AngleTableTest : public CollisionTest, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(AngleTableTest, TheCheckOfThisHarvesterDecides) {
    const AngleCase c = GetParam();
    HarvesterMachine& self = Spawn(c.ThisIsUser, {0, 0, 0}, c.ThisCourse);
    HarvesterMachine& other = Spawn(c.OtherIsUser, c.OtherOffset, c.OtherCourse);
    // Only this side's check runs, so each row shows one harvester's ruling by itself. The other's
    // own check could rule differently, as the head-on rows show.
    self.CheckWhoWillDie(other);
    EXPECT_EQ(self.IsDead(), c.Expected == Outcome::ThisDies);
    EXPECT_EQ(other.IsDead(), c.Expected == Outcome::OtherDies);
    // The kill goes to the survivor. When nobody dies, both counts stay 0.
    EXPECT_EQ(other.TotalKills(), c.Expected == Outcome::ThisDies ? 1 : 0);
    EXPECT_EQ(self.TotalKills(), c.Expected == Outcome::OtherDies ? 1 : 0);
    if (c.Expected == Outcome::ThisDies) {
        EXPECT_EQ(self.DeathReason(), "enemy");
    }
    // Whoever dies here died of body contact; a survivor has no cause.
    for (const HarvesterMachine* h : {&self, &other})
        EXPECT_EQ(h->LastDeathCause(),
                  h->IsDead() ? HarvesterMachine::DeathCause::Body : HarvesterMachine::DeathCause::None);
}

// Who is the user matters as much as the angle. Head-on, a user's check spares both, a rival's
// check kills the rival, and between two rivals the checker dies. At 10 degrees with the other
// ahead, a checking user kills the rival, while a checking rival dies itself. For the larger
// angles, the side on which the other stands can decide: the rival at 45 degrees dies with the
// user at {2, 0, 2}, but nothing happens with the user at {-2, 0, -2}.
INSTANTIATE_TEST_SUITE_P(
    Cases, AngleTableTest,
    ::testing::Values(
        AngleCase{"UserHeadOnSparesBoth", true, false, 0, 180, {0, 0, 4}, Outcome::None},
        AngleCase{"RivalHeadOnDies", false, true, 180, 0, {0, 0, -4}, Outcome::ThisDies},
        AngleCase{"RivalsHeadOnTheCheckerDies", false, false, 0, 180, {0, 0, 4}, Outcome::ThisDies},
        AngleCase{"UserRamsRivalFromBehindNearlyParallel", true, false, 0, 10, {0, 0, 4}, Outcome::OtherDies},
        AngleCase{"UserMeetsRivalPerpendicular", true, false, 0, 90, {4, 0, 0}, Outcome::OtherDies},
        AngleCase{"RivalAt45WithUserInFrontDies", false, true, 45, 0, {2, 0, 2}, Outcome::ThisDies},
        AngleCase{"RivalAt45WithUserBehindNothing", false, true, 45, 0, {-2, 0, -2}, Outcome::None},
        AngleCase{"UserAt45WithRivalInFrontDies", true, false, 0, 45, {0, 0, 3}, Outcome::ThisDies},
        AngleCase{"RivalsNearlyParallelAheadTest", false, false, 0, 10, {0, 0, 4}, Outcome::ThisDies},
        AngleCase{"UserAt120WithRivalBehindNothing", true, false, 0, 120, {0, 0, -3}, Outcome::None}),
    [](const ::testing::TestParamInfo<AngleCase>& info) { return std::string(info.param.Name); });

TEST_F(CollisionTest, DeadOpponentChangesNothing) {
    HarvesterMachine& user = Spawn(true);
    HarvesterMachine& rival = Spawn(false, {0, 0, 4}, 90.0f);
    // Dead before the check runs, so the check must neither credit the user with a kill nor turn
    // the death on the user.
    rival.KillByEnemy();
    user.CheckWhoWillDie(rival);
    EXPECT_EQ(user.TotalKills(), 0);
    EXPECT_FALSE(user.IsDead());
}

TEST_F(CollisionTest, HeadOnTouchKillsTheRivalWhicheverCheckRunsFirst) {
    // This joins the first two rows of the table: the user's check spares both and the rival's
    // check kills the rival, so either order ends the same way.
    HarvesterMachine& user = Spawn(true, {0, 0, 0}, 0.0f);
    HarvesterMachine& rival = Spawn(false, {0, 0, 3}, 180.0f);
    Touch();
    EXPECT_TRUE(rival.IsDead());
    EXPECT_FALSE(user.IsDead());
    EXPECT_EQ(user.TotalKills(), 1);
}

TEST_F(CollisionTest, OwnTrucksRightBehindAreHarmlessTheThirdIsSuicide) {
    HarvesterMachine& h = Spawn(false);
    // Each load of 750 fills one truck, giving trails 0, 1 and 2 counted from the harvester.
    for (int i = 0; i < 3; ++i)
        h.GatherHarvestable(Wheat(), 750);
    h.PerformTrailCollision(*h.Trails()[0]);
    h.PerformTrailCollision(*h.Trails()[1]);
    EXPECT_FALSE(h.IsDead());
    // Only the index separates this call from the two before it. The death is the harvester's own
    // doing, so no kill is counted.
    h.PerformTrailCollision(*h.Trails()[2]);
    EXPECT_TRUE(h.IsDead());
    EXPECT_EQ(h.DeathReason(), "suicide");
    EXPECT_EQ(h.LastDeathCause(), HarvesterMachine::DeathCause::OwnTrail);
    EXPECT_EQ(h.TotalKills(), 0);
}

TEST_F(CollisionTest, RivalTruckKillsAndItsOwnerScores) {
    // Placed 40 away to keep the bodies apart; the trail collision is called directly and needs no
    // contact.
    HarvesterMachine& owner = Spawn(false, {40, 0, 0});
    owner.GatherHarvestable(Wheat(), 750);
    HarvesterMachine& victim = Spawn(false);
    victim.PerformTrailCollision(*owner.Trails()[0]);
    EXPECT_TRUE(victim.IsDead());
    EXPECT_EQ(victim.DeathReason(), "enemy");
    EXPECT_EQ(victim.LastDeathCause(), HarvesterMachine::DeathCause::Trail);
    EXPECT_EQ(owner.TotalKills(), 1);
}

TEST_F(CollisionTest, TouchingTwoTrucksInOneStepDiesOnceForOneKiller) {
    HarvesterMachine& a = Spawn(false, {60, 0, 0});
    HarvesterMachine& b = Spawn(false, {-60, 0, 0});
    a.GatherHarvestable(Wheat(), 750);
    b.GatherHarvestable(Wheat(), 750);
    HarvesterMachine& victim = Spawn(false, {0, 0, 0});
    int deaths = 0;
    Rx::CompositeDisposable subs;
    victim.Exploded().Subscribe([&](bool) { ++deaths; }).AddTo(subs);
    // The owners stay 60 away on either side while their trucks are set 1 unit left and right of
    // the victim, so one step brings both contacts.
    a.Trails()[0]->SetPos({1, 0, 0});
    b.Trails()[0]->SetPos({-1, 0, 0});
    Touch();
    EXPECT_TRUE(victim.IsDead());
    EXPECT_EQ(deaths, 1);
    // The sum leaves open which owner gets the kill and fails if both or neither do.
    EXPECT_EQ(a.TotalKills() + b.TotalKills(), 1);
}

TEST_F(CollisionTest, InvulnerableOrDeadHarvestersIgnoreTheirTouches) {
    HarvesterMachine& owner = Spawn(false, {60, 0, 0});
    // Two loads make two trucks, one to place against each target.
    owner.GatherHarvestable(Wheat(), 750);
    owner.GatherHarvestable(Wheat(), 750);
    HarvesterMachine& shielded = Spawn(false, {0, 0, 0});
    HarvesterMachine& dead = Spawn(false, {0, 0, 30});
    // The tag is put on the entity, and the assert below confirms that the machine sees it before
    // the touch is tried.
    em().AddComponent<Harvesters::Invulnerable_Tag>(shielded.Entity());
    ASSERT_TRUE(shielded.IsInvulnerable());
    // A death by a rival's truck gives the reason "enemy", so a second death would show as a
    // changed reason.
    dead.SetDead("suicide");
    owner.Trails()[0]->SetPos({0, 0, 1});
    owner.Trails()[1]->SetPos({0, 0, 31});
    Touch();
    EXPECT_FALSE(shielded.IsDead());
    EXPECT_EQ(dead.DeathReason(), "suicide");
    EXPECT_EQ(owner.TotalKills(), 0);
}

} // namespace
} // namespace HarvesterTests
