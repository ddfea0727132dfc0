/*
 * Drives the rival harvester's behaviour-tree tasks one at a time and checks what each tick
 * returns and leaves behind. A test plants a task as the root of a fresh tree, sets up the rival,
 * other objects and the tree's variables, then ticks. Tasks and tests share state through those
 * variables: the selected sheaf, the recorded collisions and the target course. Because planting a
 * root replaces the whole tree, variables have to be filled in afterwards, and references taken
 * from an earlier tree are dead.
 */
#include "ai/CanSeeSheaf.h"
#include "ai/ChaseSheaf.h"
#include "ai/CollisionData.h"
#include "ai/HarvestHitBounds.h"
#include "ai/HarvestTurnAction.h"
#include "ai/HarvesterIdle.h"
#include "ai/HarvesterIsRunning.h"
#include "ai/MayCollide.h"
#include "ai/SelectDroppedSheaf.h"
#include "ai/SheafSelection.h"
#include "core/signals/Hub.h"
#include "engine/app/Random.h"
#include "engine/bt/BehaviourTree.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "field/FieldContent.h"
#include "field/PlayField.h"
#include "support/HarvesterTestWorld.h"
#include "util/VectorExt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Engine::BT::TaskStatus;
using Harvesters::HarvesterMachine;

// fmod keeps the sign of its argument, so -180 stays -180 and gains 360 to become 180, while 540
// also ends at 180. Courses that differ by full turns therefore compare equal.
float Mod360(float v) {
    v = std::fmod(v, 360.0f);
    return v < 0.0f ? v + 360.0f : v;
}

// A rival at the origin facing +z, and one-task trees for it.
class RivalTasksTest : public TestSupport::HarvesterTestWorld {
protected:
    // The base set-up runs first because RunningHarvester is called on the world it prepares.
    void SetUp() override {
        HarvesterTestWorld::SetUp();
        rival = &RunningHarvester("rival", glm::vec3(0.0f), 0.0f);
        // Outside a match nobody moves or turns by himself, and course requests still apply.
        Core::GameManager::SetMatchRunning(false);
    }

    // The previous tree, its task and its variables are destroyed here, so the returned reference
    // is good only until the next call. HarvesterGO is set after Awake, which means a task cannot
    // find the rival during Awake, only from the first tick on.
    template <class T> T& Root() {
        tree = std::make_unique<Engine::BT::BehaviourTree>();
        T& task = tree->EmplaceRoot<T>();
        tree->Awake();
        tree->Variables().SetObject<Engine::SceneObject>("HarvesterGO", &rival->Object());
        return task;
    }
    // This and Collisions hand out the tree's own objects by key, so a change made by the test is
    // what the task sees at the next tick, and the reverse.
    AI::SheafSelection& Selection() { return tree->Variables().Owned<AI::SheafSelection>("SelectedSheaf"); }
    AI::CollisionData& Collisions() { return tree->Variables().Owned<AI::CollisionData>("Collisions"); }
    float Target() const { return rival->GetSteerer().TargetCourse(); }

    // A fence 20 units around the origin, the field the rival drives in.
    Field::PlayField& FenceAroundOrigin() {
        // The fence has to be in the layout before the PlayField is constructed from it.
        AddFence(layout, 20.0f);
        Field::PlayField& field =
            scene->CreateObject("Field").AddComponent<Field::PlayField>(layout, content);
        rival->SetPlayField(&field);
        return field;
    }

    // Not owned: it points at the harvester that RunningHarvester returned by reference.
    HarvesterMachine* rival = nullptr;
    std::unique_ptr<Engine::BT::BehaviourTree> tree;
    Field::FieldLayout layout;
    Field::FieldContent content;
};

TEST_F(RivalTasksTest, CollisionLookAhead) {
    // Courses are in degrees clockwise from +z, so 90 points along +x. The rival stays at the
    // origin on course 0 while the other harvester takes the position and course of each case.
    struct Case {
        const char* name;
        glm::vec3 at;
        float course;
        float harmless, unconditional;
        bool danger;
    };
    const float r = 5.0f;
    // The sector reaches 105 degrees to either side, so the case at 120 degrees falls outside.
    // From the left at (-5, 5), course 30 leads towards +x and across the rival's path, while -30
    // leads away from it; on the right the signs swap. The first case is dangerous even with a
    // harmless distance of 0, because 0.8 is below the unconditional 1.
    const Case cases[] = {
        {"truck 0.8 dead ahead is inside the unconditional distance", {0, 0, 0.8f}, 0, 1, 1, true},
        {"120 degrees off is outside the 210-degree sector", {r * 0.866f, 0, -r * 0.5f}, -30, 10, 1, false},
        {"left, heading clockwise of us: crossing", {-r, 0, r}, 30, 10, 0.01f, true},
        {"left, heading counter-clockwise: harmless", {-r, 0, r}, -30, 10, 0.01f, false},
        {"left, heading away but unconditionally close", {-r, 0, r}, -30, 10, 1, true},
        {"right, heading counter-clockwise: crossing", {r, 0, r}, -30, 10, 0.01f, true},
        {"right, heading clockwise: harmless", {r, 0, r}, 30, 10, 0.01f, false},
        {"same course within the harmless angle", {-r, 0, r}, 0.5f, 10, 0.01f, false},
        {"beyond the harmless distance", {0, 0, 12}, 0, 10, 1, false},
    };
    HarvesterMachine& other = RunningHarvester("other", glm::vec3(0.0f), 0.0f);
    for (const Case& c : cases) {
        // A new tree for each case keeps counts and selection from leaking into the next one.
        auto& task = Root<AI::MayCollide>();
        task.HarmlessDistance.SetValue(c.harmless);
        task.UnconditionalDistance.SetValue(c.unconditional);
        // 15 exceeds the farthest case at 12, so the other harvester is found every time and only
        // the danger rules decide the outcome.
        task.ScanDistance.SetValue(15.0f);
        Place(other, c.at, c.course);
        // Any transform will do as the selection; it is there so that dropping it can be observed.
        Selection().Select(other.MachineTransform());
        const TaskStatus s = tree->Tick();
        EXPECT_EQ(s, c.danger ? TaskStatus::Success : TaskStatus::Failure) << c.name;
        EXPECT_EQ(Collisions().AllCollisionCount, 2) << c.name << ": the rival finds itself as well";
        EXPECT_EQ(Collisions().DangerCollisionCount, c.danger ? 1 : 0) << c.name;
        EXPECT_EQ(Selection().HasSelection(), !c.danger) << c.name << ": danger drops the chase";
        if (c.danger) {
            EXPECT_EQ(Collisions().DangerCollisions[0], &other.MachineTransform()) << c.name;
        }
    }
    rival->Stop();
    Root<AI::MayCollide>();
    EXPECT_EQ(tree->Tick(), TaskStatus::Failure) << "a stopped rival does not look ahead";
}

TEST_F(RivalTasksTest, SwerveGoesStraightAwayThenWaits) {
    HarvesterMachine& other = RunningHarvester("other", glm::vec3(0, 0, 0.8f), 0.0f);
    Root<AI::HarvestTurnAction>();
    EXPECT_EQ(tree->Tick(), TaskStatus::Failure) << "nothing dangerous recorded";
    // Filled in by hand, since no look-ahead task runs in this tree. The failed tick above did not
    // start the waiting time, as the next tick swerves at once.
    AI::CollisionData& data = Collisions();
    data.DangerCollisionCount = 1;
    data.DangerCollisions[0] = &other.MachineTransform();
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    EXPECT_NEAR(Mod360(Target()), 180.0f, 1e-3f) << "nothing blocks the way straight back";
    // Putting the course back to 0 makes a second swerve visible: had the task steered again, the
    // target would be 180.
    rival->GetSteerer().SetCourse(0.0f, true);
    EXPECT_EQ(tree->Tick(), TaskStatus::Success) << "too soon after the last swerve";
    EXPECT_FLOAT_EQ(Target(), 0.0f);
    Frames(31); // more than 0.5 s
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    EXPECT_NEAR(Mod360(Target()), 180.0f, 1e-3f);
}

// Probe rays: free beats wall-blocked beats part-blocked; among the chosen kind
// the best aligned with the escape direction wins, ties in ray order.
TEST_F(RivalTasksTest, SwerveChoosesTheClearestProbe) {
    constexpr int WallLayer = 3, TruckLayer = 4;
    HarvesterMachine& danger = RunningHarvester("danger", glm::vec3(0, 0, 2.0f), 0.0f);
    // Places a box collider; a truck box differs from a wall by its TruckPart component and its
    // layer.
    auto box = [&](const char* name, glm::vec3 at, glm::vec3 size, bool truck) -> Engine::SceneObject& {
        Engine::SceneObject& o = scene->CreateObject(name);
        o.GetTransform().SetPosition(at);
        if (truck) o.AddComponent<Harvesters::TruckPart>();
        o.AddComponent<Engine::Physics::BoxCollider>(size).SetLayer(truck ? TruckLayer : WallLayer);
        return o;
    };
    // Walls on three sides and behind at 20 units: every ray ends at a wall.
    box("north", {0, 0, 20}, {60, 2, 1}, false);
    // Walls 60 long at a distance of 20 reach 10 past the corners, leaving no gap for a ray to
    // escape.
    box("south", {0, 0, -20}, {60, 2, 1}, false);
    box("east", {20, 0, 0}, {1, 2, 60}, false);
    Engine::SceneObject& west = box("west", {-20, 0, 0}, {1, 2, 60}, false);
    // A truck behind us, across the straight-away probe and the next one clockwise.
    box("truck", {-1.545f, 0, -4.755f}, {4, 2, 4}, true);
    // The mask has both layer bits, so the rays meet walls and truck alike.
    Root<AI::HarvestTurnAction>().ReflectMask.SetValue((1 << WallLayer) | (1 << TruckLayer));
    AI::CollisionData& data = Collisions();
    data.DangerCollisionCount = 1;
    data.DangerCollisions[0] = &danger.MachineTransform();
    // The boxes were placed through their transforms, so physics must take over those positions
    // before the tick casts rays.
    Engine::Physics::PhysicsWorld::Of(*loop).SyncTransforms();

    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    // The truck's centre lies 5 units away at 198 degrees, midway between the probes at 180 and
    // 216, and covers both. The one at 144 passes it and reaches only a wall, 36 degrees off
    // straight away.
    EXPECT_NEAR(Mod360(Target()), 180.0f - 36.0f, 1e-2f) << "the best wall-blocked probe, not the truck's";

    // An opening in the west wall: the free probes beat every blocked one.
    scene->DestroyImmediate(west);
    Engine::Physics::PhysicsWorld::Of(*loop).SyncTransforms();
    rival->GetSteerer().SetCourse(0.0f, true);
    Frames(31);
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    // The probe at 216 is still behind the truck. The one at 252 crosses x = -20 at about z =
    // -6.5, where the wall stood, and is 72 degrees off.
    EXPECT_NEAR(Mod360(Target()), 180.0f + 72.0f, 1e-2f) << "the free probe nearest straight away";
}

TEST_F(RivalTasksTest, SheafTargetChoice) {
    struct Case {
        const char* name;
        glm::vec3 ahead, behind;
        float highRange, lowRange, lowFov;
        int expected; // 0 none, 1 the one ahead, 2 the one behind
    };
    const glm::vec3 a3(0, 0, 3), b1(0, 0, -1);
    // 0.698 radians is 40 degrees, at distance 3. The edge point below uses 22.5 degrees at
    // distance 2, the half angle of a 45-degree high cone.
    const glm::vec3 off40(3 * std::sin(0.698f), 0, 3 * std::cos(0.698f));
    const glm::vec3 edge(2 * std::sin(0.3926991f), 0, 2 * std::cos(0.3926991f));
    // In the second case the sheaf at 3 is past the high range of 2, so both compete in the wide
    // cone and the one at distance 1 wins. In the fifth, 30 is beyond both ranges and the sheaf
    // behind lies outside the 45 degrees to either side.
    const Case cases[] = {
        {"ahead in the high cone beats nearer behind", a3, b1, 5, 5, 360, 1},
        {"ahead beyond the high range: nearest of the wide cone", a3, b1, 2, 5, 360, 2},
        {"40 degrees off is only wide-cone", off40, glm::vec3(0, 0, -1.5f), 5, 5, 360, 2},
        {"the high cone's border belongs to it", edge, b1, 5, 5, 360, 1},
        {"a 90-degree wide cone does not see behind", glm::vec3(0, 0, 30), b1, 5, 5, 90, 0},
        {"ranges of zero see nothing", a3, b1, 0, 0, 360, 0},
    };
    Engine::SceneObject& s1 = scene->CreateObject("sheaf1");
    Engine::SceneObject& s2 = scene->CreateObject("sheaf2");
    const std::vector<Engine::Transform*> sheaves{&s1.GetTransform(), &s2.GetTransform()};
    for (const Case& c : cases) {
        AI::CanSeeSheaf& task = Root<AI::CanSeeSheaf>();
        task.HighPriorityRange.SetValue(c.highRange);
        task.LowPriorityRange.SetValue(c.lowRange);
        task.LowProprityFOV.SetValue(c.lowFov);
        s1.GetTransform().SetPosition(c.ahead);
        s2.GetTransform().SetPosition(c.behind);
        // Called directly with position, forward and up, so the choice is tested without a sheaf
        // manager.
        Engine::Transform* chosen =
            task.ChooseTarget(glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0), sheaves);
        Engine::Transform* expected =
            c.expected == 0 ? nullptr : sheaves[static_cast<std::size_t>(c.expected - 1)];
        EXPECT_EQ(chosen, expected) << c.name;
    }
    // Without a sheaf manager there is nothing to look for.
    Root<AI::CanSeeSheaf>();
    EXPECT_EQ(tree->Tick(), TaskStatus::Failure);
}

TEST_F(RivalTasksTest, ChaseSteersWhileTheSheafLies) {
    Engine::SceneObject& sheaf = scene->CreateObject("sheaf");
    sheaf.GetTransform().SetPosition({10, 0, 10});
    Root<AI::ChaseSheaf>();
    EXPECT_EQ(tree->Tick(), TaskStatus::Running) << "nothing selected: keeps running";
    Selection().Select(sheaf.GetTransform());
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    // The sheaf at (10, 10) seen from the origin lies at atan2(10, 10), which is 45 degrees.
    EXPECT_NEAR(Target(), 45.0f, 1e-3f);
    EXPECT_NEAR(tree->Variables().Get<float>("TargetCourse"), 45.0f, 1e-3f);

    // Gone without leaving through the manager: stays selected, no steering.
    sheaf.SetActive(false);
    rival->GetSteerer().SetCourse(0.0f, true);
    tree->Tick();
    EXPECT_TRUE(Selection().HasSelection());
    EXPECT_FLOAT_EQ(Target(), 0.0f);
    // Decommissioned through the manager: the selection is dropped.
    Core::Hub::SheafDecommissioned.OnNext(&sheaf.GetTransform());
    tree->Tick();
    EXPECT_FALSE(Selection().HasSelection());

    // Selected again although inactive, so that the drop below can only come from the stopped
    // rival.
    Selection().Select(sheaf.GetTransform());
    rival->Stop();
    EXPECT_EQ(tree->Tick(), TaskStatus::Failure);
    EXPECT_FALSE(Selection().HasSelection()) << "a stopped rival lets go";
}

// From 350 to 20 the short way is +30, so the course climbs to 380 without wrapping.
TEST_F(RivalTasksTest, SmoothDampAngleTakesTheShortArcAndNeverOvershoots) {
    float velocity = 0.0f;
    float course = 350.0f;
    // 600 steps of 1/60 s make 10 s, over thirty smoothing times, enough to settle. The velocity
    // is carried from call to call.
    for (int i = 0; i < 600; ++i) {
        const float next = AI::ChaseSheaf::SmoothDampAngle(course, 20.0f, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_GE(next, course) << "moves up through 360, not down through 180";
        ASSERT_LE(next, 380.0f + 1e-3f) << "past the target";
        course = next;
    }
    EXPECT_NEAR(course, 380.0f, 1e-2f);
}

TEST_F(RivalTasksTest, IdleTurnsARandomAmountEachPeriod) {
    AI::HarvesterIdle& idle = Root<AI::HarvesterIdle>();
    EXPECT_EQ(idle.GetPriority(), Engine::BT::LowestPriority);
    int turned = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Engine::Random::InitState(seed);
        // A time of zero makes the next tick pick a new turn and restart the period at 1.
        idle.m_Time = 0.0f;
        rival->GetSteerer().SetCourse(100.0f, true);
        EXPECT_EQ(tree->Tick(), TaskStatus::Running);
        const float turn = Util::VectorExt::DeltaAngle(100.0f, Target());
        EXPECT_GE(turn, -90.0f);
        EXPECT_LE(turn, 90.0f);
        // A random turn may be close to zero, so turns above one degree are counted and 15 of 20
        // suffice below.
        turned += std::fabs(turn) > 1.0f ? 1 : 0;
        EXPECT_FLOAT_EQ(idle.m_Time, 1.0f);
        // The next change waits a whole period of updates.
        const float before = Target();
        for (int i = 0; i < 59; ++i)
            tree->Tick();
        EXPECT_FLOAT_EQ(Target(), before);
    }
    EXPECT_GE(turned, 15);
}

TEST_F(RivalTasksTest, RunningBoundsAndDroppedSheafChecks) {
    Root<AI::HarvestHitBounds>();
    EXPECT_EQ(tree->Tick(), TaskStatus::Failure);
    // Placed beyond the fence, it is pushed back inside and has hit the bounds.
    FenceAroundOrigin();
    Engine::SceneObject& outside = scene->CreateObject("Outside");
    outside.GetTransform().SetPosition({0.0f, 0.0f, 50.0f});
    // Setting the spawn point moves the rival there, z = 50 against a fence at 20.
    rival->SetSpawnPoint(&outside.GetTransform());
    EXPECT_LT(rival->Position().z, 20.0f);
    EXPECT_EQ(tree->Tick(), TaskStatus::Success);

    Engine::SceneObject& sheaf = scene->CreateObject("sheaf");
    AI::SelectDroppedSheaf& drop = Root<AI::SelectDroppedSheaf>();
    EXPECT_FLOAT_EQ(drop.GetPriority(), 1.0f);
    Selection().Select(sheaf.GetTransform());
    // Failure is the normal result here; the effect to look for is the cleared selection.
    EXPECT_EQ(tree->Tick(), TaskStatus::Failure);
    EXPECT_FALSE(Selection().HasSelection()) << "starting it drops the selection";

    Root<AI::HarvesterIsRunning>();
    EXPECT_EQ(tree->Tick(), TaskStatus::Success);
    rival->SetDead(HarvesterMachine::DeathReason_Suicide);
    EXPECT_EQ(tree->Tick(), TaskStatus::Failure);
}

} // namespace
