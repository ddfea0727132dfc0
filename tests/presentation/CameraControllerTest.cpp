/*
 * Runs the follow camera frame by frame behind a test harvester and checks its position, zoom and
 * field of view. Hub signals drive it: harvest notices can pull it back, and menu, match and skin
 * screen notices switch the view. The straight-line curves turn a zoom into a distance and a
 * height that can be worked out by hand. Skin camera, interface camera, curve evaluation and
 * settings loading are covered alongside, the last with bad files whose errors must name the
 * setting.
 */
#include "presentation/CameraController.h"
#include "core/signals/Hub.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "presentation/CameraCurve.h"
#include "presentation/CameraSettings.h"
#include "presentation/SkinCamera.h"
#include "presentation/UICamera.h"
#include "progress/ContentError.h"
#include "progress/ContentNode.h"
#include "support/AssetsDir.h"
#include "support/HarvesterTestWorld.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

using Presentation::CameraController;
using Presentation::CameraCurve;

// The game camera following a harvester, with straight-line curves:
// distance 20..40 and height 30..60 over the zoom.
class CameraControllerTest : public TestSupport::HarvesterTestWorld {
protected:
    void SetUp() override {
        HarvesterTestWorld::SetUp();
        harvester = &MakeHarvester("user", true);
        Engine::SceneObject& obj = scene->CreateObject("GameCamera");
        // The object stays inactive while its components and fields are filled in, so the
        // controller is complete by the time it is activated.
        obj.SetActive(false);
        camera = &obj.AddComponent<Engine::CameraComponent>();
        skin = &obj.AddComponent<Presentation::SkinCamera>();
        controller = &obj.AddComponent<CameraController>();
        // The machine and the tracked id must name the same harvester: harvest notices are matched
        // with the followed harvester, and the view follows its position.
        controller->machine = harvester;
        controller->trackedObject = harvester->Object().Id();
        controller->distanceCurve = CameraCurve::Linear(20.0f, 40.0f);
        controller->heightCurve = CameraCurve::Linear(30.0f, 60.0f);
        controller->behindDirectionVector = glm::vec3(0.0f, 0.0f, 1.0f);
        obj.SetActive(true);
        // The subscription comes after activation, so the count starts with the frames a test runs
        // itself.
        fwd = Core::Hub::CameraFwdChanged.Subscribe([this](const glm::vec3& f) {
            lastForward = f;
            ++forwardCount;
        });
    }
    void TearDown() override {
        fwd.Dispose();
        HarvesterTestWorld::TearDown();
    }
    // Sends the harvest notice that may trigger a zoom step. The crop is null, so what counts here
    // is whose harvest it is.
    void Modified(Harvesters::HarvesterMachine* who) {
        Core::Hub::ResourceModified.OnNext({who, nullptr, 1});
    }

    Harvesters::HarvesterMachine* harvester = nullptr;
    Engine::CameraComponent* camera = nullptr;
    Presentation::SkinCamera* skin = nullptr;
    CameraController* controller = nullptr;
    Rx::Subscription fwd;
    glm::vec3 lastForward{0.0f};
    int forwardCount = 0;
};

TEST_F(CameraControllerTest, FollowsFromBehindAndPublishesItsForward) {
    harvester->MachineTransform().SetPosition({10.0f, 0.0f, 5.0f});
    Frames(2);
    // Zoom 0.3 on the curves: distance 26, height 39; behind is +z, so the camera sits at -z.
    const glm::vec3 pos = controller->GetTransform().Position();
    EXPECT_NEAR(pos.x, 10.0f, 1e-3f);
    EXPECT_NEAR(pos.y, 39.0f, 1e-3f);
    EXPECT_NEAR(pos.z, 5.0f - 26.0f, 1e-3f);
    // The camera looks straight at the harvester, here along (0, -39, 26) before normalising. A
    // dot product of 1 means that both directions agree.
    const glm::vec3 expected = glm::normalize(glm::vec3(10, 0, 5) - pos);
    EXPECT_NEAR(glm::dot(lastForward, expected), 1.0f, 1e-4f);
    EXPECT_EQ(forwardCount, 2) << "once per late step";

    // The skin screen frames its own view: no following, but the forward still goes out.
    Core::Hub::SkinScreenOpened.Fire();
    harvester->MachineTransform().SetPosition({-30.0f, 0.0f, 0.0f});
    Frames(1);
    // The harvester has moved to -30, but the camera keeps its old x of 10 while the skin screen
    // is open. One frame after closing it is at -30, with no gliding in between.
    EXPECT_NEAR(controller->GetTransform().Position().x, 10.0f, 1e-3f);
    EXPECT_EQ(forwardCount, 3);
    Core::Hub::SkinScreenClosed.Fire();
    Frames(1);
    EXPECT_NEAR(controller->GetTransform().Position().x, -30.0f, 1e-3f);
    // The skin camera widens back to the menu's view over its duration.
    Frames(60);
    EXPECT_FLOAT_EQ(camera->Settings().FieldOfView, 60.0f);
}

TEST_F(CameraControllerTest, LongTrailPullsBackInAnimatedStepsUpToMaxZoom) {
    // The harvester has no trucks: a limit of 0 is "exactly at the limit", -1 is past it.
    controller->sheafLimitForZoom = 0;
    Modified(harvester);
    // A zoom step is animated, so a few frames have to pass before an unchanged value proves that
    // none was started.
    Frames(3);
    EXPECT_FLOAT_EQ(controller->ZoomNorm(), 0.3f) << "exactly at the limit nothing happens";

    controller->sheafLimitForZoom = -1;
    Modified(harvester);
    EXPECT_FLOAT_EQ(controller->ZoomNorm(), 0.3f) << "animated, not at once";
    Frames(1);
    // The zoom moves by 0.5 a second, which is about 0.0083 in a frame of 1/60 s.
    EXPECT_NEAR(controller->ZoomNorm(), 0.3f + 0.5f / 60.0f, 1e-5f);
    Frames(1);
    // At that rate two frames would reach only about 0.3167, so the second frame also has to cover
    // the small rest up to 0.32.
    EXPECT_FLOAT_EQ(controller->ZoomNorm(), 0.32f) << "the last step lands on the target exactly";
    EXPECT_FALSE(controller->IsZooming());

    // The limit is still -1, so only the check of whose harvest it is can keep the zoom from
    // moving.
    Modified(nullptr);
    Frames(3);
    EXPECT_FLOAT_EQ(controller->ZoomNorm(), 0.32f) << "another harvester's harvest";

    float previous = controller->ZoomNorm();
    // From 0.32 to 0.8 takes 24 steps of 0.02. The remaining rounds push against the upper bound,
    // which must hold in every one of them.
    for (int i = 0; i < 40; ++i) {
        Modified(harvester);
        Frames(3);
        ASSERT_GE(controller->ZoomNorm(), previous);
        ASSERT_LE(controller->ZoomNorm(), 0.8f);
        previous = controller->ZoomNorm();
    }
    EXPECT_FLOAT_EQ(controller->ZoomNorm(), 0.8f);
    // The distance at zoom 0.8 is 20 + 0.8 * 20 = 36.
    EXPECT_FLOAT_EQ(controller->Distance(), 36.0f);

    // A match start snaps back to the smallest zoom with the game's field of view.
    Core::Hub::GameStarted.Fire();
    // No frame runs between the signal and these checks, so zoom, height and field of view must
    // all change inside Fire.
    EXPECT_FLOAT_EQ(controller->ZoomNorm(), 0.3f);
    EXPECT_FLOAT_EQ(controller->Height(), 39.0f);
    EXPECT_FLOAT_EQ(camera->Settings().FieldOfView, 36.0f);
    Core::Hub::MainMenuEntered.Fire();
    EXPECT_FLOAT_EQ(camera->Settings().FieldOfView, 60.0f);
}

TEST_F(CameraControllerTest, ZoomSettersAndSkinScreenFieldOfView) {
    controller->SetZoomSmoothly(0.5f);
    // The smooth zoom towards 0.5 has to be dropped here. If it went on, the five frames below
    // would carry the zoom away from 0.4.
    controller->SetZoomNorm(0.4f);
    EXPECT_FALSE(controller->IsZooming()) << "writing the zoom stops a smooth zoom";
    Frames(5);
    EXPECT_FLOAT_EQ(controller->ZoomNorm(), 0.4f);
    controller->SetZoomSmoothly(0.35f);
    EXPECT_FLOAT_EQ(controller->ZoomNorm(), 0.4f) << "a decrease lands at the next frame";
    // Only increases are animated. At 0.5 a second the way from 0.4 down to 0.35 would take about
    // six frames, but it is done in one.
    Frames(1);
    EXPECT_FLOAT_EQ(controller->ZoomNorm(), 0.35f);
    controller->UpdateZoom(-1000.0f);
    // The zoom stops at 0, below the 0.3 a match starts with, so this call is not bound by the
    // smallest zoom. Distance 20 is the start of the curve.
    EXPECT_FLOAT_EQ(controller->ZoomNorm(), 0.0f);
    EXPECT_FLOAT_EQ(controller->Distance(), 20.0f);

    Core::Hub::SkinScreenOpened.Fire();
    Frames(30); // half a second of 1/60
    // Halfway from 60 to 24 is 42. A steady change over one second moves 0.6 a frame, so the
    // tolerance of 0.7 allows for being one frame off.
    EXPECT_NEAR(camera->Settings().FieldOfView, 60.0f + (24.0f - 60.0f) * 0.5f, 0.7f);
    Frames(40);
    EXPECT_FLOAT_EQ(camera->Settings().FieldOfView, 24.0f);
    EXPECT_FALSE(skin->IsInterpolating());
}

TEST_F(CameraControllerTest, WithReducedMotionTheSkinScreenZoomIsACut) {
    // Reduced motion is set before the screen opens, and then a single frame has to be enough for
    // the whole change in either direction.
    Engine::Tweening::TweenManager::Of(scene->Loop()).SetReducedMotion(true);
    Core::Hub::SkinScreenOpened.Fire();
    Frames(1);
    EXPECT_FLOAT_EQ(camera->Settings().FieldOfView, 24.0f);
    EXPECT_FALSE(skin->IsInterpolating());
    Core::Hub::SkinScreenClosed.Fire();
    Frames(1);
    EXPECT_FLOAT_EQ(camera->Settings().FieldOfView, 60.0f);
}

TEST_F(CameraControllerTest, InterfaceCameraIsReachableAndSwitchesFieldOfView) {
    Engine::SceneObject& obj = scene->CreateObject("UICamera");
    auto& cam = obj.AddComponent<Engine::CameraComponent>();
    obj.AddComponent<Presentation::UICamera>();
    EXPECT_EQ(Presentation::UICamera::Camera(), &cam);
    EXPECT_EQ(Presentation::UICamera::CameraTrm(), &obj.GetTransform());
    Core::Hub::GameStarted.Fire();
    EXPECT_FLOAT_EQ(cam.Settings().FieldOfView, 36.0f);
    Core::Hub::GameOver.Fire(Core::GameOverData{});
    EXPECT_FLOAT_EQ(cam.Settings().FieldOfView, 60.0f);
    // Destroying the object must also clear the static pointer, or later callers would reach a
    // dead camera. The local reference cam is invalid from here on.
    scene->DestroyImmediate(obj);
    EXPECT_EQ(Presentation::UICamera::Camera(), nullptr);
}

TEST(CameraCurveTest, KeysSlopesAndEnds) {
    const nlohmann::json doc = nlohmann::json::parse(R"({"keys": [
        {"time": 0, "value": 10}, {"time": 0.5, "value": 20}, {"time": 1, "value": 40, "inTangent": 0}]})");
    const CameraCurve c =
        CameraCurve::FromContent(Progress::ContentNode(doc, "camera.json", "distanceCurve"));
    // Times before the first key or after the last one give the value of that key, so the curve
    // never runs on beyond its ends.
    EXPECT_FLOAT_EQ(c.Evaluate(-1.0f), 10.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 15.0f) << "bare keys join in straight lines";
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 20.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 40.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(2.0f), 40.0f);
    // A flat arrival at the last key: the second half runs above its chord near the end.
    EXPECT_GT(c.Evaluate(0.9f), 20.0f + 0.8f * 20.0f);
}

TEST(CameraCurveTest, ShippedSettingsLoadAndBadOnesAreNamed) {
    const auto s = Presentation::CameraSettings::LoadFile(TestSupport::AssetsDir() /
                                                          Presentation::CameraSettings::DefaultFile);
    // Only the order is compared, so the shipped numbers can be tuned as long as a larger zoom
    // still means farther away and higher up.
    EXPECT_LT(s.DistanceCurve.Evaluate(s.MinZoom), s.DistanceCurve.Evaluate(s.MaxZoom));
    EXPECT_LT(s.HeightCurve.Evaluate(s.MinZoom), s.HeightCurve.Evaluate(s.MaxZoom));

    TestSupport::TempDir dir;
    struct Case {
        const char* text;
        const char* expected;
    };
    // Key times must rise, so 0.5 after 1 is reported at the second key, index 1. A minimum above
    // the maximum is reported at the minimum, and a misspelt section is refused as unknown instead
    // of being ignored.
    const Case cases[] = {
        {R"({"follow": {"distanceCurve": {"keys": [{"time": 1, "value": 2}, {"time": 0.5, "value": 3}]}}})",
         "follow.distanceCurve.keys[1].time"},
        {R"({"follow": {"minZoom": 0.9, "maxZoom": 0.5}})", "follow.minZoom"},
        {R"({"follow": {"inGameFOV": 0}})", "follow.inGameFOV"},
        {R"({"follow": {"behindDirectionVector": [0, 0]}})", "follow.behindDirectionVector"},
        {R"({"follow": {"heightCurve": {"keys": []}}})", "follow.heightCurve.keys"},
        {R"({"skinCamera": {"duration": -1}})", "skinCamera.duration"},
        {R"({"folow": {}})", "folow"},
    };
    for (const Case& c : cases) {
        const auto file = dir.Write("camera.json", c.text);
        try {
            Presentation::CameraSettings::LoadFile(file);
            // Reached only if loading did not throw. An exception of another type passes the
            // handler below and fails the test as well.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const Progress::ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("camera.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        }
    }
}

} // namespace
