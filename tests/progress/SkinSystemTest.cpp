// The user's skin through starts and menus, groups unlocked by levels (also for
// saves made before levels granted skins), the skin screen's group change, and
// the variants handed to rivals.
#include "ProgressFixture.h"

#include "core/signals/SkinUnlockTrackingData.h"
#include "engine/app/AppLoop.h"
#include "engine/app/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "progress/ContentError.h"
#include "progress/ISkinPreview.h"
#include "progress/LevelsSettings.h"
#include "progress/SkinGroupList.h"
#include "progress/SkinSystem.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace Progress;

namespace {

// Remembers what the main menu's harvester view was asked to show.
class PreviewProbe : public ISkinPreview {
public:
    void ShowSkin(const SkinGroup&, const SkinData& skin, bool animate) override {
        Shown = skin.IdText();
        Animated = animate;
    }
    std::string Shown;
    bool Animated = false;
};

// Four groups of four variants ("basic" the default); six levels, of which
// levels 2, 4 and 6 grant "farm", "sun" and "moon".
class SkinSystemTest : public ProgressTests::ProgressFixture {
protected:
    // Some tests call this and TearDown by hand to get several starts in one test. Groups and
    // levels are therefore replaced outright: levels pushed onto an old list would otherwise add
    // up.
    void SetUp() override {
        ProgressFixture::SetUp();
        groups = std::make_unique<SkinGroupList>();
        levels = LevelsSettings();
        for (const char* id : {"basic", "farm", "sun", "moon"}) {
            SkinGroup& g = groups->AddGroup(id);
            g._skinName = std::string("Skin_") + id;
            // The number in the id equals the variant's place in its group, so sun_2 has index 2;
            // the tests rely on this.
            for (int i = 0; i < 4; ++i)
                g.AddSkin(SkinData(std::string(id) + "_" + std::to_string(i)));
        }
        for (int n = 1; n <= 6; ++n) {
            LevelData level;
            level._levelId = "l" + std::to_string(n);
            const char* grant = n == 2 ? "farm" : n == 4 ? "sun" : n == 6 ? "moon" : "";
            level._skinGroupToUnlock = grant;
            level._hasSkinGroupToUnlock = *grant != '\0';
            levels._levels.push_back(level);
        }
        levels.Init();
    }
    // The scene goes first because its SkinSystem component holds raw pointers to the groups,
    // levels and preview. The system pointer is then cleared, since the component it named is gone
    // and a test may ask whether a system was started.
    void TearDown() override {
        scene.reset();
        system = nullptr;
        SkinSystem::ResetForTests();
        Engine::Random::ResetForTests();
        ProgressFixture::TearDown();
    }

    // The application's start: the system is created, then started on the first frame.
    SkinSystem& Start() {
        scene = std::make_unique<Engine::Scene>(loop);
        Engine::SceneObject& obj = scene->CreateObject("SkinSystem");
        // Off while it is being assembled, so the component has its groups, levels and preview
        // before the object becomes active; the frame run afterwards lets its start take place.
        obj.SetActive(false);
        system = &obj.AddComponent<SkinSystem>();
        system->_skinGroups = groups.get();
        system->_levelSettings = &levels;
        system->_playerHarvesterUI = &preview;
        obj.SetActive(true);
        loop.RunFrame();
        return *system;
    }
    // Redraws the user's variant until it is index.
    void PutUserOn(int index) {
        // Each pass applies the default group again to get a new draw. The limit of 100 keeps a
        // draw that never reaches the index from looping forever; the assertion then reports it.
        for (int i = 0; i < 100 && SkinSystem::CurrentSkinIndex() != index; ++i)
            system->SetSkinGroupTo(*groups->DefaultSkinGroup(), false, true);
        ASSERT_EQ(SkinSystem::CurrentSkinIndex(), index);
    }
    std::vector<int> RivalIndexes(int rivals) {
        std::vector<int> out;
        for (int i = 0; i < rivals; ++i) {
            const SkinData* skin = SkinSystem::GetRandomSkinNoRepeat();
            EXPECT_NE(skin, nullptr);
            // A missing skin is entered as -1, so the list keeps one entry per rival and the
            // comparison fails instead of dereferencing null.
            out.push_back(skin ? skin->IndexInGroup() : -1);
        }
        return out;
    }
    std::set<std::string> Unlocked() const {
        std::set<std::string> out;
        for (const SkinGroup& g : groups->AllGroups())
            if (g.IsUnlocked()) out.insert(g.IdText());
        return out;
    }

    std::unique_ptr<SkinGroupList> groups;
    LevelsSettings levels;
    PreviewProbe preview;
    Engine::AppLoop loop;
    std::unique_ptr<Engine::Scene> scene;
    SkinSystem* system = nullptr;
};

TEST_F(SkinSystemTest, StartAppliesTheSavedGroupAndUnlocksWhatTheOpenLevelsGranted) {
    struct Case {
        const char* name;
        const char* lastOpenLevel; // saved before this start
        const char* savedGroup;
        const char* applied;
        std::set<std::string> unlocked;
    };
    // In the second case l5 is open, so the grants of levels 2 and 4 apply, giving farm and sun,
    // while moon waits for level 6. The third case stops exactly at level 4, whose own grant
    // counts too.
    const Case cases[] = {
        {"first start", "", "", "basic", {"basic"}},
        {"a save made before levels granted skins", "l5", "", "basic", {"basic", "farm", "sun"}},
        {"the group chosen last time", "l4", "sun", "sun", {"basic", "farm", "sun"}},
        {"a saved group that no longer exists", "l1", "retired", "basic", {"basic"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        GameData::SetLastOpenLevel(c.lastOpenLevel);
        GameData::SetCurrentSkinGroup(FixedString64(c.savedGroup));
        Start();
        ASSERT_NE(SkinSystem::CurrentSkinGroup(), nullptr);
        EXPECT_EQ(SkinSystem::CurrentSkinGroup()->IdText(), c.applied);
        EXPECT_EQ(SkinSystem::CurrentSkin()->Group(), SkinSystem::CurrentSkinGroup());
        EXPECT_EQ(GameData::CurrentSkinGroup().ToString(), c.applied) << "the applied group is saved";
        EXPECT_EQ(Unlocked(), c.unlocked);
        EXPECT_EQ(preview.Shown, SkinSystem::CurrentSkin()->IdText());
        TearDown();
    }
}

TEST_F(SkinSystemTest, FirstStartsDrawEveryVariantOfTheDefaultGroup) {
    std::set<int> drawn;
    for (std::uint64_t seed = 0; seed < 24; ++seed) {
        TearDown();
        SetUp();
        // Seeded after SetUp, as the TearDown above resets the generator, and before Start, where
        // the variant is drawn.
        Engine::Random::InitState(seed);
        Start();
        drawn.insert(SkinSystem::CurrentSkinIndex());
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(SkinSystemTest, ThreeRivalsGetTheThreeIndexesTheUserDoesNotWearOnceEach) {
    for (std::uint64_t seed = 0; seed < 12; ++seed) {
        SCOPED_TRACE(seed);
        Engine::Random::InitState(seed);
        // Only the first seed starts a system; later ones go on with the same one, so indexes
        // handed out in an earlier round must have been freed by the menu.
        if (!system) Start();
        PutUserOn(2);
        std::vector<int> got = RivalIndexes(3);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, (std::vector<int>{0, 1, 3}));
        // Back to the menu: every index is free again, and the user wears a new variant.
        const int before = SkinSystem::CurrentSkinIndex();
        Core::Hub::MainMenuEntered.Fire();
        EXPECT_NE(SkinSystem::CurrentSkinIndex(), before);
    }
}

TEST_F(SkinSystemTest, MoreRivalsThanFreeIndexesStartAFreshCycleWithoutTheUsersIndexOrARepeatedLook) {
    Start();
    PutUserOn(1);
    // A look is a group and an index together. With index 1 taken by the user, a group offers
    // three looks, so nine different ones need at least three of the four groups.
    std::set<std::pair<const SkinGroup*, int>> looks;
    for (int i = 0; i < 9; ++i) {
        const SkinData* skin = SkinSystem::GetRandomSkinNoRepeat();
        ASSERT_NE(skin, nullptr);
        EXPECT_NE(skin->IndexInGroup(), 1) << "rival " << i;
        EXPECT_TRUE(looks.emplace(skin->Group(), skin->IndexInGroup()).second) << "rival " << i;
    }
    // The next match's roster starts from free indexes again, the user keeping its variant.
    Core::Hub::ResetGameplayData.Fire();
    // Unlike entering the main menu, this event must not draw a new variant for the user.
    EXPECT_EQ(SkinSystem::CurrentSkinIndex(), 1);
    std::vector<int> got = RivalIndexes(3);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{0, 2, 3}));
}

TEST_F(SkinSystemTest, TheSkinScreensGroupChangeKeepsTheVariantIndex) {
    Start();
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        PutUserOn(index);
        SkinGroup* moon = groups->GetGroupById("moon");
        Core::Hub::ChangeSkinTo.Fire(moon, false);
        EXPECT_EQ(SkinSystem::CurrentSkinGroup(), moon);
        EXPECT_EQ(SkinSystem::CurrentSkinIndex(), index);
        EXPECT_EQ(SkinSystem::CurrentSkin(), moon->GetSkinAt(index));
        EXPECT_EQ(GameData::CurrentSkinGroup().ToString(), "moon");
        EXPECT_EQ(preview.Shown, "moon_" + std::to_string(index));
        EXPECT_FALSE(preview.Animated) << "the flag tells the view whether to animate";
        // Goes back to the default group so that the next pass changes group again, and passes
        // true so that a later false is not left over from this pass.
        Core::Hub::ChangeSkinTo.Fire(groups->DefaultSkinGroup(), true);
    }
}

TEST_F(SkinSystemTest, UnlockingALevelUnlocksAppliesAndReportsItsGroup) {
    Start();
    std::vector<Analytics::SkinUnlockTrackingData> reported;
    Rx::Subscription track = Core::Hub::TrackSkinUnlocked.Subscribe(
        [&](const Analytics::SkinUnlockTrackingData* d) { reported.push_back(*d); });
    PutUserOn(3);
    // Takes one index for a rival before the unlock, so the final check can tell whether the
    // unlock freed it.
    SkinSystem::GetRandomSkinNoRepeat();

    Core::Hub::LevelUnlocked.Fire(levels.GetLevelDataAt(3)); // grants nothing
    EXPECT_EQ(SkinSystem::CurrentSkinGroup()->IdText(), "basic");
    EXPECT_TRUE(reported.empty());

    Core::Hub::LevelUnlocked.Fire(levels.GetLevelDataAt(4));
    EXPECT_TRUE(groups->GetGroupById("sun")->IsUnlocked());
    EXPECT_EQ(SkinSystem::CurrentSkinGroup()->IdText(), "sun");
    EXPECT_NE(SkinSystem::CurrentSkinIndex(), 3) << "a newly drawn variant";
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].SkinType, "harvester");
    EXPECT_EQ(reported[0].SkinName, "Skin_sun");
    EXPECT_EQ(reported[0].SkinRarity, "default");
    EXPECT_EQ(reported[0].UnlockType, "level_completion");
    // The rivals' indexes were freed: three rivals get the other three once each.
    std::vector<int> got = RivalIndexes(3);
    std::sort(got.begin(), got.end());
    std::vector<int> others;
    // The new variant is random, so the expected indexes are worked out from it: a user on 1
    // leaves 0, 2 and 3.
    for (int i = 0; i < 4; ++i)
        if (i != SkinSystem::CurrentSkinIndex()) others.push_back(i);
    EXPECT_EQ(got, others);
    // The handler writes to the local list by reference, so it is detached before the test ends.
    track.Dispose();
}

TEST_F(SkinSystemTest, SkinsAreFoundByIdAndUnknownIdsGiveNone) {
    Start();
    ASSERT_NE(SkinSystem::GetSkinDataById("sun_2"), nullptr);
    EXPECT_EQ(SkinSystem::GetSkinDataById("sun_2")->Group(), groups->GetGroupById("sun"));
    EXPECT_EQ(SkinSystem::GetSkinDataById("sun_2")->IndexInGroup(), 2);
    // The group exists but has variants 0 to 3 only, so a matching prefix is not enough.
    EXPECT_EQ(SkinSystem::GetSkinDataById("sun_9"), nullptr);
    EXPECT_EQ(SkinSystem::GetSkinDataById(""), nullptr);
}

TEST(SkinGroupTest, PickRandomNoRepeatNeverGivesTheCurrentIndexUnlessItIsTheOnlyOne) {
    struct Case {
        int variants;
        int current;
        std::set<int> possible;
    };
    // A current index of -1 rules nothing out, so all variants are possible. With one variant and
    // current 0, the same index has to come back, as there is no other.
    const Case cases[] = {{1, 0, {0}}, {1, -1, {0}}, {2, 0, {1}}, {4, 2, {0, 1, 3}}, {4, -1, {0, 1, 2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.variants << " variants, current " << c.current);
        SkinGroup group("g");
        for (int i = 0; i < c.variants; ++i)
            group.AddSkin(SkinData("g_" + std::to_string(i)));
        std::set<int> seen;
        // With four equally likely indexes, the chance that 64 draws miss one is about 4 in 100
        // million, so the set can be compared exactly.
        for (int draw = 0; draw < 64; ++draw) {
            // Set anew for each draw because PickRandomNoRepeat writes the chosen index back;
            // otherwise a draw would exclude the previous result instead of the case's index.
            int index = c.current;
            const SkinData* skin = group.PickRandomNoRepeat(index);
            ASSERT_NE(skin, nullptr);
            EXPECT_EQ(skin->IndexInGroup(), index);
            seen.insert(index);
        }
        EXPECT_EQ(seen, c.possible);
    }
}

TEST(SkinGroupListTest, AModelCheckNamesTheGroupFileTheSkinsKeyAndTheModel) {
    SkinGroupList list;
    const std::filesystem::path dir = ProgressTests::AssetsDir() / SkinGroupList::Folder;
    SkinGroupList::Load(dir, list);
    try {
        // The callback's answer is the verdict: an empty text accepts the model, any other text is
        // the reason and closes the error message.
        list.CheckModels([](const std::string& model, SkinGroupList::ModelUse use) -> std::string {
            return use == SkinGroupList::ModelUse::Reel && model == "reel_comet" ? "no such model" : "";
        });
        ADD_FAILURE() << "passed";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()),
                  (dir / "comet.json").string() + ": skins[0].reelModel: \"reel_comet\": no such model");
    }
    // The same list passes when every model is accepted, so the error above came from the
    // callback's one refusal.
    EXPECT_NO_THROW(
        list.CheckModels([](const std::string&, SkinGroupList::ModelUse) { return std::string(); }));
}

} // namespace
