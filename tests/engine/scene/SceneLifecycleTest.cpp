/*
 * Pins down when and in which order scene behaviours get their callbacks, by comparing a log of
 * lines with the exact sequence expected. Adding, enabling and reparenting call back at once,
 * while Start, Update and LateUpdate run as passes of AppLoop::RunFrame() and destruction waits
 * for the end of the frame or an explicit flush. Recorder writes the log and can run a hook from
 * inside a callback, which lets tests change the scene in the middle of a pass. Further tests
 * cover stale ids, exceptions, lookups and memory allocation in steady frames.
 */
#include "engine/scene/BehaviourRef.h"
#include "engine/scene/Scene.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Engine::AppLoop;
using Engine::Behaviour;
using Engine::Scene;
using Engine::SceneObject;

// Writes "<tag>.<callback>" for every engine callback; hooks let a test act
// from inside one.
class Recorder : public Behaviour {
public:
    // The log is held by reference and written to as late as OnDestroy, so it must outlive the
    // behaviour.
    Recorder(std::vector<std::string>& log, std::string tag) : _log(log), _tag(std::move(tag)) {}
    // Optional: a hook left empty is skipped, and the callback is still logged.
    std::function<void()> onUpdate, onStart, onDestroy, onAwake;

protected:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", nullptr); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", nullptr); }
    void OnDisable() override { Note("OnDisable", nullptr); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

private:
    // The line is written before the hook runs, so whatever the hook sets off is logged after its
    // cause: "a.Update" and then "b.OnDisable". A hook that throws has left its line behind as
    // well.
    void Note(const char* what, const std::function<void()>& hook) {
        _log.push_back(_tag + "." + what);
        if (hook) hook();
    }
    std::vector<std::string>& _log;
    std::string _tag;
};

// Each test gets a new fixture, hence an empty log and a scene without objects. The loop is
// declared before the scene, which is constructed from it.
class SceneTest : public ::testing::Test {
protected:
    std::vector<std::string> log; // outlives the scene, whose teardown still logs
    AppLoop loop;
    Scene scene{loop};

    Recorder& Add(SceneObject& o, const std::string& tag) { return o.AddComponent<Recorder>(log, tag); }
    // Returns the lines written since the last call and empties the log, so each comparison covers
    // one step. The clear() is needed because a moved-from vector is not guaranteed to be empty.
    std::vector<std::string> Take() {
        auto out = std::move(log);
        log.clear();
        return out;
    }
};

using Lines = std::vector<std::string>;

TEST_F(SceneTest, FullLifecycleInFrameOrder) {
    SceneObject& o = scene.CreateObject("o");
    Add(o, "a");
    // Both callbacks ran inside AddComponent, before any frame; Start waits for the first frame.
    EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable"}));
    loop.RunFrame();
    EXPECT_EQ(Take(), (Lines{"a.Start", "a.Update", "a.LateUpdate"}));
    o.SetActive(false);
    loop.RunFrame();
    o.SetActive(true);
    loop.RunFrame();
    // The frame spent inactive adds nothing, and Start does not come a second time after the
    // object is switched on again.
    EXPECT_EQ(Take(), (Lines{"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}));

    const auto id = o.Id();
    scene.Destroy(o);
    EXPECT_TRUE(log.empty()); // deferred
    // Until the end of the frame the object still exists and its id resolves, and it even gets one
    // last Update and LateUpdate.
    EXPECT_EQ(scene.Resolve(id), &o);
    loop.RunFrame();
    EXPECT_EQ(Take(), (Lines{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(scene.Resolve(id), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneTest, ActivationFollowsTheHierarchy) {
    // The expected lines are those caused by act alone; the flag is the child's effective state
    // afterwards, which also depends on its parents.
    struct Case {
        const char* name;
        std::function<void(SceneObject& parent, SceneObject& child, Recorder& c)> act;
        Lines expected;
        bool childActiveInHierarchy;
    };
    const Case cases[] = {
        {"parent off",
         [](SceneObject& p, SceneObject&, Recorder&) { p.SetActive(false); },
         {"c.OnDisable"},
         false},
        {"child off, parent off and on",
         [](SceneObject& p, SceneObject& c, Recorder&) {
             // The child's own switch is remembered apart from its parent's, so turning the parent
             // off and on gives no second OnDisable and does not wake the child.
             c.SetActive(false);
             p.SetActive(false);
             p.SetActive(true);
         },
         {"c.OnDisable"},
         false},
        {"behaviour off, parent cycles",
         [](SceneObject& p, SceneObject&, Recorder& r) {
             // Only the behaviour is off, not its object. The object therefore ends up active in
             // the hierarchy although no OnEnable follows.
             r.SetEnabled(false);
             p.SetActive(false);
             p.SetActive(true);
         },
         {"c.OnDisable"},
         true},
        {"moved under an inactive root",
         [this](SceneObject&, SceneObject& c, Recorder&) {
             // The child was active under its old parent, so the move itself has to disable it; no
             // SetActive() call on the child is involved.
             SceneObject& off = scene.CreateObject("off");
             off.SetActive(false);
             c.GetTransform().SetParent(&off.GetTransform());
         },
         {"c.OnDisable"},
         false},
        {"moved to the root",
         [](SceneObject& p, SceneObject& c, Recorder&) {
             // The reverse case: leaving the inactive parent makes the child active again, and
             // OnEnable comes at once.
             p.SetActive(false);
             c.GetTransform().SetParent(nullptr);
         },
         {"c.OnDisable", "c.OnEnable"},
         true},
    };
    for (const auto& c : cases) {
        SceneObject& parent = scene.CreateObject("p");
        SceneObject& child = scene.CreateObject("c", &parent);
        Recorder& r = Add(child, "c");
        // Throws away the Awake and OnEnable lines of the setup.
        Take();
        c.act(parent, child, r);
        EXPECT_EQ(Take(), c.expected) << c.name;
        EXPECT_EQ(child.ActiveInHierarchy(), c.childActiveInHierarchy) << c.name;
        // Works on a copy of the root list, since destroying a root changes the list being walked.
        // The cases share one scene and must not leave objects for the next one.
        for (SceneObject* root : std::vector<SceneObject*>(scene.Roots()))
            scene.DestroyImmediate(*root);
        Take();
    }
}

TEST_F(SceneTest, AwakeWaitsForActivationAndOnDestroyNeedsAwake) {
    SceneObject& parked = scene.CreateObject("parked");
    parked.SetActive(false);
    Recorder& r = Add(parked, "p");
    // Disabled before its first activation, which separates the two conditions: Awake needs an
    // active object, while OnEnable and Start also need an enabled behaviour.
    r.SetEnabled(false);
    EXPECT_TRUE(Take().empty());
    parked.SetActive(true); // awoken although disabled
    EXPECT_EQ(Take(), (Lines{"p.Awake"}));
    r.SetEnabled(true);
    loop.RunFrame();
    EXPECT_EQ(Take(), (Lines{"p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));

    SceneObject& never = scene.CreateObject("never");
    never.SetActive(false);
    Add(never, "n");
    // This one was never active and so never got Awake. It is removed without OnDisable or
    // OnDestroy, which keeps teardown code from running on something that was not set up.
    scene.Destroy(never);
    loop.RunFrame();
    EXPECT_EQ(Take(), (Lines{"p.Update", "p.LateUpdate"})); // no callbacks at all for "n"
}

TEST_F(SceneTest, ChangesMadeDuringThePasses) {
    SceneObject& o = scene.CreateObject("o");
    Recorder& a = Add(o, "a");
    Recorder& b = Add(o, "b");
    Recorder* spawned = nullptr;
    a.onUpdate = [&] {
        b.SetEnabled(false); // later in the same pass: skipped at once
        // Reacts to the state inside the hook: the object is created and enabled during the pass,
        // so Awake and OnEnable are logged immediately but its Update has to wait.
        if (!spawned) spawned = &Add(scene.CreateObject("s"), "s");
        scene.Destroy(o); // safe: happens at the end of the frame
    };
    Take();
    loop.RunFrame();
    // Because b was disabled before its turn, it has no Update or LateUpdate, and no second
    // OnDisable when the object goes. It still gets OnDestroy, since it had been awoken.
    EXPECT_EQ(Take(), (Lines{"a.Start", "b.Start", "a.Update", "b.OnDisable", "s.Awake", "s.OnEnable",
                             "a.LateUpdate", "a.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
    loop.RunFrame();
    // Created during Update: started and updated from the next frame on.
    EXPECT_EQ(Take(), (Lines{"s.Start", "s.Update", "s.LateUpdate"}));
}

// Behaviours that keep one of the default callbacks, among many that keep both: the passes stop
// calling the defaults, and every overridden callback still runs each frame, in order, through
// disabling (holes and their compaction), re-enabling and new behaviours.
TEST_F(SceneTest, PassesSkipDefaultCallbacksAndStillCallEveryOverride) {
    // Overrides a single callback; together with LateOnly it shows that the two passes decide
    // separately whom they call.
    struct UpdateOnly : Behaviour {
        UpdateOnly(std::vector<std::string>& l, std::string t) : log(l), tag(std::move(t)) {}
        void Update() override { log.push_back(tag + ".Update"); }
        std::vector<std::string>& log;
        std::string tag;
    };
    struct LateOnly : Behaviour {
        LateOnly(std::vector<std::string>& l, std::string t) : log(l), tag(std::move(t)) {}
        void LateUpdate() override { log.push_back(tag + ".LateUpdate"); }
        std::vector<std::string>& log;
        std::string tag;
    };
    // Overrides nothing. It only takes up places between the behaviours under test.
    struct Plain : Behaviour {};
    SceneObject& o = scene.CreateObject("o");
    std::vector<Plain*> plain;
    auto addPlain = [&](int n) {
        for (int i = 0; i < n; ++i)
            plain.push_back(&o.AddComponent<Plain>());
    };
    addPlain(50);
    auto& u = o.AddComponent<UpdateOnly>(log, "u");
    addPlain(50);
    o.AddComponent<LateOnly>(log, "l");
    addPlain(10);
    const Lines both{"u.Update", "l.LateUpdate"};
    for (int frame = 0; frame < 3; ++frame) {
        loop.RunFrame();
        EXPECT_EQ(Take(), both) << frame;
    }
    // Disables every second one of the first 100 plain behaviours, 50 in all, on both sides of
    // "u". The gaps must not make a pass skip or repeat its neighbours.
    for (int i = 0; i < 100; i += 2)
        plain[static_cast<std::size_t>(i)]->SetEnabled(false);
    loop.RunFrame();
    EXPECT_EQ(Take(), both);
    u.SetEnabled(false);
    loop.RunFrame();
    EXPECT_EQ(Take(), (Lines{"l.LateUpdate"}));
    u.SetEnabled(true);
    for (int i = 0; i < 100; i += 2)
        plain[static_cast<std::size_t>(i)]->SetEnabled(true);
    // Added after "u" was enabled again, so it has to be updated after it.
    o.AddComponent<UpdateOnly>(log, "v");
    loop.RunFrame();
    EXPECT_EQ(Take(), (Lines{"u.Update", "v.Update", "l.LateUpdate"}))
        << "re-enabled behaviours run again, after those that stayed";
}

TEST_F(SceneTest, StartRunsBeforeAnyUpdateAndChainsWithinTheFrame) {
    SceneObject& o = scene.CreateObject("o");
    Recorder& a = Add(o, "a");
    a.onStart = [&] { Add(o, "b"); }; // enabled during the Start pass: starts this frame
    Take();
    loop.RunFrame();
    // The new behaviour's Awake and OnEnable are nested inside a.Start. Its own Start joins the
    // pass already running, so no Update, not even a's, comes before it.
    EXPECT_EQ(Take(), (Lines{"a.Start", "b.Awake", "b.OnEnable", "b.Start", "a.Update", "b.Update",
                             "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(SceneTest, DestructionFromCallbacksAndStaleHandles) {
    SceneObject& root = scene.CreateObject("root");
    SceneObject& child = scene.CreateObject("child", &root);
    Recorder& r = Add(root, "r");
    Add(child, "c");
    SceneObject& other = scene.CreateObject("other");
    Add(other, "o");
    // Runs while the destroy queue is being worked through, so it tests both a repeated request
    // for the object in progress and a new request added to the queue.
    r.onDestroy = [&] {
        scene.Destroy(root);  // again: ignored
        scene.Destroy(other); // queued behind: still handled this frame
    };
    Engine::BehaviourRef<Recorder> ref(&r);
    const auto childId = child.Id();
    Take();
    scene.Destroy(root);
    // Works through the queue without a frame, which is why no Update lines appear.
    scene.FlushDestroyed();
    // The whole tree is disabled before any of it gets OnDestroy, parent before child in both
    // rounds. The object queued by the hook follows as a separate round once the first is
    // finished.
    EXPECT_EQ(Take(), (Lines{"r.OnDisable", "c.OnDisable", "r.OnDestroy", "c.OnDestroy", "o.OnDisable",
                             "o.OnDestroy"}));
    EXPECT_EQ(scene.Resolve(childId), nullptr);
    // The reference notices by itself that its behaviour is gone and tests false instead of
    // dangling.
    EXPECT_FALSE(ref);
    EXPECT_TRUE(scene.Roots().empty());

    // A reused slot gets a new generation: the old id stays dead.
    SceneObject& fresh = scene.CreateObject("fresh");
    EXPECT_NE(fresh.Id(), childId);
    EXPECT_EQ(scene.Resolve(childId), nullptr);
    EXPECT_EQ(scene.Resolve(fresh.Id()), &fresh);
}

TEST_F(SceneTest, ExceptionInUpdatePropagatesAndTheSceneCarriesOn) {
    SceneObject& o = scene.CreateObject("o");
    Recorder& a = Add(o, "a");
    Add(o, "b");
    bool fail = true;
    a.onUpdate = [&] {
        if (fail) {
            // Cleared before the throw so that only the first frame fails.
            fail = false;
            throw std::runtime_error("bad update");
        }
    };
    EXPECT_THROW(loop.RunFrame(), std::runtime_error); // a throws before b is updated
    // Drops the lines of the broken frame. Both Start calls were made in it, so they are not
    // expected again in the next.
    Take();
    EXPECT_NO_THROW(loop.RunFrame());
    EXPECT_EQ(Take(), (Lines{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(SceneTest, FindAndComponentLookups) {
    SceneObject& root = scene.CreateObject("root");
    SceneObject& mid = scene.CreateObject("mid", &root);
    SceneObject& leaf = scene.CreateObject("leaf", &mid);
    Recorder& r = Add(leaf, "x");
    // A path given to the scene begins with the name of a root, while one given to an object
    // begins with the name of its child.
    EXPECT_EQ(scene.Find("root/mid/leaf"), &leaf);
    EXPECT_EQ(root.Find("mid/leaf"), &leaf);
    EXPECT_EQ(scene.Find("root/nope"), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &r);
    // The leaf itself stays switched on; its inactive parent is enough to hide it from the default
    // search. Passing true includes inactive objects.
    mid.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &r);
    std::vector<Recorder*> all;
    root.GetComponentsInChildren<Recorder>(all, true);
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(SceneTest, WarmedUpFramesAllocateNothing) {
    // Recorder's log lines allocate: count with a silent behaviour.
    struct Counter : Behaviour {
        int n = 0;
        void Update() override { ++n; }
        void LateUpdate() override { ++n; }
    };
    std::vector<Counter*> counters;
    for (int i = 0; i < 100; ++i)
        counters.push_back(&scene.CreateObject("q").AddComponent<Counter>());
    // Warm-up: Start runs and the internal lists grow to their working size before counting
    // begins.
    loop.RunFrames(3);
    // Counts from here on, so the later check covers 62 frames and one switch off and on.
    TestSupport::AllocationScope scope;
    loop.RunFrames(60);
    counters[0]->Object().SetActive(false); // toggling leaves no garbage either
    counters[0]->Object().SetActive(true);
    loop.RunFrames(2);
    EXPECT_EQ(scope.Count(), 0u);
    // 3 + 60 + 2 = 65 frames with one Update and one LateUpdate each make 130. This proves the
    // frames really did their work and were not free of allocations by doing nothing.
    EXPECT_EQ(counters[5]->n, 2 * 65);
}

} // namespace
