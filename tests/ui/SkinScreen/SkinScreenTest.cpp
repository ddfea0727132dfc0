// The skin screen with its strip, built as the game builds it (without
// models): the arrows at the ends of the strip and a step past either end,
// opening on the applied group at once, locked groups (no name, no plate,
// a disabled select with its lock), applying a group and what closing reports,
// the boost plate's percentage, the skin button on open fields only, a drag
// that slides the strip to the next group (cut instead with reduced motion),
// and (with the game's skins and models) the cells' looks and the models they
// give back to the pool.
#include "ui/SkinScreen/SkinScreen.h"
#include "ui/SkinScreen/BoostDescriptionPlate.h"
#include "ui/SkinScreen/HarvesterCellView3D.h"
#include "ui/SkinScreen/HarvesterPreview.h"
#include "ui/SkinScreen/SkinScreenBuild.h"

#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/app/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/PreferencesStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "presentation/HarvesterEffects.h"
#include "progress/EffectsContent.h"
#include "progress/EngineAnimation.h"
#include "progress/GameData.h"
#include "progress/LevelsSettings.h"
#include "progress/SkinGroupList.h"
#include "progress/SkinObject.h"
#include "progress/SkinSystem.h"
#include "progress/SkinTemplates.h"
#include "support/AssetsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using UI::SkinScreens::BoostDescriptionPlate;
using UI::SkinScreens::HarvesterPreview;
using UI::SkinScreens::SkinScreen;
using UI::SkinScreens::SkinScreenBuild;

// Fixture that assembles the strip and its screen on a scene of its own and records what they
// report. Build or BuildScreen runs once per SetUp and fills screen, strip and the menu pointers.
// The scene owns those objects, so the pointers are stale once TearDown has run.
class SkinScreenTest : public ::testing::Test {
protected:
    // groups: ids in strip order, the first the default; unlocked: which of them the save owns.
    void Build(const std::vector<std::string>& ids, const std::vector<std::string>& unlocked) {
        for (const std::string& id : ids) {
            Progress::SkinGroup& g = Groups().AddGroup(id);
            g._skinName = "Skin_" + id;
            // Each group carries the same 0.15, but the default one has its boost flag off. That
            // lets a test tell a plate that follows the flag from one that merely follows the
            // percentage.
            g._hasBoost = id != ids.front();
            g._boost._percentage = 0.15f;
            for (int i = 0; i < 3; ++i)
                g.AddSkin(Progress::SkinData(id + std::to_string(i)));
        }
        BuildScreen(unlocked, nullptr);
    }
    // The screen over the groups already in Groups(); models: what cells draw (none: no models).
    void BuildScreen(const std::vector<std::string>& unlocked, const Engine::ModelLibrary* models) {
        // The save is filled before the skin system and the screen come up, so both start from the
        // finished set of owned groups.
        for (const std::string& id : unlocked)
            Progress::GameData::UnlockSkinGroup(id);
        // Three fields with the second as the last open one: carousel indices 0 and 1 are open,
        // index 2 is not.
        for (int n = 1; n <= 3; ++n) {
            Progress::LevelData level;
            level._levelId = "field" + std::to_string(n);
            levels._levels.push_back(level);
        }
        levels.Init();
        Progress::GameData::SetLastOpenLevel("field2");

        Engine::SceneObject& skins = sceneHolder->CreateObject("SkinSystem");
        // Kept inactive until its groups are set, so that nothing the component does on activation
        // meets a null _skinGroups.
        skins.SetActive(false);
        auto& system = skins.AddComponent<Progress::SkinSystem>();
        system._skinGroups = &Groups();
        skins.SetActive(true);

        Engine::SceneObject& canvas = sceneHolder->CreateObject("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        Engine::SceneObject& menu = sceneHolder->CreateObject("MainMenu", &canvas);
        menuElement = &sceneHolder->CreateObject("Play", &menu);
        Engine::SceneObject& behaviours = sceneHolder->CreateObject("Behaviours");
        // Same order as for the skin system: the screen's behaviours are wired by the build below
        // while their parent sleeps, and wake together afterwards.
        behaviours.SetActive(false);
        SkinScreenBuild::Content content;
        content.Skins = &Groups();
        content.Levels = &levels;
        hiddenElement = &sceneHolder->CreateObject("NextField", &menu);
        // Hidden before the screen is built. It stands for a menu element that was already off,
        // which closing the screen must not switch on.
        hiddenElement->SetActive(false);
        content.MenuElements = {menuElement, hiddenElement};
        content.Models = models;
        // The slot that takes a variant's colour. The test with real models looks up the same name
        // to find that colour again.
        content.ColorSlot = "body";
        const SkinScreenBuild::Built built =
            SkinScreenBuild::Build(*sceneHolder, canvas, menu, behaviours, content);
        screen = built.Screen;
        strip = built.Strip;
        behaviours.SetActive(true);
        loop.RunFrame();
        // Subscribed only after the first frame, so anything sent while building is not recorded.
        // The first entry in announced therefore belongs to the opening of the screen, which the
        // arrow test's count relies on.
        Core::Hub::TrackSkinChange.Subscribe([this](const std::string& name) { reported.push_back(name); })
            .AddTo(subs);
        Core::Hub::PreviewSkinSwitched
            .Subscribe([this](const Core::CellData& d) { announced.push_back(d.Index); })
            .AddTo(subs);
    }
    // Also called by hand from the arrow test. It renews the scene, the statics and the
    // preferences, but leaves the groups, the levels and the recorded signals as they are.
    void SetUp() override {
        sceneHolder = std::make_unique<Engine::Scene>(loop);
        Core::Hub::ResetForTests();
        Progress::GameData::ResetForTests();
        prefs = std::make_unique<Engine::PreferencesStore>(dir.Path());
        Progress::GameData::SetPreferences(prefs.get());
    }
    // Has to bear being called twice, since the arrow test calls it between cases and the
    // framework calls it once more at the end. The scene goes before the statics are reset, so its
    // objects are destroyed while the state they used is still in place.
    void TearDown() override {
        // Cleared, not disposed: a case of a table builds again on the same fixture.
        subs.Clear();
        sceneHolder.reset();
        Progress::SkinSystem::ResetForTests();
        Engine::Random::ResetForTests();
        Progress::GameData::ResetForTests();
        Core::Hub::ResetForTests();
    }
    Progress::SkinGroupList& Groups() { return *groupsHolder; }
    void Open() { Tap(screen->_openSkinScreenBtn); }
    // The press is sent straight into OnClick, so the test for a disabled button is made here, and
    // such a button is quietly skipped. Visibility is not looked at: that is how a test can step
    // past an end of the strip where the arrow is hidden.
    void Tap(Engine::Button* b) const {
        ASSERT_NE(b, nullptr);
        if (b->IsInteractable()) b->OnClick.OnNext();
    }
    // Runs strip frames until a chosen-cell move is over.
    void Settle() {
        // Ticks the strip alone, not the whole loop. The limit of 600 frames is 10 s at 60 a
        // second; reaching it fails nothing here, so callers check the position themselves.
        for (int i = 0; i < 600 && (strip->MoveToSpecificNode || strip->ForceSnapping); ++i)
            strip->Tick(1.0f / 60.0f);
    }
    bool Left() const { return screen->_arrowLeft.Shown(); }
    bool Right() const { return screen->_arrowRight.Shown(); }
    bool Shown(const Engine::SceneObject* o) const { return o && o->ActiveSelf(); }
    // Directly comparable with CarrierX: the two are equal when the cell is centred. Offsets fall
    // as the index grows, so moving to later cells means a smaller CarrierX.
    float CellOffset(int i) const { return strip->Cell(i)->OffsetX; }

    TestSupport::TempDir dir;
    std::unique_ptr<Engine::PreferencesStore> prefs;
    // Declared before the scene, which is built on it, so it is destroyed after it.
    Engine::AppLoop loop;
    std::unique_ptr<Engine::Scene> sceneHolder;
    std::unique_ptr<Progress::SkinGroupList> groupsHolder = std::make_unique<Progress::SkinGroupList>();
    Progress::LevelsSettings levels;
    SkinScreen* screen = nullptr;
    HarvesterPreview* strip = nullptr;
    Engine::SceneObject* menuElement = nullptr;
    // An element the menu keeps hidden itself.
    Engine::SceneObject* hiddenElement = nullptr;
    std::vector<std::string> reported;
    std::vector<int> announced;
    // The subscriptions' handlers capture the fixture and append to the two lists above. Being
    // declared last, this goes first on destruction, before the lists do.
    Rx::CompositeDisposable subs;
};

// Each row opens the screen, taps its steps and checks where the strip ends. Three steps right
// among three groups announce 0, 1, 2 and 2 again: four announcements, the last of them 2, with
// the strip on cell 2.
TEST_F(SkinScreenTest, ArrowsShowOnlyWhereThereIsAGroupAndAStepPastAnEndStaysThere) {
    struct Case {
        const char* What;
        int Groups;
        std::vector<bool> Steps; // true: next, false: previous
        int Centred;
        bool Left, Right;
        int LastAnnounced;
    };
    const Case cases[] = {
        {"one group: no arrows", 1, {}, 0, false, false, 0},
        {"first of three: only the right arrow", 3, {}, 0, false, true, 0},
        {"middle: both", 3, {true}, 1, true, true, 1},
        {"last: only the left arrow", 3, {true, true}, 2, true, false, 2},
        {"past the last: stays, announced again", 3, {true, true, true}, 2, true, false, 2},
        {"before the first: stays, announced again", 3, {false}, 0, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The framework has already set the fixture up, so each case first takes that down and
        // starts afresh. The groups, levels and announcements are replaced by hand because SetUp
        // does not touch them, and only after the scene is gone, since its skin system points at
        // the old group list.
        TearDown();
        groupsHolder = std::make_unique<Progress::SkinGroupList>();
        levels = Progress::LevelsSettings();
        announced.clear();
        SetUp();
        std::vector<std::string> ids;
        for (int i = 0; i < c.Groups; ++i)
            ids.push_back("g" + std::to_string(i));
        // All groups are owned, so locks play no part in this table.
        Build(ids, ids);
        Open();
        for (bool next : c.Steps)
            Tap(next ? screen->_arrowRightBtn : screen->_arrowLeftBtn);
        // The taps come with no frames between them, so later steps arrive while the first move is
        // still pending. Only the final resting place is checked.
        Settle();
        EXPECT_EQ(strip->CenteredIndex(), c.Centred);
        EXPECT_FLOAT_EQ(strip->CarrierX(), CellOffset(c.Centred)) << "the move ends on the cell";
        EXPECT_EQ(Left(), c.Left);
        EXPECT_EQ(Right(), c.Right);
        // Stops the test here on an empty list, because back() on one is undefined.
        ASSERT_FALSE(announced.empty());
        EXPECT_EQ(announced.back(), c.LastAnnounced);
        EXPECT_EQ(static_cast<int>(announced.size()), 1 + static_cast<int>(c.Steps.size()))
            << "the opening and every step announce a cell, steps at an end too";
    }
}

TEST_F(SkinScreenTest, OpeningCentresTheAppliedGroupAtOnceShownAsAppliedWithTheMenuHidden) {
    Build({"basic", "farm", "sun"}, {"basic", "farm", "sun"});
    // Puts on the last group before the screen opens; the default would sit at index 0, where a
    // strip that ignored the applied group might rest anyway.
    Core::Hub::ChangeSkinTo.Fire(Groups().GetGroupById("sun"), false);
    Open();
    EXPECT_TRUE(screen->IsOpen());
    EXPECT_FALSE(Shown(menuElement));
    EXPECT_FALSE(Shown(screen->_openScreenBtnGO));
    ASSERT_EQ(strip->Cells.size(), 3u);
    // Exactly one tick instead of Settle, which would let an animated move finish and hide the
    // difference.
    strip->Tick(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(strip->CarrierX(), CellOffset(2)) << "one frame, no animation";
    EXPECT_EQ(strip->CenteredIndex(), 2);
    EXPECT_TRUE(Shown(screen->_nameGO));
    EXPECT_TRUE(Shown(screen->_selectApplyGO));
    EXPECT_FALSE(Shown(screen->_selectTextGO));
    EXPECT_FALSE(screen->_selectBtn->Interactable);
    screen->CloseScreen();
    EXPECT_TRUE(Shown(menuElement));
    EXPECT_FALSE(Shown(hiddenElement)) << "what the menu had hidden stays hidden";
    EXPECT_TRUE(Shown(screen->_openScreenBtnGO));
    EXPECT_TRUE(strip->Cells.empty()) << "cells go back to their pool on close";
    EXPECT_TRUE(reported.empty()) << "closing without a change reports nothing";
}

TEST_F(SkinScreenTest, ALockedGroupHidesNameAndPlateAndCannotBeApplied) {
    Build({"basic", "farm"}, {"basic"});
    Open();
    // No Settle follows: the name, plate and select button are expected to change with the step
    // itself, not when the slide ends.
    Tap(screen->_arrowRightBtn);
    EXPECT_TRUE(strip->Cell(1)->Locked());
    EXPECT_FALSE(strip->Cell(0)->Locked());
    EXPECT_FALSE(Shown(screen->_nameGO));
    EXPECT_FALSE(Shown(screen->_descPlateGO));
    EXPECT_TRUE(Shown(screen->_selectLockGO));
    EXPECT_FALSE(Shown(screen->_selectTextGO));
    EXPECT_FALSE(screen->_selectBtn->Interactable);
    // Even a press that reaches the handler puts nothing on.
    screen->OnSelectClick();
    // The handler was called directly, past the disabled button, so this shows that it checks
    // ownership for itself.
    EXPECT_EQ(Progress::SkinSystem::CurrentSkinGroup()->IdText(), "basic");
    screen->CloseScreen();
    EXPECT_TRUE(reported.empty());
}

TEST_F(SkinScreenTest, SelectingAnotherGroupAppliesItKeepsTheVariantAndClosingReportsItOnce) {
    Build({"basic", "farm"}, {"basic", "farm"});
    // The index of the skin within its group. Both groups have three skins, so the same index
    // exists in the new one and must survive the change.
    const int variant = Progress::SkinSystem::CurrentSkinIndex();
    Open();
    Tap(screen->_arrowRightBtn);
    EXPECT_TRUE(Shown(screen->_descPlateGO));
    EXPECT_EQ(screen->_descPlate._percentageText->GetText(), "15%");
    EXPECT_TRUE(screen->_selectBtn->Interactable);
    Tap(screen->_selectBtn);
    EXPECT_EQ(Progress::SkinSystem::CurrentSkinGroup()->IdText(), "farm");
    EXPECT_EQ(Progress::SkinSystem::CurrentSkinIndex(), variant);
    // The choice must reach the saved data as well as the skin system's current state.
    EXPECT_EQ(Progress::GameData::CurrentSkinGroup().ToString(), "farm");
    EXPECT_TRUE(Shown(screen->_selectApplyGO));
    EXPECT_FALSE(screen->_selectBtn->Interactable);
    // Back to a group without a boost: the plate goes.
    Tap(screen->_arrowLeftBtn);
    // The default group also holds 0.15, so the plate hides because of the boost flag and not
    // because of a zero value.
    EXPECT_FALSE(Shown(screen->_descPlateGO));
    Tap(screen->_closeSkinScreenBtn);
    EXPECT_FALSE(screen->IsOpen());
    EXPECT_EQ(reported, std::vector<std::string>{"Skin_farm"});
    Open();
    screen->CloseScreen();
    EXPECT_EQ(reported.size(), 1u) << "a second visit without a change reports nothing";
}

TEST_F(SkinScreenTest, TheBoostPercentageIsTheTruncatedWholeNumber) {
    // 0.085 gives 8.5 and must read 8, where rounding could give 9. 0.29f is stored slightly below
    // 0.29: multiplied by 100 in double precision it is about 28.999999 and would truncate to 28,
    // while the float product rounds to 29 first.
    const std::pair<float, const char*> cases[] = {{0.15f, "15%"}, {0.03f, "3%"}, {0.29f, "29%"},
                                                   {0.085f, "8%"}, {0.0f, "0%"},  {1.0f, "100%"}};
    for (const auto& [fraction, text] : cases)
        EXPECT_EQ(BoostDescriptionPlate::PercentageText(fraction), text) << fraction;
}

TEST_F(SkinScreenTest, TheSkinButtonShowsOnlyWhileTheCarouselIsOnAnOpenField) {
    Build({"basic"}, {"basic"});
    // field2 is the last open one.
    const std::pair<int, bool> cases[] = {{0, true}, {1, true}, {2, false}, {1, true}};
    // The last row returns from the closed field to an open one, to show that the button comes
    // back and is not just hidden for good.
    for (const auto& [index, shown] : cases) {
        // Fired by hand in place of a carousel. Indices count from 0, so field2 is index 1.
        Core::Hub::ScrollingToLevel.Fire(index);
        EXPECT_EQ(Shown(screen->_openScreenBtnGO), shown) << index;
    }
}

TEST_F(SkinScreenTest, ADragSlidesTheStripToTheNextGroupAndAnnouncesIt) {
    Build({"basic", "farm", "sun"}, {"basic", "farm", "sun"});
    Open();
    strip->Tick(1.0f / 60.0f);
    strip->InputHeld = true;
    // Twelve frames of pushes of -40 * 0.05 = -2 each; a negative push moves towards later cells.
    for (int i = 0; i < 12; ++i) {
        strip->Push(-40.0f * 0.05f);
        strip->Tick(1.0f / 60.0f);
    }
    strip->InputHeld = false;
    // A fixed 600 frames instead of Settle, whose loop ends at once when neither of its two flags
    // is set and so might not wait for a free glide.
    for (int i = 0; i < 600; ++i)
        strip->Tick(1.0f / 60.0f);
    EXPECT_EQ(strip->CenteredIndex(), 1);
    EXPECT_NEAR(strip->CarrierX(), CellOffset(1), 1e-3f) << "snapped onto the cell";
    // The screen has followed the strip: it holds the new cell's data although no arrow was
    // tapped.
    EXPECT_EQ(screen->CurrentData.Index, 1);
    EXPECT_TRUE(Left());
    EXPECT_TRUE(Right());
    // Never past the ends.
    for (int i = 0; i < 40; ++i) {
        // Much harder pushes than the drag above, so that the strip would run well beyond the last
        // cell if nothing held it. The last cell has the smallest offset, hence the lower bound
        // below.
        strip->Push(-400.0f);
        strip->Tick(1.0f / 60.0f);
    }
    EXPECT_GE(strip->CarrierX(), CellOffset(2) - 1e-4f);
}

// The strip's own slides under both motion settings: a step to the next group
// and the glide after a drag are cuts with reduced motion (there in one frame,
// the glide stopped at the nearest cell); the drag itself follows the finger either way.
class SkinStripMotionTest : public SkinScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SkinStripMotionTest, WithReducedMotionTheStripCutsToItsCellInsteadOfSliding) {
    const bool reduced = GetParam();
    // Set on the loop the scene was made with, and before the screen is built, so the setting
    // holds from the first frame.
    Engine::Tweening::TweenManager::Of(loop).SetReducedMotion(reduced);
    Build({"basic", "farm", "sun"}, {"basic", "farm", "sun"});
    Open();
    Settle();
    ASSERT_NEAR(strip->CarrierX(), CellOffset(0), 1e-4f);

    strip->GoToNext();
    // The single frame is what separates the two settings: a cut has arrived after it, a slide is
    // still more than 0.1 away. Settle then brings both to the same place.
    strip->Tick(1.0f / 60.0f);
    if (reduced)
        EXPECT_NEAR(strip->CarrierX(), CellOffset(1), 1e-4f) << "a cut";
    else
        EXPECT_GT(std::fabs(strip->CarrierX() - CellOffset(1)), 0.1f) << "a slide under way";
    Settle();
    EXPECT_NEAR(strip->CarrierX(), CellOffset(1), 1e-4f);

    // A short drag back, let go: the strip glides on, or stands at the nearest cell at once.
    strip->InputHeld = true;
    const float before = strip->CarrierX();
    // Three pushes of 10 * 0.05 = 0.5 each, positive and so back towards the first cell. The strip
    // must move under the finger with either setting.
    for (int i = 0; i < 3; ++i) {
        strip->Push(10.0f * 0.05f);
        strip->Tick(1.0f / 60.0f);
    }
    EXPECT_NE(strip->CarrierX(), before) << "the finger moves the strip";
    strip->InputHeld = false;
    const float released = strip->CarrierX();
    // The first frame after letting go decides: the velocity is either dropped to exactly 0 or
    // still carries the strip on.
    strip->Tick(1.0f / 60.0f);
    if (reduced) {
        EXPECT_EQ(strip->Velocity, 0.0f);
        // Compared with whichever cell is nearest, not a fixed index, so the check does not depend
        // on how far the short drag went.
        EXPECT_NEAR(strip->CarrierX(), CellOffset(strip->NearestCell()), 1e-4f);
    } else {
        EXPECT_NE(strip->Velocity, 0.0f);
        EXPECT_NE(strip->CarrierX(), released) << "gliding on";
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, SkinStripMotionTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Reduced" : "Full"); });

TEST_F(SkinScreenTest, CellsWearTheirLooksOnThePreviewLayerAndGiveTheModelsBackInTheirOwnLook) {
    // The game's skins, models and effects: the first group owned, the second locked.
    Engine::ModelLibrary models;
    models.LoadDirectory(TestSupport::AssetsDir() / "models");
    Progress::SkinGroupList::Load(TestSupport::AssetsDir() / Progress::SkinGroupList::Folder, Groups());
    Progress::EffectsContent effects;
    Progress::EffectsContent::Load(TestSupport::AssetsDir(),
                                   {"wheat", "barley", "corn", "sunflower", "pumpkin", "cabbage"}, effects);
    Progress::SkinTemplates::Placement placement{1.8f, {0.0f, 0.6f, -2.8f}, nullptr};
    // Hangs the engine part on a skin's body. The bobbing and part renderer checks below need it,
    // as a skin without the part would have nothing to bob.
    placement.EquipBody = [&](Engine::SceneObject& skin, Engine::MeshRenderer& body) {
        Presentation::HarvesterEffects::EquipEnginePart(skin, body, effects, &models);
    };
    // Needs the models and groups already loaded, and comes before the screen opens, since the
    // cells then draw their models from the scene's pool.
    Progress::SkinTemplates::Register(sceneHolder->Templates(), models, Groups(), placement);
    // Only the default group is unlocked, so cell 0 shows an owned look and cell 1 a locked one.
    BuildScreen({"default"}, &models);
    Open();
    ASSERT_GE(strip->Cells.size(), 2u);
    // Every stand wears the engine part on its layer, bobbing as in a match.
    for (std::size_t i = 0; i < 2; ++i) {
        const Progress::SkinObject* model = strip->Cell(i)->SkinModel();
        ASSERT_NE(model, nullptr);
        const auto* bob = model->Object().GetComponent<Progress::EngineAnimation>();
        ASSERT_NE(bob, nullptr) << "cell " << i;
        EXPECT_TRUE(bob->IsPlaying()) << "cell " << i;
        ASSERT_NE(bob->_target, nullptr);
        const auto* part = bob->_target->Object().GetComponent<Engine::MeshRenderer>();
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->Layer, SkinScreenBuild::PreviewLayer);
        // Checks both ways at once: cell 1 must wear the locked material and cell 0 must not.
        EXPECT_EQ(part->SharedMaterial(0)->Name() == "SkinLocked", i == 1) << "locked with its stand";
        const float y0 = bob->_target->LocalPosition().y;
        bool moved = false;
        // Up to 12 frames, ending at the first visible change, because a single frame could fall
        // where the motion is too small to see. The whole loop runs here, not just the strip's
        // Tick.
        for (int f = 0; f < 12 && !moved; ++f) {
            sceneHolder->Loop().RunFrame();
            moved = std::abs(bob->_target->LocalPosition().y - y0) > 1e-4f;
        }
        EXPECT_TRUE(moved) << "cell " << i << ": the part bobs";
    }
    // Uses EXPECT because ASSERT returns without a value and cannot stand in a lambda that returns
    // one. A missing model is reported and gives an empty list, so the loops below do not
    // dereference null.
    const auto looks = [](const UI::SkinScreens::HarvesterCellView3D& cell) {
        EXPECT_NE(cell.SkinModel(), nullptr);
        return cell.SkinModel() ? cell.SkinModel()->Looks().Renderers() : std::vector<Engine::Renderer*>{};
    };
    const auto* owned = strip->Cell(0);
    const auto* locked = strip->Cell(1);
    // Needed to turn the slot's name into the index under which the renderer keeps its property
    // block.
    const Engine::Model* body = models.Find(owned->Skin()->Prefab());
    ASSERT_NE(body, nullptr);
    for (Engine::Renderer* r : looks(*owned)) {
        EXPECT_EQ(r->Layer, SkinScreenBuild::PreviewLayer);
        const Engine::MaterialPropertyBlock* block = r->BlockFor(body->SlotIndex("body"));
        ASSERT_NE(block, nullptr) << "the variant's colour on the body";
        EXPECT_EQ(Engine::ResolveColor(*r->SharedMaterial(0), block), owned->Skin()->Color());
    }
    for (Engine::Renderer* r : looks(*locked)) {
        EXPECT_EQ(r->Layer, SkinScreenBuild::PreviewLayer);
        // A property block overrides the shared material's values, so one left here would still
        // tint the locked look.
        EXPECT_FALSE(r->HasPropertyBlock()) << "no tint over the locked material";
        for (const Engine::Material* m : r->SharedMaterials())
            EXPECT_EQ(m->Name(), "SkinLocked");
    }
    // The model and a copy of its prefab name are taken now, because closing empties the strip and
    // the cell can no longer be asked.
    Progress::SkinObject* lockedModel = locked->SkinModel();
    const std::string prefab = locked->Skin()->Prefab();

    screen->CloseScreen();
    // The next user of that model (the menu's harvester, a match) gets it as it was made.
    Progress::SkinObject& again = sceneHolder->Pooler().Pool<Progress::SkinObject>(prefab);
    // It has to be the very same object: a freshly made model would pass the look checks below
    // without showing that the cell restored anything.
    EXPECT_EQ(&again, lockedModel) << "the pool hands out the model the cell gave back";
    // The engine part's renderers are checked apart from the body's, which Looks() lists in the
    // loop below. Both wore the locked material in the cell, so both have to be put back.
    for (const Engine::Renderer* r : again._partRenderers)
        EXPECT_NE(r->SharedMaterial(0)->Name(), "SkinLocked") << "the engine part is back in its own look";
    for (Engine::Renderer* r : again.Looks().Renderers()) {
        EXPECT_EQ(r->Layer, Engine::RenderLayer::Default);
        EXPECT_FALSE(r->HasPropertyBlock());
        for (const Engine::Material* m : r->SharedMaterials())
            EXPECT_NE(m->Name(), "SkinLocked");
    }
}

} // namespace
