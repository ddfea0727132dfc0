// Harvesters are tracked by slot in one shared sphere array: slots are handed out in order and
// reused last freed first; items registered early wait for the system; a headless camera judges
// what is on screen.
#include "field/VisibilitySystem.h"
#include "engine/app/AppLoop.h"
#include "engine/app/EngineReset.h"
#include "engine/app/Log.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "field/IVisibilityItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Field::VisibilitySystem;

// An index of -1 means the item holds no slot. The system reports the slot through
// SetVisibilityIndex, which is how the tests see what was handed out.
struct Item : Field::IVisibilityItem {
    glm::vec3 At{0.0f};
    int Index = -1;
    float VisibilityRadius() const override { return 3.0f; }
    glm::vec3 Position() const override { return At; }
    int VisibilityIndex() const override { return Index; }
    void SetVisibilityIndex(int index) override { Index = index; }
};

class VisibilitySystemTest : public ::testing::Test {
protected:
    // Slots and log state outlive a single test, so they are cleared both here and in TearDown;
    // otherwise the first slot of the next test might not be 0.
    void SetUp() override {
        Engine::ResetForTests();
        VisibilitySystem::ResetStatics();
        Engine::Log::Enable(true);
        Engine::Log::SetTestSink(
            [this](Engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override {
        // The scene, and the system component in it, goes first, while the loop it was built on
        // still exists and before the statics are cleared.
        scene.reset();
        VisibilitySystem::ResetStatics();
        Engine::ResetForTests();
    }
    // The game camera 20 above and 20 behind the origin, looking at it.
    VisibilitySystem& CreateSystem() {
        Engine::SceneObject& cam = scene->CreateObject("Camera");
        cam.GetTransform().SetPosition({0.0f, 20.0f, -20.0f});
        cam.GetTransform().LookAt({0.0f, 0.0f, 0.0f});
        auto& camera = cam.AddComponent<Engine::CameraComponent>();
        return scene->CreateObject("Visibility").AddComponent<VisibilitySystem>(&camera);
    }

    Engine::AppLoop loop;
    std::unique_ptr<Engine::Scene> scene = std::make_unique<Engine::Scene>(loop);
    std::vector<std::string> logged;
};

TEST_F(VisibilitySystemTest, SlotsAreHandedOutInOrderAndReusedLastFreedFirst) {
    Item early, a, b, c;
    early.AddToVisibilitySystem(); // before the system: waits for it
    EXPECT_EQ(early.Index, -1);
    CreateSystem();
    EXPECT_EQ(early.Index, 0);
    a.AddToVisibilitySystem();
    b.AddToVisibilitySystem();
    EXPECT_EQ(a.Index, 1);
    EXPECT_EQ(b.Index, 2);

    a.RemoveFromVisibilitySystem();
    a.AddToVisibilitySystem();
    EXPECT_EQ(a.Index, 1) << "removed and added again: the same slot";
    // Slots 0 and then 2 are freed, so the next item gets 2 and slot 0 stays free.
    early.RemoveFromVisibilitySystem();
    b.RemoveFromVisibilitySystem();
    c.AddToVisibilitySystem();
    EXPECT_EQ(c.Index, 2) << "the slot freed last";
    // The bound is one past the highest slot in use: slots 1 and 2 are taken here, which gives 3
    // even though slot 0 is empty.
    EXPECT_EQ(VisibilitySystem::MaxIndex(), 3);

    // Adding twice and removing twice are logged, not thrown. Comparing the whole log also shows
    // that the calls above wrote nothing.
    a.AddToVisibilitySystem();
    b.RemoveFromVisibilitySystem();
    EXPECT_EQ(logged, (std::vector<std::string>{"VisibilitySystem:: Item is already added to the system",
                                                "VisibilitySystem:: Item is not added to the system"}));
    // The index of an item without a slot is answered with false.
    EXPECT_FALSE(VisibilitySystem::IsItemVisible(-1));
}

TEST_F(VisibilitySystemTest, TheCameraDecidesWhatIsVisibleWithoutAWindow) {
    CreateSystem();
    Item inView, behind;
    // The camera looks along (0, -1, 1). The first item lies 5 beyond the point looked at; the
    // second is 20 behind the camera, far more than its radius of 3.
    inView.At = {0.0f, 0.0f, 5.0f};
    behind.At = {0.0f, 20.0f, -40.0f};
    inView.AddToVisibilitySystem();
    behind.AddToVisibilitySystem();
    // Visibility is asked for only after a frame has run, here and after the moves below.
    loop.RunFrames(1);
    EXPECT_TRUE(inView.IsVisible());
    EXPECT_FALSE(behind.IsVisible());

    // Changing `At` alone tells the system nothing; UpdateVisibilityPosition passes the new place
    // on. The two items swap roles, so a stale sphere would fail either check.
    inView.At = {500.0f, 0.0f, 5.0f};
    inView.UpdateVisibilityPosition();
    behind.At = {0.0f, 0.0f, 0.0f};
    behind.UpdateVisibilityPosition();
    loop.RunFrames(1);
    EXPECT_FALSE(inView.IsVisible());
    EXPECT_TRUE(behind.IsVisible());
    EXPECT_EQ(VisibilitySystem::Sphere(behind.Index).Radius, 3.0f);
}

TEST_F(VisibilitySystemTest, ItemsBeyondTheSphereArrayAreReportedAndNeverVisible) {
    CreateSystem();
    // One item more than the array holds. With no slot freed in between, item i gets slot i and
    // the last one keeps -1.
    std::vector<Item> items(VisibilitySystem::MaxSpheres + 1);
    for (Item& item : items)
        item.AddToVisibilitySystem();
    EXPECT_EQ(items[VisibilitySystem::MaxSpheres - 1].Index, VisibilitySystem::MaxSpheres - 1);
    EXPECT_EQ(items.back().Index, -1);
    EXPECT_EQ(logged,
              std::vector<std::string>{"VisibilitySystem:: Too many spheres, increase the array size"});
    loop.RunFrames(1);
    // All items stand at the origin, where the camera looks, so only the missing slot can make the
    // last one invisible.
    EXPECT_TRUE(items.front().IsVisible());
    EXPECT_FALSE(items.back().IsVisible());
}

} // namespace
