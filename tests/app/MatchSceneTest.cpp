// The game scene as the command line builds it: the game camera judges which
// harvesters are on screen; the direction arrow follows the user's course;
// every harvester, and every truck of it, wears the skin its roster entry was
// given; a skin naming a truck body the library cannot tint stops the start.
#include "app/MatchScene.h"
#include "app/GameApp.h"
#include "app/SceneAssets.h"
#include "core/GameManager.h"
#include "core/HeadlessMatch.h"
#include "core/IngameManager.h"
#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/HarvesterObjSystem.h"
#include "harvesters/HarvesterReel.h"
#include "harvesters/HarvesterSpawner.h"
#include "harvesters/MovementDirectionArrow.h"
#include "harvesters/PlayerData.h"
#include "harvesters/Steerer.h"
#include "harvesters/TruckTrail.h"
#include "harvesters/TruckTrailModel.h"
#include "presentation/CameraController.h"
#include "progress/ContentError.h"
#include "progress/GameContent.h"
#include "progress/LevelData.h"
#include "progress/SkinData.h"
#include "progress/SkinGroup.h"
#include "progress/SkinSystem.h"
#include "support/AssetsDir.h"
#include "support/TempDir.h"
#include "util/VectorExt.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <set>
#include <string>
#include <utility>

namespace {

// Starts the whole application for each fixture test, plays a match to a set moment with
// Core::HeadlessMatch, then reads and changes the live scene objects directly, running single
// frames so that a change takes effect. What a harvester or truck wears is judged by comparing the
// mesh its renderer holds with the one the model library returns for the skin. The skin check at
// the end needs no application: it builds an App::MatchScene from content altered in memory and
// expects the constructor to throw.
class MatchSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Neither a level nor the autopilot is set: each test picks its level and starts the match
        // itself.
        App::CommandLine options;
        options.Headless = true;
        options.Seed = 4;
        options.DataDir = (dir.Path() / "data").string();
        options.AssetsDir = TestSupport::AssetsDir().string();
        app = std::make_unique<App::GameApp>(options);
        app->StartUp();
    }
    void TearDown() override { app->ShutDown(); }

    // Some rival of the running match.
    Harvesters::HarvesterMachine* AnyRival() const {
        // The list holds truck parts of other kinds too, so the cast picks out the machines. The
        // first rival found is returned, or null if there is none, which the caller has to check.
        for (Harvesters::TruckPart* part : Harvesters::HarvesterObjSystem::Parts())
            if (auto* h = dynamic_cast<Harvesters::HarvesterMachine*>(part); h && !h->IsPlayer()) return h;
        return nullptr;
    }

    TestSupport::TempDir dir;
    // Declared after the folder, so the application is destroyed before its data directory is
    // removed.
    std::unique_ptr<App::GameApp> app;
};

TEST_F(MatchSceneTest, GameCameraSeesTheHarvesterInFrontOfItAndNotOneBehindIt) {
    Core::HeadlessMatch match(app->Loop(), *app->Flow().Manager, *app->Flow().Ingame);
    const std::string level = app->Content().Levels.Levels().front().LevelId();
    // The match is in play from 1 s on; the camera has a second to settle behind the user.
    ASSERT_EQ(match.Run(level, 2.0), Core::HeadlessMatch::Outcome::DurationReached);
    ASSERT_EQ(app->Flow().Manager->CurrentState(), Core::GameState::GamePlay);
    // Held still from here on: nobody moves, the camera keeps its pose.
    Core::Hub::PauseStateChanged.OnNext(true);
    // Lets one frame pass under the pause before positions are read from the user and the camera.
    app->Loop().RunFrame();

    Harvesters::HarvesterMachine* user = app->Match().User();
    EXPECT_TRUE(user->IsVisible()) << "the camera follows the user's harvester";

    Harvesters::HarvesterMachine* rival = AnyRival();
    ASSERT_NE(rival, nullptr);
    const Engine::Transform& camera = app->Match().Camera()->Object().GetTransform();
    // Flattened to the ground and brought back to length 1, so that 15 units are measured along
    // the field however far the camera tilts: a forward of (0, -0.6, 0.8) gives (0, 0.6, -0.8),
    // then (0, 0, -0.8), then (0, 0, -1). A camera looking straight down would leave nothing to
    // normalize.
    glm::vec3 back = -camera.Forward();
    back.y = 0.0f;
    back = glm::normalize(back);
    struct Case {
        const char* name;
        glm::vec3 at;
        bool visible;
    };
    // The order matters, as the same rival is moved each time: on screen, off, and on again, so
    // the flag has to change in both directions and a stuck value fails.
    const Case cases[] = {
        {"beside the user", user->Position() + camera.Right() * 4.0f, true},
        {"behind the camera", glm::vec3(camera.Position().x, 0.0f, camera.Position().z) + back * 15.0f,
         false},
        {"back beside the user", user->Position() - camera.Right() * 4.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rival->MachineTransform().SetPosition(c.at);
        // Moving the transform is not enough for this test: the new place is also passed on to the
        // visibility check, and the frame after it lets the camera judge.
        rival->UpdateVisibilityPosition();
        app->Loop().RunFrame();
        EXPECT_EQ(rival->IsVisible(), c.visible);
    }
}

TEST_F(MatchSceneTest, DirectionArrowSwingsToTheAskedCourseAndLeavesWithTheWreck) {
    Core::HeadlessMatch match(app->Loop(), *app->Flow().Manager, *app->Flow().Ingame);
    const std::string level = app->Content().Levels.Levels().front().LevelId();
    ASSERT_EQ(match.Run(level, 2.0), Core::HeadlessMatch::Outcome::DurationReached);
    Harvesters::HarvesterMachine* user = app->Match().User();
    // A wreck has no arrow to swing, so a user who died in the first two seconds would make the
    // rest meaningless.
    ASSERT_FALSE(user->IsDead());
    auto* arrow = user->Object().GetComponentInChildren<Harvesters::MovementDirectionArrow>();
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(arrow->_rendererGO->ActiveSelf());

    // A right angle asked for: the arrow swings to the course being turned to (the one asked
    // for, or the wall look-ahead's if it overrode it), not the heading the match started with.
    const float start = user->CurrentDirection();
    // The sum can pass a full turn: from 300 it gives 390, which is the same heading as 30.
    user->TurnTo(Harvesters::Steerer::NormalizeCourse(start + 90.0f));
    // Frames enough for the arrow to finish its swing before it is measured.
    for (int i = 0; i < 120; ++i)
        app->Loop().RunFrame();
    // Read after the frames, not taken from the request, because the look-ahead may have replaced
    // the course meanwhile.
    const float target = user->GetSteerer().TargetCourse();
    // Makes the check below mean something: with a target close to the starting course, an arrow
    // that never moved could pass.
    ASSERT_GT(std::abs(Util::VectorExt::DeltaAngle(start, target)), 30.0f);
    // The arrow's course on the field: the harvester's rotation and the arrow's own under it.
    const glm::quat arrowRotation =
        user->Object().GetTransform().Rotation() * arrow->_arrowTrm->LocalRotation();
    // Turns the arrow's local forward axis, +Z, into a field direction and takes its yaw, which
    // can be compared with a course in degrees.
    const float arrowCourse = Engine::Transform::YawOf(arrowRotation * glm::vec3(0.0f, 0.0f, 1.0f));
    // Compared as an angle between courses, since plain subtraction would put 359.5 and 0.3 far
    // apart though they differ by 0.8 degrees.
    EXPECT_NEAR(Util::VectorExt::DeltaAngle(target, arrowCourse), 0.0f, 1.0f);
    EXPECT_TRUE(arrow->_rendererGO->ActiveSelf());

    user->KillByEnemy();
    // The arrow is hidden by the time one frame has run after the kill.
    app->Loop().RunFrame();
    EXPECT_FALSE(arrow->_rendererGO->ActiveSelf()) << "no arrow on the field without its harvester";
}

TEST_F(MatchSceneTest, EveryHarvesterWearsItsRostersSkinBodyReelTrucksAndColour) {
    Core::HeadlessMatch match(app->Loop(), *app->Flow().Manager, *app->Flow().Ingame);
    const std::string level = app->Content().Levels.Levels().back().LevelId();
    ASSERT_EQ(match.Run(level, 2.0), Core::HeadlessMatch::Outcome::DurationReached);
    const Engine::ModelLibrary& models = app->Assets().Models();
    // Gives null for a missing renderer as well as for one of another type, since a dynamic_cast
    // of null is null. Null never equals the address of a library mesh, so the comparison fails
    // instead of crashing.
    const auto meshOf = [](const Engine::Renderer* r) {
        const auto* mesh = dynamic_cast<const Engine::MeshRenderer*>(r);
        return mesh ? mesh->GetMesh() : nullptr;
    };
    // The user and at least two rivals, so the loop covers more than one kind of player.
    ASSERT_GT(Harvesters::HarvesterSpawner::AllPlayers.size(), 2u);
    const Progress::PlantData* plant = app->Content().Levels.Levels().back().LevelPlants().front().PlantData;
    for (const Harvesters::PlayerData* p : Harvesters::HarvesterSpawner::AllPlayers) {
        SCOPED_TRACE(p->Name);
        // The expected look is found through the id in the roster entry, while the actual one is
        // read from the machine in the scene, so the two sides are reached by different ways.
        const Progress::SkinData* skin = Progress::SkinSystem::GetSkinDataById(p->Skin.Id);
        ASSERT_NE(skin, nullptr);
        // Only the user's entry is tied to the skin chosen in the saved progress; rivals are
        // checked against their own entries.
        if (p->IsPlayer()) {
            EXPECT_EQ(skin, Progress::SkinSystem::CurrentSkin());
        }
        const Harvesters::HarvesterMachine& h = *p->Machine;
        ASSERT_NE(h.SkinObject(), nullptr);
        // Compares addresses: the body must draw the library's own mesh for this skin, and a copy
        // with the same shape would not pass.
        EXPECT_EQ(meshOf(h.SkinObject()->GetComponent<Engine::MeshRenderer>()),
                  &models.Get(skin->Prefab()).GetMesh());
        ASSERT_NE(h.Reel(), nullptr);
        ASSERT_FALSE(h.Reel()->Renderers().empty());
        EXPECT_EQ(meshOf(h.Reel()->Renderers().front()), &models.Get(skin->ReelModel()).GetMesh());
        EXPECT_EQ(h.Color(), skin->Color());
        // Its trucks, the ones it has and one more, wear its group's truck body.
        p->Machine->SpawnTrail(plant);
        // A harvester may not have earned a truck after two seconds; the one spawned above keeps
        // the loop below from checking nothing.
        ASSERT_FALSE(h.Trails().empty());
        for (const Harvesters::TruckTrail* truck : h.Trails()) {
            ASSERT_NE(truck->Model(), nullptr);
            EXPECT_EQ(meshOf(truck->Model()->Object().GetComponentInChildren<Engine::MeshRenderer>()),
                      &models.Get(skin->TruckModel()).GetMesh());
        }
    }
}

TEST_F(MatchSceneTest, EveryGroupsTrucksWearItsOwnBodyAlsoOnesBuiltBeforeTheChange) {
    Core::HeadlessMatch match(app->Loop(), *app->Flow().Manager, *app->Flow().Ingame);
    const Progress::LevelData& level = app->Content().Levels.Levels().front();
    ASSERT_EQ(match.Run(level.LevelId(), 1.0), Core::HeadlessMatch::Outcome::DurationReached);
    const Engine::ModelLibrary& models = app->Assets().Models();
    Harvesters::HarvesterMachine& user = *app->Match().User();
    std::set<std::string> bodies;
    for (const Progress::SkinGroup& group : app->Content().Skins.AllGroups()) {
        SCOPED_TRACE(group.IdText());
        // The first skin stands for its group here.
        const Progress::SkinData& skin = *group.GetSkinAt(0);
        bodies.insert(skin.TruckModel());
        // Starts from the default look and replaces only the id, the body and the truck body, so
        // the other fields keep usable values.
        Harvesters::SkinLook look = user.DefaultLook();
        look.Id = skin.IdText();
        look.Model = skin.Prefab();
        look.TruckModel = skin.TruckModel();
        user.SetSkin(look);
        // Added after the change of skin, while trucks from earlier rounds may still be in the
        // trail. The loop below checks them all, so both a new truck and one that wore the
        // previous group's body must show the current one.
        user.SpawnTrail(level.LevelPlants().front().PlantData);
        app->Loop().RunFrame();
        for (const Harvesters::TruckTrail* truck : user.Trails()) {
            const auto* renderer = truck->Model()->Object().GetComponentInChildren<Engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            EXPECT_EQ(renderer->GetMesh(), &models.Get(skin.TruckModel()).GetMesh());
        }
    }
    // The set drops repeats: if two of five groups named the same body, it would hold 4 entries
    // against 5 groups.
    EXPECT_EQ(bodies.size(), app->Content().Skins.AllGroups().size()) << "no two groups share a truck body";
}

// A skin's truck body must be a model of the library with the slot the trucks are tinted on.
TEST(MatchSceneSkinCheckTest, ATruckBodyThatIsMissingOrHasNoTintSlotStopsTheStart) {
    const std::filesystem::path assets = TestSupport::AssetsDir();
    Engine::ModelLibrary models;
    // Loaded once for both cases, as only the content is altered.
    models.LoadDirectory(assets / App::SceneAssets::ModelsFolder);
    const std::pair<const char*, const char*> cases[] = {
        {"truck_none", "\"truck_none\": no such model in models"},
        {"cargo_prop", "\"cargo_prop\": it has no colour slot \"body\" (the trucks' tint)"}};
    for (const auto& [model, why] : cases) {
        SCOPED_TRACE(model);
        // Loaded afresh for each case, so the change made in one does not reach the next. The load
        // itself runs on unaltered files, which leaves the scene's constructor to find the bad
        // name.
        std::unique_ptr<Progress::GameContent> content = Progress::GameContent::Load(assets);
        Progress::SkinGroup* ranger = content->Skins.GetGroupById("ranger");
        ASSERT_NE(ranger, nullptr);
        // The group hands out its skins as const, so the cast is what lets the test plant a bad
        // name without writing files. The index 2 has to match the skins[2] in the expected
        // message.
        const_cast<Progress::SkinData*>(ranger->GetSkinAt(2))->_truckModel = model;
        try {
            App::MatchScene scene(assets, *content, models);
            ADD_FAILURE() << "accepted";
        } catch (const Progress::ContentError& e) {
            // The whole message is compared: the file's path, the entry, the key and the reason.
            // For the first case it ends in skins[2].truckModel: "truck_none": no such model in
            // models.
            EXPECT_EQ(std::string(e.what()),
                      (assets / "skins" / "ranger.json").string() + ": skins[2].truckModel: " + why);
        }
    }
}

} // namespace
