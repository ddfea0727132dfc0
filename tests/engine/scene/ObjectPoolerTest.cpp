/*
 * Tests the life cycle of pooled objects: built from a template, commissioned on take, parked on
 * return, reused or destroyed. A small behaviour counts its own transitions and has switches for
 * refusing, failing or forgetting a return. The fixture registers one usable template and one
 * without a pooled behaviour, and takes the pool from the scene. Time-based returns are reached by
 * running the loop, since the check follows fixed steps, or by calling the check directly.
 * Allocation counts confirm that a warmed-up or reserved pool works without the heap.
 */
#include "engine/scene/ObjectPooler.h"
#include "engine/app/Log.h"
#include "engine/scene/Scene.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::AppLoop;
using Engine::Behaviour;
using Engine::IGenericPoolElement;
using Engine::ObjectPooler;
using Engine::Scene;
using Engine::SceneObject;

// A pooled behaviour the way the game writes them: Commission activates the
// object, Decommission (only when commissioned) deactivates it and gives it back.
class Pooled : public Behaviour, public IGenericPoolElement {
public:
    // The answer to the pool's periodic check; false keeps an auto-pooled element in use.
    bool available = true;
    bool throwOnCheck = false;
    bool skipReturn = false; // a Decommission that forgets ReturnToPool
    // Commission and Decommission count calls that took effect. enables also counts the activation
    // when the instance is built, so it runs ahead of commissions.
    int commissions = 0, decommissions = 0, enables = 0;

    bool IsAvailable() const override {
        if (throwOnCheck) throw std::runtime_error("busy state unreadable");
        return available;
    }
    void Commission() override {
        ++commissions;
        // Switching the object on is what triggers OnEnable for a parked instance.
        Object().SetActive(true);
    }
    void Decommission() override {
        // Makes a second call do nothing, so an element cannot be returned twice and end up in the
        // idle list two times.
        if (!IsCommissioned) return;
        ++decommissions;
        Object().SetActive(false);
        if (!skipReturn) ReturnToPool();
    }

protected:
    void OnEnable() override { ++enables; }
};

// scene is built on loop, and pool is a reference obtained from scene, so the three members must
// stay in this order.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Templates().Register(
            "Thing",
            [](Scene& s, const nlohmann::json& record, SceneObject* parent) -> SceneObject& {
                // The record passed as the last argument of Register arrives here, so the name is
                // "truck"; "thing" is used only when a record has no name. With the child below,
                // each instance amounts to two scene objects.
                SceneObject& root = s.CreateObject(record.value("name", "thing"), parent);
                root.AddComponent<Pooled>();
                s.CreateObject("model", &root);
                return root;
            },
            {{"name", "truck"}});
        // A template that builds a valid object but no Pooled on it, for the error cases.
        scene.Templates().Register("Plain",
                                   [](Scene& s, const nlohmann::json&, SceneObject* parent) -> SceneObject& {
                                       return s.CreateObject("plain", parent);
                                   });
    }
    // A test may install a log sink that refers to its local variables; the reset removes it
    // before another test can log through it.
    void TearDown() override { Engine::Log::ResetForTests(); }

    AppLoop loop;
    Scene scene{loop};
    ObjectPooler& pool = scene.Pooler();
};

TEST_F(PoolTest, ReusesReturnedInstances) {
    Pooled& a = pool.Pool<Pooled>("Thing");
    EXPECT_TRUE(a.IsCommissioned);
    EXPECT_TRUE(a.Object().ActiveInHierarchy());
    EXPECT_EQ(a.Object().Name(), "truck"); // built from the template's record
    EXPECT_EQ(a.PoolRef, pool.PoolIndexOf("Thing"));
    EXPECT_EQ(a.enables, 2); // built active, parked, commissioned
    Pooled& b = pool.Pool<Pooled>("Thing");
    EXPECT_NE(&a, &b);
    EXPECT_EQ(pool.InUseCount("Thing"), 2u);

    a.Decommission();
    a.Decommission(); // only once: no longer commissioned
    EXPECT_EQ(a.decommissions, 1);
    EXPECT_FALSE(a.Object().ActiveSelf());
    EXPECT_EQ(pool.IdleCount("Thing"), 1u);
    Pooled& again = pool.Pool<Pooled>("Thing");
    // The third take gets the returned instance instead of a new one, so the scene still holds 2 *
    // 2 = 4 objects.
    EXPECT_EQ(&again, &a);
    EXPECT_EQ(a.commissions, 2);
    EXPECT_EQ(scene.ObjectCount(), 4u); // two instances of two objects each
}

TEST_F(PoolTest, AutoReturnEveryFiveSecondsOfFixedSteps) {
    Pooled& done = pool.AutoPool<Pooled>("Thing");
    Pooled& busy = pool.AutoPool<Pooled>("Thing");
    Pooled& manual = pool.Pool<Pooled>("Thing"); // not auto-pooled: never taken back
    Pooled& forgetful = pool.AutoPool<Pooled>("Thing");
    busy.available = false;
    forgetful.skipReturn = true;
    EXPECT_TRUE(done.UsesAutoPool);
    EXPECT_FALSE(manual.UsesAutoPool);

    // At 1/60 s per frame, 299 frames come to 4.983 s. Divided by the fixed step of 0.02 s that is
    // 249 whole steps, one short of the check.
    loop.RunFrames(299); // 4.98 s: 249 fixed steps
    EXPECT_EQ(loop.Time().FixedStepCount, 249u);
    EXPECT_TRUE(done.IsCommissioned);
    loop.RunFrame(); // the 250th step: 5 s
    EXPECT_FALSE(done.IsCommissioned);
    EXPECT_TRUE(busy.IsCommissioned);
    EXPECT_TRUE(manual.IsCommissioned);
    EXPECT_FALSE(forgetful.IsCommissioned); // returned even without its own ReturnToPool
    // Two elements went back: "done" and "forgetful". "busy" refused and "manual" takes no part in
    // the check.
    EXPECT_EQ(pool.IdleCount(), 2u);

    // Becoming available does not bring the check forward; the element waits out a full interval
    // of 250 steps.
    busy.available = true;
    loop.RunFrames(299);
    EXPECT_TRUE(busy.IsCommissioned); // the next check is 5 s after the last
    loop.RunFrame();
    EXPECT_FALSE(busy.IsCommissioned);
}

TEST_F(PoolTest, CheckErrorIsLoggedAndTheCheckGoesOn) {
    std::vector<std::string> errors;
    Engine::Log::Enable(true);
    Engine::Log::SetTestSink([&](Engine::LogLevel, std::string_view text) { errors.emplace_back(text); });
    Pooled& broken = pool.AutoPool<Pooled>("Thing");
    // Taken after the broken one, so its return shows that the exception did not end the pass over
    // the elements.
    Pooled& fine = pool.AutoPool<Pooled>("Thing");
    broken.throwOnCheck = true;
    // Calls the check directly instead of running five seconds of frames. An element whose check
    // throws stays in use.
    pool.CheckAutoPooled();
    EXPECT_EQ(errors, std::vector<std::string>{
                          "AutoPooler(Pooler):: Internal object error thrown: busy state unreadable"});
    EXPECT_TRUE(broken.IsCommissioned);
    EXPECT_FALSE(fine.IsCommissioned);
}

TEST_F(PoolTest, ForcedReturnsAndDestroyingUnused) {
    Pooled& autoA = pool.AutoPool<Pooled>("Thing");
    Pooled& autoB = pool.AutoPool<Pooled>("Thing");
    Pooled& manual = pool.Pool<Pooled>("Thing");
    autoB.available = false; // forced anyway
    pool.ForceReturnAutoPooled();
    EXPECT_FALSE(autoA.IsCommissioned);
    EXPECT_FALSE(autoB.IsCommissioned);
    EXPECT_TRUE(manual.IsCommissioned);

    // The idle list is empty at once, but the scene objects last until the end of the frame. Of
    // three instances with two objects each, the manual one remains, hence 2.
    pool.DestroyUnused();
    EXPECT_EQ(pool.IdleCount(), 0u);
    loop.RunFrame(); // destruction at the end of the frame
    EXPECT_EQ(scene.ObjectCount(), 2u);
    // Unlike the auto-pooled variant, this also takes back elements that were obtained through
    // Pool.
    pool.ForceReturnAll();
    EXPECT_FALSE(manual.IsCommissioned);
    EXPECT_EQ(pool.InUseCount(), 0u);
}

TEST_F(PoolTest, DestroyedElementIsNeverHandedOutAgain) {
    Pooled& a = pool.Pool<Pooled>("Thing");
    a.Decommission();
    // The element is idle in the pool at this moment. Once the object is destroyed the pool must
    // forget it, or the next take would hand out a dangling reference.
    scene.Destroy(a.Object());
    loop.RunFrame();
    EXPECT_EQ(pool.IdleCount(), 0u);
    Pooled& b = pool.Pool<Pooled>("Thing");
    // Reusing the old instance would give 2 here, as it had been commissioned before.
    EXPECT_EQ(b.commissions, 1);        // a fresh instance
    scene.DestroyImmediate(b.Object()); // in use when destroyed
    // Checked without running a frame: an immediate destruction must update the bookkeeping
    // immediately.
    EXPECT_EQ(pool.InUseCount(), 0u);
}

TEST_F(PoolTest, ContentErrorsNameTheTemplate) {
    try {
        pool.Pool<Pooled>("Nope");
        FAIL() << "no error";
    } catch (const Engine::TemplateError& e) {
        EXPECT_STREQ(e.what(), "pool: unknown template 'Nope'");
    }
    try {
        // The missing behaviour shows only after the template has been built, so an instance
        // already exists when the error is thrown. It is gone after the next frame.
        pool.Pool<Pooled>("Plain");
        FAIL() << "no error";
    } catch (const Engine::TemplateError& e) {
        EXPECT_STREQ(e.what(),
                     "pool of template 'Plain': its root object has no behaviour of the pooled type");
    }
    loop.RunFrame();
    EXPECT_EQ(scene.ObjectCount(), 0u); // the useless instance was destroyed
}

TEST_F(PoolTest, WarmedUpTakeAndReturnAllocateNothing) {
    std::vector<Pooled*> out;
    // Room is set aside beforehand, and clear() keeps the capacity, so the test's own list adds
    // nothing to the measured count.
    out.reserve(8);
    auto rounds = [&] {
        for (int round = 0; round < 20; ++round) {
            for (int i = 0; i < 3; ++i)
                out.push_back(&pool.AutoPool<Pooled>("Thing"));
            for (Pooled* p : out)
                p->Decommission();
            out.clear();
        }
        pool.CheckAutoPooled();
    };
    rounds(); // warm-up: instances built, bookkeeping lists at their high-water mark
    TestSupport::AllocationScope scope;
    rounds();
    // Frames run between the rounds, so the loop's own work is measured together with the pool's.
    loop.RunFrames(2);
    rounds();
    EXPECT_EQ(scope.Count(), 0u);
}

} // namespace

namespace {

TEST_F(PoolTest, ReserveBuildsIdleInstancesSoTakingThemAllocatesNothing) {
    Pooled& first = pool.Pool<Pooled>("Thing");
    int prepared = 0;
    // The number is a total, not an addition: with one instance in use, a target of 6 builds 5.
    // The callback runs once for each newly built instance.
    pool.Reserve<Pooled>("Thing", 6, [&](Pooled& p) {
        ++prepared;
        EXPECT_FALSE(p.IsCommissioned);
        EXPECT_FALSE(p.Object().ActiveSelf()) << "built parked, like a returned instance";
        EXPECT_EQ(p.enables, 1) << "awoken and enabled once, so its commission meets a ready element";
    });
    EXPECT_EQ(prepared, 5) << "the instance in use counts towards the six";
    EXPECT_EQ(pool.InUseCount("Thing"), 1u);
    EXPECT_EQ(pool.IdleCount("Thing"), 5u);
    pool.Reserve<Pooled>("Thing", 4); // already there: builds nothing
    EXPECT_EQ(pool.IdleCount("Thing"), 5u);

    std::vector<Pooled*> out;
    out.reserve(6);
    {
        TestSupport::AllocationScope scope;
        for (int i = 0; i < 5; ++i)
            out.push_back(&pool.Pool<Pooled>("Thing"));
        first.Decommission();
        for (Pooled* p : out)
            p->Decommission();
        EXPECT_EQ(scope.Count(), 0u);
    }
    // One commission each shows that five different prepared instances were handed out, none of
    // them twice.
    for (Pooled* p : out)
        EXPECT_EQ(p->commissions, 1);
    // The five prepared instances and the first one are now all idle.
    EXPECT_EQ(pool.IdleCount("Thing"), 6u);

    // Destroying the unused ones and reserving again rebuilds them.
    pool.DestroyUnused();
    // Lets the destruction finish, so the two instances counted next are newly built.
    loop.RunFrame();
    pool.Reserve<Pooled>("Thing", 2);
    EXPECT_EQ(pool.IdleCount("Thing"), 2u);
    // Reserve reports an unknown template and a missing behaviour with the same exception type as
    // Pool.
    EXPECT_THROW(pool.Reserve<Pooled>("Nothing", 1), Engine::TemplateError);
    EXPECT_THROW(pool.Reserve<Pooled>("Plain", 1), Engine::TemplateError);
}

} // namespace
