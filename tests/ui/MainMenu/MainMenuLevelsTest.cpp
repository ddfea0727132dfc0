// The carousel of fields: where a drag lets go decides the field it snaps to,
// longer snaps run faster, a snap ends on its field and reports it once, and
// the fields show grown plants when open and gift boxes when locked with a
// skin group to grant.
#include "ui/MainMenu/MainMenuLevels.h"
#include "ui/MainMenu/GiftBox.h"
#include "ui/MainMenu/MenuLevel.h"

#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "progress/GameData.h"
#include "progress/LevelsSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using UI::MainMenu::GiftBox;
using UI::MainMenu::MainMenuLevels;
using UI::MainMenu::MenuLevel;

// Drives a strip of four fields by hand in a bare scene: the tests call the drag methods,
// GotoLevel and OnSystemUpdate themselves, so a snap moves only when a test runs a frame. What the
// strip reports lands in two lists that count differently: scrolls, from the hub signal, holds
// zero-based indices, while selected, from the strip's callback, holds field numbers from one. The
// hub and the game data are shared by the whole process, so each test resets both on the way in
// and on the way out.
class MainMenuLevelsTest : public ::testing::Test {
protected:
    static constexpr int Fields = 4;

    void SetUp() override {
        Core::Hub::ResetForTests();
        Progress::GameData::ResetForTests();
        Core::Hub::ScrollingToLevel.Subscribe([this](int i) { scrolls.push_back(i); }).AddTo(subs);
        // Fields 2 and 4 grant a skin group.
        for (int i = 0; i < Fields; ++i) {
            Progress::LevelData level;
            level._levelId = "field" + std::to_string(i + 1);
            level._hasSkinGroupToUnlock = i == 1 || i == 3;
            level._skinGroupToUnlock = level._hasSkinGroupToUnlock ? "group" : "";
            levels._levels.push_back(level);
        }
        levels.Invalidate();
        Engine::SceneObject& root = scene.CreateObject("Strip");
        strip = &scene.CreateObject("Levels").AddComponent<MainMenuLevels>();
        // The component sits on an object of its own; the fields are children of this root
        // instead.
        strip->worldRoot = &root.GetTransform();
        strip->moveSpeed = 1000.0f;
        for (int i = 0; i < Fields; ++i) {
            Engine::SceneObject& field = scene.CreateObject("Field", &root);
            auto& level = field.AddComponent<MenuLevel>();
            level.plant = &scene.CreateObject("Plant", &field).GetTransform();
            strip->menuLevels.push_back(&level);
        }
        // Counts the gifts made, so a test can tell a new gift from one taken back out of the
        // pool.
        strip->_giftPrefab = [this] {
            ++giftsMade;
            return &scene.CreateObject("Gift").AddComponent<GiftBox>();
        };
        strip->OnLevelSelected = [this](int field) { selected.push_back(field); };
    }
    void TearDown() override {
        subs.Dispose();
        Core::Hub::ResetForTests();
        Progress::GameData::ResetForTests();
    }
    // Runs snapping frames until the strip stops (at most frames of dt seconds).
    void Settle(float dt = 1.0f / 60.0f, int frames = 600) {
        // The frame limit, ten seconds at the default step, keeps a strip that never stops from
        // hanging the test. Reaching it raises no failure here, so callers check the end state
        // themselves.
        for (int i = 0; i < frames && strip->IsMoving(); ++i)
            strip->OnSystemUpdate(dt);
    }
    // Later fields need a lower strip: index 0 rests at 0 and index 3 at minus three spacings.
    // That is why a downward drag, with negative y, leads to the next field.
    float FieldY(int index) const { return -strip->dragLevelDeltaPos * static_cast<float>(index); }

    // The scene is constructed from the loop, so the loop has to be declared before it.
    Engine::AppLoop loop;
    Engine::Scene scene{loop};
    Progress::LevelsSettings levels;
    MainMenuLevels* strip = nullptr;
    std::vector<int> scrolls, selected;
    int giftsMade = 0;
    Rx::CompositeDisposable subs;
};

TEST_F(MainMenuLevelsTest, ADragSnapsToTheNeighbourInItsLastDirectionAndSpringsBackPastEitherEnd) {
    struct Case {
        const char* What;
        int From;                  // selected field index
        std::vector<float> Deltas; // drag steps (strip units, y)
        int To;
    };
    const Case cases[] = {
        {"down a little: the next field", 0, {-30.0f}, 1},
        {"up from the middle: the one before", 2, {40.0f}, 1},
        {"down, then back up at the end: the last step decides", 1, {-500.0f, 20.0f}, 0},
        {"up past the first field: back to it", 0, {60.0f, 60.0f}, 0},
        {"up then down past the first field's start: still the first", 0, {300.0f, -10.0f}, 0},
        {"down past the last field: stays on it", Fields - 1, {-50.0f}, Fields - 1},
        {"up from the last field: the one before", Fields - 1, {50.0f}, Fields - 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        strip->ForceGotoLevel(c.From);
        // Drops what the previous case reported, as all cases share one strip.
        selected.clear();
        strip->OnBeginDrag();
        for (float d : c.Deltas)
            strip->OnDrag({0.0f, d});
        strip->OnEndDrag();
        // The target is settled on release, before a single snapping frame has run.
        EXPECT_EQ(strip->SelectedIndex(), c.To);
        Settle();
        EXPECT_FALSE(strip->IsMoving());
        EXPECT_FLOAT_EQ(strip->StripY(), FieldY(c.To)) << "ends exactly on its field";
        // Comparing the whole list catches a missing report as well as a second one.
        EXPECT_EQ(selected, std::vector<int>{c.To + 1}) << "reported once, by number";
    }
}

TEST_F(MainMenuLevelsTest, TheStripIsHeldByTheFingerAndClampedPastEitherEnd) {
    strip->ForceGotoLevel(0);
    strip->OnBeginDrag();
    strip->OnDrag({0.0f, 5000.0f});
    EXPECT_FLOAT_EQ(strip->StripY(), strip->maxDeltaBorder);
    // Frames while the finger is down do not pull the strip back.
    strip->OnSystemUpdate(0.5f);
    EXPECT_FLOAT_EQ(strip->StripY(), strip->maxDeltaBorder);
    // Far beyond the last field, so the lower limit applies: the last field's position less the
    // same border.
    strip->OnDrag({0.0f, -50000.0f});
    EXPECT_FLOAT_EQ(strip->StripY(), FieldY(Fields - 1) - strip->maxDeltaBorder);
    // No snap has ended, because the finger was never lifted; the jump by ForceGotoLevel does not
    // count as a selection either.
    EXPECT_TRUE(selected.empty());
}

TEST_F(MainMenuLevelsTest, ALongSnapRunsFasterThanTheBaseSpeedAndAnnouncesWhereItGoes) {
    struct Case {
        int From, To;
        float Speed;
    };
    const float base = strip->moveSpeed;
    const float three = strip->dragLevelDeltaPos * 3.0f;
    // Beyond SnapSpeedDistance the speed grows in proportion to the way to go: twice that distance
    // runs at 2000 instead of 1000. A long snap therefore takes the same time whatever its length.
    const Case cases[] = {{0, 3, base * three / MainMenuLevels::SnapSpeedDistance},
                          {3, 0, base * three / MainMenuLevels::SnapSpeedDistance},
                          // Closer than the speed distance: the base speed, never slower.
                          {1, 1, base}};
    for (const Case& c : cases) {
        strip->ForceGotoLevel(c.From);
        scrolls.clear();
        strip->GotoLevel(c.To);
        EXPECT_FLOAT_EQ(strip->CurrentMoveSpeed(), c.Speed) << c.From << " to " << c.To;
        EXPECT_EQ(scrolls, std::vector<int>{c.To});
        // One frame moves it by the speed, towards its field.
        const float before = strip->StripY();
        // The step must be too short to reach the field, or the distance moved would be less than
        // speed times time.
        strip->OnSystemUpdate(0.01f);
        if (c.From != c.To) {
            EXPECT_NEAR(std::abs(strip->StripY() - before), c.Speed * 0.01f, 1e-3f);
        }
        Settle();
        EXPECT_FLOAT_EQ(strip->StripY(), FieldY(c.To));
    }
}

TEST_F(MainMenuLevelsTest, OpenFieldsShowTheirPlantAndLockedOnesAGiftWhenTheyGrantASkin) {
    struct Case {
        int LastOpen;
        std::vector<bool> Plants, Gifts;
    };
    // The order matters: the cases run on one strip, and the gift count at the end depends on what
    // earlier cases gave back.
    const Case cases[] = {
        {1, {true, false, false, false}, {false, true, false, true}},
        {2, {true, true, false, false}, {false, false, false, true}},
        {4, {true, true, true, true}, {false, false, false, false}},
        // Back to an earlier save: the gifts come back, from the pool.
        {1, {true, false, false, false}, {false, true, false, true}},
    };
    for (const Case& c : cases) {
        Progress::GameData::SetLastOpenLevel(
            levels._levels[static_cast<std::size_t>(c.LastOpen - 1)].LevelId());
        strip->Init(levels, c.LastOpen);
        EXPECT_EQ(strip->SelectedLevel(), c.LastOpen);
        for (int i = 0; i < Fields; ++i) {
            const MenuLevel& level = *strip->menuLevels[static_cast<std::size_t>(i)];
            EXPECT_EQ(level.PlantShown(), c.Plants[static_cast<std::size_t>(i)])
                << "open " << c.LastOpen << ", field " << i + 1;
            // Init shows open plants at full height at once; only GrowPlant animates them.
            EXPECT_FLOAT_EQ(level.PlantHeight(),
                            c.Plants[static_cast<std::size_t>(i)] ? level.maxScale : 0.0f);
            EXPECT_EQ(level.Gift() != nullptr, c.Gifts[static_cast<std::size_t>(i)])
                << "open " << c.LastOpen << ", field " << i + 1;
        }
    }
    // The first case makes gifts for fields 2 and 4, the next two give back one each, and the last
    // needs both again. Without reuse the count would be 4.
    EXPECT_EQ(giftsMade, 2) << "gifts given back are used again";
}

TEST_F(MainMenuLevelsTest, HidingAGiftFreesItAndAGrowingPlantRisesFromASproutToFullHeight) {
    Progress::GameData::SetLastOpenLevel("field1");
    strip->Init(levels, 1);
    GiftBox* gift = strip->menuLevels[1]->Gift();
    ASSERT_NE(gift, nullptr);
    // HideGiftAt takes field numbers from one, so with four fields these lie just below and just
    // above the range.
    for (int field : {0, 5}) // outside the list: nothing
        strip->HideGiftAt(field);
    EXPECT_EQ(strip->menuLevels[1]->Gift(), gift);
    strip->HideGiftAt(2);
    EXPECT_EQ(strip->menuLevels[1]->Gift(), nullptr);
    // The pointer is still good after hiding, since the gift is kept, inactive, for the next field
    // that needs one.
    EXPECT_TRUE(gift->IsAvailable());
    EXPECT_FALSE(gift->Object().ActiveSelf());

    MenuLevel& level = *strip->menuLevels[1];
    strip->GrowPlant(2);
    EXPECT_TRUE(level.PlantShown());
    EXPECT_LT(level.PlantHeight(), 0.05f);
    float last = level.PlantHeight();
    for (int i = 0; i < 60; ++i) {
        // Growth advances with the loop's frames, not with the strip's OnSystemUpdate called by
        // hand as in the snapping tests.
        loop.RunFrame();
        EXPECT_GE(level.PlantHeight(), last);
        last = level.PlantHeight();
    }
    EXPECT_FLOAT_EQ(level.PlantHeight(), level.maxScale) << "grown within a second";
}

} // namespace
