// Trigger buffering and order, contact rules by body kind and mask, casts,
// overlaps and bounds of the ground-plane physics world.
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/ColliderLookup.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/scene/Scene.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

using namespace Engine;
using namespace Engine::Physics;

namespace {

// Writes "own+other" on entry and "own-other" on exit into a shared log.
class Listener : public Behaviour, public ITriggerListener {
public:
    // The log is borrowed, not owned: all listeners made by the fixture write to the same string,
    // which is what makes the order of calls across objects visible.
    explicit Listener(std::string* log) : _log(log) {}
    std::function<void(Collider&)> OnEnter;
    void OnTriggerEnter(Collider& own, Collider& other) override {
        Add(own, other, "+");
        // The hook runs after the entry is logged, so a touch still shows up when the hook
        // disables or destroys something.
        if (OnEnter) OnEnter(own);
    }
    void OnTriggerExit(Collider& own, Collider& other) override { Add(own, other, "-"); }

private:
    void Add(Collider& own, Collider& other, const char* sign) {
        *_log += (_log->empty() ? "" : " ") + own.Object().Name() + sign + other.Object().Name();
    }
    std::string* _log;
};

// Fixture for the tests below: the world belongs to the loop that the scene also runs on, so
// components created in the scene register with the world under test. GoogleTest builds a new
// fixture for each test, so registration order starts afresh.
class PhysicsTest : public ::testing::Test {
protected:
    AppLoop loop;
    Scene scene{loop};
    PhysicsWorld& world = PhysicsWorld::Of(loop);
    std::string log;

    // Puts a logging listener and a trigger collider on one new object; the trailing arguments go
    // to the collider's constructor, such as a radius or a box size. The order of Make calls is
    // the registration order that the expected logs depend on.
    template <class C = CircleCollider, class... Args>
    C& Make(const char* name, glm::vec3 at, BodyKind kind, Args&&... shape) {
        SceneObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(at);
        o.AddComponent<Listener>(&log);
        C& c = o.AddComponent<C>(std::forward<Args>(shape)...);
        c.SetBodyKind(kind);
        c.SetTrigger(true);
        return c;
    }
    void Move(Collider& c, glm::vec3 to) { c.GetTransform().SetPosition(to); }
    // The exchange hands back the log and leaves it empty, so each call returns just the events
    // since the log was last emptied.
    std::string StepAndDeliver() {
        world.Step(0.02f);
        world.DeliverTriggers();
        return std::exchange(log, {});
    }
};

TEST_F(PhysicsTest, TriggersAreHeldUntilDeliveryAndComeInRegistrationOrder) {
    // Registered: truck2, harvester, truck1; the harvester drives onto both trucks at once.
    Collider& truck2 = Make("T2", {10, 0, 0}, BodyKind::Kinematic, 1.0f);
    Collider& harvester = Make("H", {-10, 0, 0}, BodyKind::Dynamic, 1.0f);
    Make("T1", {10, 0, 1}, BodyKind::Kinematic, 1.0f);
    EXPECT_EQ(StepAndDeliver(), "");
    // H now lies 0.5 from both trucks, well inside the summed radii of 2. That makes two pending
    // touches but four calls, because both sides of a pair are told. T2 was registered before H,
    // so its pair and its side come first.
    Move(harvester, {10, 0, 0.5f});
    world.Step(0.02f);
    EXPECT_EQ(log, "") << "nothing is called from inside the step";
    EXPECT_EQ(world.PendingTriggerCount(), 2u);
    world.DeliverTriggers();
    EXPECT_EQ(std::exchange(log, {}), "T2+H H+T2 H+T1 T1+H");
    EXPECT_EQ(StepAndDeliver(), "") << "a lasting touch is reported once";
    // T1 still overlaps the harvester, so only the pair with T2 may report an exit.
    Move(truck2, {30, 0, 0});
    EXPECT_EQ(StepAndDeliver(), "T2-H H-T2");
}

TEST_F(PhysicsTest, ListenersMayDisableAndDestroyCollidersDuringDelivery) {
    Collider& h = Make("H", {0, 0, 0}, BodyKind::Dynamic, 1.0f);
    Make("T1", {0, 0, 0.5f}, BodyKind::Kinematic, 1.0f);
    Collider& t2 = Make("T2", {0, 0, -0.5f}, BodyKind::Kinematic, 1.0f);
    // The harvester dies on its first touch: its body trigger goes off at once,
    // and (say) a blast removes the other truck before its touch is delivered.
    h.Object().GetComponent<Listener>()->OnEnter = [&](Collider& own) {
        own.SetEnabled(false);
        scene.DestroyImmediate(t2.Object());
    };
    EXPECT_EQ(StepAndDeliver(), "H+T1 T1+H");
    // The ended touches of the disabled harvester reach the truck still there; none reach the destroyed one.
    EXPECT_EQ(StepAndDeliver(), "T1-H");
    // A disabled collider stays registered: H and T1 are counted, and only the destroyed T2 is
    // gone.
    EXPECT_EQ(world.ColliderCount(), 2u);
}

TEST_F(PhysicsTest, AppLoopStepsAndDeliversInTheFixedPhases) {
    Make("H", {0, 0, 0}, BodyKind::Dynamic, 1.0f);
    Make("W", {0, 0, 1}, BodyKind::Static, 1.0f);
    loop.RunFrames(3); // at least one fixed step of 0.02 s in 3 frames of 1/60 s
    // Three frames make 0.05 s, room for more than one fixed step, yet the touch appears once
    // because a lasting contact is not reported again. Nothing calls Step or DeliverTriggers here;
    // the loop does both.
    EXPECT_EQ(log, "H+W W+H");
}

struct KindCase {
    BodyKind A, B;
    bool Touch;
};

class ContactByKind : public PhysicsTest, public ::testing::WithParamInterface<KindCase> {};

// The circles overlap in every row, at distance 1 with radii of 1 each, so the body kinds alone
// decide the outcome.
TEST_P(ContactByKind, OnlyPairsWithADynamicBodyTouch) {
    Make("A", {0, 0, 0}, GetParam().A, 1.0f);
    Make("B", {0, 0, 1}, GetParam().B, 1.0f);
    EXPECT_EQ(StepAndDeliver(), GetParam().Touch ? "A+B B+A" : "");
}

// The rows cover the six unordered pairs of the three kinds, same-kind pairs included. A new body
// kind needs a row against each existing kind and one against itself.
INSTANTIATE_TEST_SUITE_P(Table, ContactByKind,
                         ::testing::Values(KindCase{BodyKind::Dynamic, BodyKind::Static, true},
                                           KindCase{BodyKind::Dynamic, BodyKind::Kinematic, true},
                                           KindCase{BodyKind::Dynamic, BodyKind::Dynamic, true},
                                           KindCase{BodyKind::Kinematic, BodyKind::Static, false},
                                           KindCase{BodyKind::Kinematic, BodyKind::Kinematic, false},
                                           KindCase{BodyKind::Static, BodyKind::Static, false}));

TEST_F(PhysicsTest, LongIdleDynamicBodyStillTouchesWhenTeleported) {
    Collider& h = Make("H", {0, 0, 0}, BodyKind::Dynamic, 0.5f);
    Make<BoxCollider>("W", {20, 0, 0}, BodyKind::Static, glm::vec3(2, 1, 2));
    // That is 6 simulated seconds. The teleport below goes through the transform and applies no
    // force, so the step has to notice the moved pose of a resting body by itself.
    for (int i = 0; i < 300; ++i)
        world.Step(0.02f); // long enough for Box2D to put a body to sleep
    Move(h, {20, 0, 0});
    EXPECT_EQ(StepAndDeliver(), "H+W W+H");
}

struct MaskCase {
    const char* Name;
    // Each mask names the layers its own collider wants to hear about, so A hears B when MaskA
    // contains layer 2, whatever MaskB says.
    LayerMask MaskA, MaskB; // A on layer 1, B on layer 2
    const char* Heard;
};

class MaskFilter : public PhysicsTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskFilter, WhoHearsATouch) {
    Collider& a = Make("A", {0, 0, 0}, BodyKind::Dynamic, 1.0f);
    Collider& b = Make("B", {0, 0, 1}, BodyKind::Kinematic, 1.0f);
    // Layers and masks are set before the first step, so no touch can begin under the default
    // values.
    a.SetLayer(1);
    b.SetLayer(2);
    a.SetMask(GetParam().MaskA);
    b.SetMask(GetParam().MaskB);
    EXPECT_EQ(StepAndDeliver(), GetParam().Heard);
}

// The rows show that the two directions are judged separately: in OnlyA, B listens to layer 3
// while A is on layer 1, so B stays silent and A is still told. The names become part of the test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Table, MaskFilter,
                         ::testing::Values(MaskCase{"Both", MaskOf(2), MaskOf(1), "A+B B+A"},
                                           MaskCase{"OnlyA", MaskOf(2), MaskOf(3), "A+B"},
                                           MaskCase{"OnlyB", NoLayers, MaskOf(1), "B+A"},
                                           MaskCase{"Neither", MaskOf(5), MaskOf(5), ""}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PhysicsTest, ChangingAMaskWhileTouchingEndsTheTouch) {
    Collider& a = Make("A", {0, 0, 0}, BodyKind::Dynamic, 1.0f);
    Collider& b = Make("B", {0, 0, 1}, BodyKind::Static, 1.0f);
    b.SetLayer(4);
    EXPECT_EQ(StepAndDeliver(), "A+B B+A");
    // Both masks have to change: if one side still accepted the other's layer, that side would go
    // on hearing about the pair. A drops just layer 4, and B drops everything.
    a.SetMask(~MaskOf(4));
    b.SetMask(NoLayers);
    EXPECT_EQ(StepAndDeliver(), "") << "neither hears about a pair that no longer touches";
    EXPECT_EQ(world.PendingTriggerCount(), 0u);
}

// ---------------------------------------------------------------- casts

// A static body no dynamic one comes near stays where Box2D has it through the step; touches and
// queries must not tell: each query sees the pose of the last step (not one set after it), and a
// body that comes near, or leaves from near, touches as if it had been pushed every step.
TEST_F(PhysicsTest, BodiesLeftBehindByTheStepAnswerAsIfPushed) {
    Collider& h = Make("H", {0, 0, 0}, BodyKind::Dynamic, 0.5f);
    Collider& t = Make<BoxCollider>("T", {50, 0, 0}, BodyKind::Kinematic, glm::vec3(1, 1, 4));
    const auto hits = [&](float x, float z = -10.0f) {
        const auto hit = world.Raycast({x, 1, z}, {0, 0, 1}, 20.0f, AllLayers);
        return hit && hit->Hit == &t;
    };
    std::array<Collider*, 4> found{};
    EXPECT_EQ(StepAndDeliver(), "");
    // Far from the harvester: turned a quarter and moved at the step, moved again after it.
    Move(t, {60, 0, 0});
    t.GetTransform().SetYaw(90.0f);
    EXPECT_EQ(StepAndDeliver(), "");
    Move(t, {70, 0, 0});
    EXPECT_TRUE(hits(61.5f)) << "the step's pose, turned";
    EXPECT_FALSE(hits(50.0f));
    EXPECT_FALSE(hits(70.0f));
    EXPECT_EQ(world.OverlapCircle({58.2f, 0, 0}, 0.1f, std::span<Collider*>(found)), 1u);
    // Straight from far onto the harvester, then away again.
    Move(t, {0, 0, 0.5f});
    EXPECT_EQ(StepAndDeliver(), "H+T T+H");
    Move(t, {80, 0, 0});
    EXPECT_EQ(StepAndDeliver(), "H-T T-H");
    // Left behind at one step, and the harvester drives onto the pose of the next.
    Move(t, {90, 0, 0});
    EXPECT_EQ(StepAndDeliver(), "");
    Move(h, {90, 0, 0.5f});
    EXPECT_EQ(StepAndDeliver(), "H+T T+H");
    // A sync between steps moves every body to its object's pose now.
    Move(h, {0, 0, 0});
    EXPECT_EQ(StepAndDeliver(), "H-T T-H");
    Move(t, {110, 0, 0});
    EXPECT_EQ(StepAndDeliver(), "");
    Move(t, {120, 0, 0});
    world.SyncTransforms();
    EXPECT_TRUE(hits(121.5f));
    EXPECT_FALSE(hits(111.5f));
}

class CastTest : public PhysicsTest {
protected:
    // Along +x from the origin: a wall on layer 1 at x 5, a trigger on layer 2 at 8, a wall on layer 2 at 12.
    BoxCollider* near_ = nullptr;
    BoxCollider* sensor = nullptr;
    BoxCollider* far_ = nullptr;
    void SetUp() override {
        // The boxes are 1 wide and placed by their centres, so a centre at 5.5 puts the face
        // nearest the origin at 5; the other two faces lie at 8 and 12.
        near_ = &Make<BoxCollider>("near", {5.5f, 0, 0}, BodyKind::Static, glm::vec3(1, 2, 4));
        sensor = &Make<BoxCollider>("sensor", {8.5f, 0, 0}, BodyKind::Static, glm::vec3(1, 2, 4));
        far_ = &Make<BoxCollider>("far", {12.5f, 0, 0}, BodyKind::Static, glm::vec3(1, 2, 4));
        near_->SetLayer(1);
        sensor->SetLayer(2);
        far_->SetLayer(2);
        // Make turns every collider into a trigger, so the two walls are made solid again. The
        // sensor is then the one collider here that QueryTriggers::Ignore skips.
        near_->SetTrigger(false);
        far_->SetTrigger(false);
    }
};

TEST_F(CastTest, NearestHitHonoursMaskAndTriggers) {
    auto hit = world.Raycast({0, 1, 0}, {1, 0, 0}, 100.0f, MaskOf(1) | MaskOf(2));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Hit, near_);
    EXPECT_NEAR(hit->Distance, 5.0f, 1e-4f);
    EXPECT_NEAR(hit->Point.x, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(hit->Point.y, 1.0f);
    // The normal points back against the ray, out of the face that was hit.
    EXPECT_NEAR(hit->Normal.x, -1.0f, 1e-5f);

    hit = world.Raycast({0, 1, 0}, {1, 0, 0}, 100.0f, MaskOf(2));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Hit, sensor) << "casts go through layers outside the mask";
    hit = world.Raycast({0, 1, 0}, {1, 0, 0}, 100.0f, MaskOf(2), QueryTriggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Hit, far_);
    EXPECT_FALSE(world.Raycast({0, 1, 0}, {1, 0, 0}, 4.0f, AllLayers)) << "too short";
    EXPECT_FALSE(world.Raycast({0, 1, 0}, {-1, 0, 0}, 100.0f, AllLayers));

    // No step or sync runs before the next cast, so disabling must take effect on queries at once.
    near_->SetEnabled(false);
    hit = world.Raycast({0, 1, 0}, {1, 0, 0}, 0.0f, MaskOf(1) | MaskOf(2)); // 0: unbounded
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Hit, sensor) << "a disabled collider is not hit";
}

TEST_F(CastTest, AllHitsLinecastsAndSlantedRays) {
    std::vector<RaycastHit> hits;
    // The direction has length 2 on purpose, since callers need not normalise it. The hits must
    // come back nearest first.
    EXPECT_EQ(world.RaycastAll({0, 0, 0}, {2, 0, 0}, 20.0f, hits, MaskOf(1) | MaskOf(2)), 3u);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].Hit, near_);
    EXPECT_EQ(hits[1].Hit, sensor);
    EXPECT_EQ(hits[2].Hit, far_);
    // The same vector is passed again while it still holds three hits; the returned count covers
    // this cast alone.
    EXPECT_EQ(world.RaycastAll({0, 0, 0}, {1, 0, 0}, 20.0f, hits, MaskOf(1)), 1u);

    EXPECT_FALSE(world.Linecast({0, 0, 0}, {4.9f, 0, 0}, AllLayers));
    // Cast from the far side, the line meets the back face of the last wall at 13, so the distance
    // is 20 - 13 = 7.
    auto line = world.Linecast({20, 0, 0}, {0, 0, 0}, MaskOf(2), QueryTriggers::Ignore);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Hit, far_);
    EXPECT_NEAR(line->Distance, 7.0f, 1e-4f);

    // Falling at 45 degrees: the ground distance to the wall is 5, along the ray 5 * sqrt 2.
    auto slant = world.Raycast({0, 5, 0}, {1, -1, 0}, 100.0f, MaskOf(1));
    ASSERT_TRUE(slant);
    EXPECT_NEAR(slant->Distance, 5.0f * std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(slant->Point.y, 0.0f, 1e-3f);
    // This ray starts right above the near wall and still misses: it has no extent along the
    // ground, and colliders are entered through their sides.
    EXPECT_FALSE(world.Raycast({5.5f, 5, 0}, {0, -1, 0}, 100.0f, AllLayers))
        << "a vertical ray enters no prism";
    // A zero direction or a segment of no length counts as a miss, not as an error.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, 100.0f, AllLayers));
    EXPECT_FALSE(world.Linecast({1, 0, 0}, {1, 0, 0}, AllLayers));
}

// Every query answers alike whichever colliders are query-only: the nearest hit by distance and
// then serial across both kinds, every hit along a ray, and overlaps in registration order. A
// query-only collider keeps answering for its layer when the layer changes.
TEST_F(CastTest, QueryOnlyCollidersAnswerEveryQueryAlike) {
    // A twin of near_, registered after it: equally near, it loses on serial.
    BoxCollider& twin = Make<BoxCollider>("twin", {5.5f, 0, 0}, BodyKind::Static, glm::vec3(1, 2, 4));
    twin.SetLayer(1);
    twin.SetTrigger(false);
    const auto answers = [&] {
        std::string out;
        const auto name = [](const std::optional<RaycastHit>& h) {
            return h ? h->Hit->Object().Name() + "@" + std::to_string(h->Distance) : std::string("none");
        };
        for (const LayerMask mask : {MaskOf(1), MaskOf(2), MaskOf(1) | MaskOf(2), MaskOf(3), AllLayers}) {
            out += name(world.Raycast({0, 1, 0}, {1, 0, 0}, 100.0f, mask)) + " ";
            out += name(world.Raycast({0, 1, 0}, {1, 0, 0}, 100.0f, mask, QueryTriggers::Ignore)) + " ";
            out += name(world.Linecast({20, 0, 0}, {0, 0, 0}, mask)) + " ";
            std::vector<RaycastHit> hits;
            world.RaycastAll({0, 0, 0}, {1, 0, 0}, 20.0f, hits, mask);
            for (const RaycastHit& h : hits)
                out += h.Hit->Object().Name() + ",";
            std::vector<Collider*> overlaps;
            world.OverlapCircle({9, 0, 0}, 4.0f, overlaps, mask);
            for (const Collider* c : overlaps)
                out += c->Object().Name() + ";";
            out += "| ";
        }
        return out;
    };
    const std::string touching = answers();
    ASSERT_NE(touching.find("near@5"), std::string::npos) << touching;
    Collider* const n = near_;
    Collider* const t = &twin;
    Collider* const m = sensor;
    Collider* const f = far_;
    const std::vector<std::vector<Collider*>> apart = {{n}, {t}, {m}, {n, f}, {n, m, f, t}};
    for (const auto& set : apart) {
        for (Collider* c : set)
            c->SetQueryOnly(true);
        EXPECT_EQ(answers(), touching) << set.size() << " query-only, first " << set[0]->Object().Name();
        for (Collider* c : set)
            c->SetQueryOnly(false);
    }
    near_->SetQueryOnly(true);
    near_->SetLayer(3);
    const auto hit = world.Raycast({0, 1, 0}, {1, 0, 0}, 100.0f, MaskOf(3));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Hit, near_);
    EXPECT_FALSE(world.Raycast({0, 1, 0}, {-1, 0, 0}, 100.0f, MaskOf(3)));
}

// A query-only collider is never touched; made to touch again, it is.
TEST_F(PhysicsTest, QueryOnlyCollidersTouchNothing) {
    Collider& wall = Make<BoxCollider>("W", {0, 0, 0}, BodyKind::Static, glm::vec3(2, 2, 2));
    wall.SetTrigger(false);
    wall.SetQueryOnly(true);
    Collider& harvester = Make("H", {10, 0, 0}, BodyKind::Dynamic, 1.0f);
    EXPECT_EQ(StepAndDeliver(), "");
    Move(harvester, {0, 0, 0});
    EXPECT_EQ(StepAndDeliver(), "");
    wall.SetQueryOnly(false);
    EXPECT_EQ(StepAndDeliver(), "W+H H+W");
    wall.SetQueryOnly(true);
    EXPECT_EQ(StepAndDeliver(), "W-H H-W");
}

TEST_F(CastTest, HitLeadsToTheOwningBehaviour) {
    SceneObject& truck = scene.CreateObject("truck");
    SceneObject& part = scene.CreateObject("collider", &truck);
    part.GetTransform().SetPosition({0, 0, -6});
    auto& c = part.AddComponent<CircleCollider>(1.0f);
    c.SetLayer(3);
    truck.AddComponent<Listener>(&log);
    auto hit = world.Raycast({0, 0, 0}, {0, 0, -1}, 20.0f, MaskOf(3));
    ASSERT_TRUE(hit);
    // The collider sits on the child and the listener on its parent, so the lookup has to climb
    // from the hit object. A type that no ancestor carries gives null, as the next check shows.
    EXPECT_EQ(GetComponentInParent<Listener>(*hit), truck.GetComponent<Listener>());
    EXPECT_EQ(GetComponentInParent<CastTest>(c.Object()), nullptr);
    scene.DestroyImmediate(part);
    EXPECT_EQ(GetComponentInParent<Listener>(*hit), nullptr) << "a hit whose collider is gone leads nowhere";
}

// ---------------------------------------------------------------- overlaps and bounds

TEST_F(PhysicsTest, OverlapCircleFiltersExactShapesInRegistrationOrder) {
    Make("a", {3, 0, 0}, BodyKind::Static, 1.0f).SetLayer(1);
    Make("b", {-3, 0, 0}, BodyKind::Static, 1.0f).SetLayer(1);
    Make("c", {0, 0, 3}, BodyKind::Static, 1.0f).SetLayer(2);
    auto& diamond = Make<BoxCollider>("diamond", {0, 0, -4}, BodyKind::Static, glm::vec3(2, 1, 2));
    diamond.GetTransform().SetYaw(45.0f); // a corner points at the origin
    diamond.SetLayer(1);
    // No step has run since the objects were placed and the box was turned, so the poses must be
    // copied into the world before it is queried.
    world.SyncTransforms();

    std::array<Collider*, 8> buffer{};
    // The circles begin 3 - 1 = 2 from the origin and are reached by 2.5. The corner of the turned
    // box is 4 - sqrt(2) = 2.59 away and is not.
    std::size_t n = world.OverlapCircle({0, 0, 0}, 2.5f, buffer, MaskOf(1) | MaskOf(2));
    ASSERT_EQ(n, 3u);
    EXPECT_EQ(buffer[0]->Object().Name(), "a");
    EXPECT_EQ(buffer[1]->Object().Name(), "b");
    EXPECT_EQ(buffer[2]->Object().Name(), "c");
    EXPECT_EQ(world.OverlapCircle({0, 0, 0}, 2.5f, std::span(buffer).first(1), AllLayers), 1u)
        << "never more than the buffer holds";
    std::vector<Collider*> all;
    EXPECT_EQ(world.OverlapCircle({0, 0, 0}, 2.5f, all, MaskOf(2)), 1u);
    EXPECT_EQ(world.OverlapCircle({0, 0, 0}, 2.5f, all, MaskOf(1)), 2u) << "the corner lies at 2.59";
    EXPECT_EQ(world.OverlapCircle({0, 0, 0}, 2.7f, all, MaskOf(1)), 3u);
    // Inside the turned box's bounds but outside the box itself.
    ASSERT_TRUE(diamond.GetBounds().Contains({1.3f, 0, -2.7f}));
    // Relative to the box centre the point is (1.3, 1.3). The bounds reach sqrt(2) = 1.41 on each
    // axis, but the diamond ends where |x| + |z| = 1.41, and here the sum is 2.6.
    EXPECT_EQ(world.OverlapCircle({1.3f, 0, -2.7f}, 0.1f, all, MaskOf(1)), 0u);
    EXPECT_EQ(world.OverlapCircle({0.0f, 0, -3.0f}, 0.1f, all, MaskOf(1)), 1u);
}

TEST_F(PhysicsTest, BoundsFollowPoseAndScale) {
    SceneObject& parent = scene.CreateObject("parent");
    parent.GetTransform().SetLocalScale({2, 1, 2});
    SceneObject& wall = scene.CreateObject("wall", &parent);
    wall.GetTransform().SetLocalPosition({5, 0, 0});
    wall.GetTransform().SetLocalYaw(90.0f);
    auto& box = wall.AddComponent<BoxCollider>(glm::vec3(4, 2, 1));
    Bounds b = box.GetBounds();
    // The parent doubles x and z, so the local 5 becomes 10. The box's long side of 4 becomes 8
    // along z, an extent of 4, and its short side of 1 becomes 2 along x, an extent of 1.
    EXPECT_NEAR(b.Center.x, 10.0f, 1e-4f);
    EXPECT_NEAR(b.Extents.x, 1.0f, 1e-4f) << "turned a quarter: the long side lies along z";
    EXPECT_NEAR(b.Extents.z, 4.0f, 1e-4f);
    EXPECT_NEAR(b.Extents.y, 1.0f, 1e-4f);
    auto& circle = wall.AddComponent<CircleCollider>(1.5f);
    circle.SetHeight(3.0f);
    // The radius grows with the horizontal scale, 1.5 * 2 = 3, while the height keeps the vertical
    // scale of 1.
    EXPECT_NEAR(circle.GetBounds().Extents.x, 3.0f, 1e-4f);
    EXPECT_NEAR(circle.GetBounds().Size().y, 3.0f, 1e-4f);

    // The physics shape follows the scale too.
    world.SyncTransforms();
    std::vector<Collider*> found;
    // The point at z 3.8 tells the shapes apart: the scaled box reaches 4, an unscaled one would
    // end at 2, and the circle on the same object ends at 3. Hence exactly one hit.
    EXPECT_EQ(world.OverlapCircle({10, 0, 3.8f}, 0.1f, found, AllLayers), 1u);
}

TEST_F(PhysicsTest, HandlesGoStaleAndLayersAreChecked) {
    Collider& c = Make("c", {0, 0, 0}, BodyKind::Static, 1.0f);
    const ColliderHandle h = c.Handle();
    EXPECT_EQ(world.Resolve(h), &c);
    EXPECT_THROW(c.SetLayer(32), std::out_of_range);
    scene.DestroyImmediate(c.Object());
    EXPECT_EQ(world.Resolve(h), nullptr);
    // The new collider may take over the slot of the destroyed one. Without the generation the old
    // handle would resolve to this unrelated collider.
    Collider& d = Make("d", {0, 0, 0}, BodyKind::Static, 1.0f);
    EXPECT_NE(d.Handle(), h) << "a reused slot gets a new generation";
    EXPECT_EQ(world.Resolve(h), nullptr);
}

TEST_F(PhysicsTest, WarmStepsQueriesAndDeliveriesAllocateNothing) {
    Collider& h = Make("H", {0, 0, 0}, BodyKind::Dynamic, 0.5f);
    for (int i = 0; i < 20; ++i)
        Make<BoxCollider>("T", {2.0f * i, 0, 0}, BodyKind::Kinematic, glm::vec3(1, 1, 1));
    std::array<Collider*, 16> found{};
    std::vector<RaycastHit> hits;
    auto drive = [&] {
        // Up and down the row of trucks: touches begin and end every few steps.
        for (int step = 0; step < 200; ++step) {
            // x runs from 0 to 39.6 in steps of 0.4, then jumps back to 0 at step 100, passing the
            // boxes that stand 2 apart from 0 to 38.
            const float x = static_cast<float>(step % 100) * 0.4f;
            Move(h, {x, 0, 0});
            world.Step(0.02f);
            world.DeliverTriggers();
            world.Raycast({x, 0, 3}, {0, 0, -1}, 10.0f, AllLayers);
            world.RaycastAll({-5, 0, 0}, {1, 0, 0}, 50.0f, hits);
            world.OverlapCircle({x, 0, 0}, 1.5f, found);
        }
    };
    // This first run is the warm-up: containers that grow on demand reach their working size here,
    // so the measured run below repeats exactly the same load.
    drive();
    ASSERT_NE(log.find("H-T"), std::string::npos) << "the drive makes touches begin and end";
    log.clear();
    // The listeners append to this string while allocations are counted, so its space is set aside
    // before the scope opens. Short object names also keep the temporary strings in Add small.
    log.reserve(1 << 16);
    TestSupport::AllocationScope scope;
    drive();
    EXPECT_EQ(scope.Count(), 0u);
}

} // namespace

namespace {

// Throws on the first entry it hears and stays quiet from then on; the flag is set before the
// throw, so a later delivery can get through.
class ThrowingListener : public Behaviour, public ITriggerListener {
public:
    bool thrown = false;
    void OnTriggerEnter(Collider&, Collider&) override {
        if (!std::exchange(thrown, true)) throw std::runtime_error("listener failed");
    }
};

TEST_F(PhysicsTest, ThrowingListenerLosesOnlyItsOwnTouch) {
    Collider& bad = Make("B", {0, 0, 0}, BodyKind::Dynamic, 1.0f);
    // Make has already put a logging listener on this object, so the throwing one is named
    // explicitly as the receiver. That is why no entry starting with B appears in the log.
    bad.SetListener(&bad.Object().AddComponent<ThrowingListener>());
    Make("W1", {0, 0, 1}, BodyKind::Static, 1.0f);
    Make("W2", {0, 0, -1}, BodyKind::Static, 1.0f);
    world.Step(0.02f);
    // B is registered first and is told first, so the exception leaves before W1 hears of the same
    // touch. That touch is used up, and W1+B does not appear later either.
    EXPECT_THROW(world.DeliverTriggers(), std::runtime_error);
    EXPECT_EQ(log, "");
    world.DeliverTriggers();
    EXPECT_EQ(std::exchange(log, {}), "W2+B") << "the touch after the failing one comes next time";
    EXPECT_EQ(world.PendingTriggerCount(), 0u);
}

} // namespace
