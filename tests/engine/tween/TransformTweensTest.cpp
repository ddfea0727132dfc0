// Transform tweens played by the app loop, and their tie to the object's life.
#include "engine/tween/TransformTweens.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace Engine;
using namespace Engine::Tweening;

namespace {

class TransformTweens : public ::testing::Test {
protected:
    AppLoop loop; // 1/60 s frames on the virtual clock
    // Declared after the loop it refers to, so it is destroyed first, while the loop still exists.
    Scene scene{loop};
};

TEST_F(TransformTweens, LoopPlaysThemToTheirEnd) {
    SceneObject& o = scene.CreateObject("truck");
    bool done = false;
    Scale(o.GetTransform(), 2.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([&] { done = true; });
    Move(o.GetTransform(), {3, 0, 0}, 0.25f);
    // 0.25 s is 15 frames, and the 16th leaves room for rounding. The scale tween is then a little
    // past its middle, already above its target of 2. Another 15 frames make 31 in all, one more
    // than its 0.5 s needs.
    loop.RunFrames(16);
    EXPECT_EQ(o.GetTransform().Position(), glm::vec3(3, 0, 0));
    EXPECT_GT(o.GetTransform().LocalScale().x, 2.0f) << "OutBack overshoots before the end";
    loop.RunFrames(15);
    EXPECT_TRUE(done);
    EXPECT_EQ(o.GetTransform().LocalScale(), glm::vec3(2.0f));
}

TEST_F(TransformTweens, KillTweensStopsOnlyThatTransform) {
    SceneObject& a = scene.CreateObject("a");
    SceneObject& b = scene.CreateObject("b");
    PunchScale(a.GetTransform(), glm::vec3(0.5f), 1.0f, 1, 0.5f);
    LocalMove(a.GetTransform(), {0, 0, 5}, 1.0f);
    LocalRotate(b.GetTransform(), Transform::YawRotation(90.0f), 1.0f);
    loop.RunFrames(10);
    EXPECT_EQ(KillTweens(a.GetTransform()), 2);
    const glm::vec3 held = a.GetTransform().LocalPosition();
    // Long enough for the killed tweens to have finished had they lived. The rotation of b reaches
    // 70 frames in all, past its 1 s, so it ends at 90 degrees and leaves nothing to kill.
    loop.RunFrames(60);
    EXPECT_EQ(a.GetTransform().LocalPosition(), held);
    EXPECT_NEAR(b.GetTransform().Yaw(), 90.0f, 1e-3f);
    EXPECT_EQ(KillTweens(b.GetTransform()), 0);
}

TEST_F(TransformTweens, DestroyingTheObjectCancelsItsSequence) {
    // A wreck whose parts shrink away in one sequence, destroyed mid-way.
    SceneObject& root = scene.CreateObject("wreck");
    std::vector<SceneObject*> parts;
    TweenSequence shrink = ManagerOf(root.GetTransform()).Sequence();
    for (int i = 0; i < 3; ++i) {
        // The parts are children of the wreck, so destroying the root takes them along while their
        // tweens are still running.
        parts.push_back(&scene.CreateObject("part", &root));
        shrink.Join(Scale(parts.back()->GetTransform(), 0.001f, 1.0f));
    }
    bool completed = false, killed = false;
    Scene* s = &scene;
    ObjectId id = root.Id();
    // The link looks the root up by id each time, since a captured reference would dangle after
    // destruction. The IsDestroying test covers the time when the object is already doomed but can
    // still be found.
    shrink.SetLink([s, id] { return s->Resolve(id) && !s->Resolve(id)->IsDestroying(); })
        .OnComplete([&] { completed = true; })
        .OnKill([&] { killed = true; });
    loop.RunFrames(20);
    scene.Destroy(root);
    loop.RunFrames(120); // the parts' memory is gone after this frame: nothing may write to it
    EXPECT_TRUE(killed);
    EXPECT_FALSE(completed);
    // The root's transform can no longer be used to reach the manager, so a new object supplies
    // one.
    EXPECT_EQ(ManagerOf(scene.CreateObject("x").GetTransform()).ActiveCount(), 0u);
}

} // namespace

namespace {

// What one frame into each kind of tween shows with reduced motion: bounces
// and marked movements cut to their end, punches hold still, the rest (a
// plain scale, a fade) plays as ever; every one still completes on time.
TEST_F(TransformTweens, ReducedMotionCutsBouncesAndPunchesButKeepsTheirTiming) {
    ManagerOf(scene.CreateObject("any").GetTransform()).SetReducedMotion(true);
    // Each starts a tween from 1 (scale) or 1 (the value) towards 2 and says where its value is.
    struct Case {
        const char* name;
        std::function<Tween(Transform&, float&)> start;
        bool readsValue; // the value, not the scale
        float expected;  // one frame in; NAN: on its way between 1 and 2
    };
    const float moving = std::nanf("");
    const Case cases[] = {
        {"a bouncing pop-in",
         [](Transform& t, float&) { return Scale(t, 2.0f, 0.5f).SetEase(Ease::OutBack); }, false, 2.0f},
        {"a punch", [](Transform& t, float&) { return PunchScale(t, glm::vec3(0.5f), 0.5f, 3, 0.5f); }, false,
         1.0f},
        {"a marked slide",
         [](Transform& t, float& v) {
             return ManagerOf(t).FromTo([&v](float x) { v = x; }, 1.0f, 2.0f, 0.5f).SetMotion(Motion::Always);
         },
         true, 2.0f},
        {"a plain scale", [](Transform& t, float&) { return Scale(t, 2.0f, 0.5f).SetEase(Ease::Linear); },
         false, moving},
        {"a fade",
         [](Transform& t, float& v) {
             return ManagerOf(t).FromTo([&v](float x) { v = x; }, 1.0f, 2.0f, 0.5f);
         },
         true, moving},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = scene.CreateObject(c.name);
        float value = 1.0f;
        bool done = false;
        c.start(o.GetTransform(), value).OnComplete([&] { done = true; });
        loop.RunFrames(2); // the tween's first update comes in the frame after it was made
        const float seen = c.readsValue ? value : o.GetTransform().LocalScale().x;
        if (std::isnan(c.expected)) {
            EXPECT_GT(seen, 1.0f);
            EXPECT_LT(seen, 2.0f);
        } else {
            EXPECT_FLOAT_EQ(seen, c.expected);
        }
        EXPECT_FALSE(done);
        loop.RunFrames(30);
        EXPECT_TRUE(done) << "the duration stays";
        EXPECT_FLOAT_EQ(c.readsValue ? value : o.GetTransform().LocalScale().x,
                        c.name == std::string("a punch") ? 1.0f : 2.0f);
    }
}

} // namespace
