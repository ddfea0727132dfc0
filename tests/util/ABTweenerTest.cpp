/*
 * Drives a tweener between its A and B scales and checks when each arrival is reported and whether
 * it counts as forced. The fixture turns both arrival signals into strings in one trace, so
 * comparing that list checks the kind, order and number of reports together. The tests step the
 * loop themselves, so an entry present before any frames run was reported inside the call.
 */
#include "util/ABTweener.h"

#include "engine/app/AppLoop.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ABTweenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& obj = scene.CreateObject("Animated");
        tweener = &obj.AddComponent<Util::ABTweener>();
        tweener->Target = &obj.GetTransform();
        tweener->DurationToA = 0.5f;
        tweener->OnAReached()
            .Subscribe([this](bool forced) { trace.push_back(forced ? "A forced" : "A"); })
            .AddTo(subs);
        tweener->OnBReached()
            .Subscribe([this](bool forced) { trace.push_back(forced ? "B forced" : "B"); })
            .AddTo(subs);
    }
    // Must precede scene, whose constructor takes it; members are destroyed in reverse, so the
    // scene goes first.
    Engine::AppLoop loop;
    Engine::Scene scene{loop};
    Util::ABTweener* tweener = nullptr;
    Rx::CompositeDisposable subs;
    std::vector<std::string> trace;
};

TEST_F(ABTweenerTest, AnimatedMoveReportsUnforcedOnArrival) {
    tweener->DoA();
    // Ten frames must fall short of the 0.5 s set in SetUp, and the forty in all must cover it.
    loop.RunFrames(10);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(tweener->IsAnimating());
    loop.RunFrames(30);
    EXPECT_EQ(trace, std::vector<std::string>{"A"});
    EXPECT_EQ(tweener->Target->LocalScale(), tweener->ScaleA);
    EXPECT_EQ(tweener->CurrentState(), Util::ABTweener::State::A);
}

TEST_F(ABTweenerTest, JumpsReportForcedAndStopAMoveUnderWay) {
    tweener->DoA();
    loop.RunFrames(5);
    tweener->ForceB();
    EXPECT_EQ(trace, std::vector<std::string>{"B forced"});
    EXPECT_EQ(tweener->Target->LocalScale(), tweener->ScaleB);
    // Long enough for the interrupted move to A to have finished, so a leftover tween would add an
    // "A" here.
    loop.RunFrames(60);
    EXPECT_EQ(trace, std::vector<std::string>{"B forced"});
}

TEST_F(ABTweenerTest, MoveToTheStateAlreadyHeldArrivesAtOnce) {
    tweener->DoB();
    EXPECT_EQ(trace, std::vector<std::string>{"B"});
    EXPECT_FALSE(tweener->IsAnimating());
}

} // namespace

namespace {

TEST_F(ABTweenerTest, ReducedMotionCutsABouncingScaleWhileTheListenerStillFades) {
    Engine::Tweening::TweenManager::Of(loop).SetReducedMotion(true);
    tweener->EaseToA = Engine::Tweening::Ease::InBack;
    std::vector<float> faded;
    tweener->SetProgressListener([&](float p) { faded.push_back(p); });
    tweener->DoA();
    loop.RunFrames(10);
    EXPECT_EQ(tweener->Target->LocalScale(), tweener->ScaleA) << "the scale is already where it goes";
    ASSERT_FALSE(faded.empty());
    // Progress falls towards A, so a value above 0.5 is still nearer the B end.
    EXPECT_GT(faded.back(), 0.5f) << "the listener's fade has not jumped with it";
    EXPECT_TRUE(trace.empty()) << "and arrives when it did";
    loop.RunFrames(30);
    EXPECT_EQ(trace, std::vector<std::string>{"A"});
}

} // namespace
