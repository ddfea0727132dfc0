/*
 * Exercises the one static GameData record: its defaults, its trip through the preferences store
 * as JSON text under "gamedata", its handling of damaged text, and the rules for harvests, level
 * unlocks, A/B groups and hub events. Because the record is static, OpenPreferences plays the part
 * of a restart by resetting it and reopening the store from the same folder. The record is then
 * read at its first use, so what a test wants to find after a restart must be saved first, and
 * reopening without a save throws changes away.
 */
#include "ProgressFixture.h"

#include "progress/LevelsSettings.h"
#include "progress/PlantData.h"

#include "support/LogCapture.h"
#include "support/SavedRecordKeys.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

using Progress::GameData;
using Progress::PlantMetaData;

namespace {

// The two plants are made from an id alone, which is enough for the harvest counters, so no
// content has to be loaded. Unlock conditions in the tests point at these members, which live as
// long as the test does.
class GameDataTest : public ProgressTests::ProgressFixture {
protected:
    Progress::PlantData wheat{"wheat"};
    Progress::PlantData corn{"corn"};
};

// Returns the top-level keys in the order in which they stand in the text. This needs
// ordered_json, since plain nlohmann::json would return them sorted and hide a wrong order.
std::vector<std::string> KeysInOrder(const std::string& text) {
    std::vector<std::string> keys;
    // Kept in a named variable because items() refers to the document and does not keep it alive.
    const auto doc = nlohmann::ordered_json::parse(text);
    for (const auto& [key, value] : doc.items())
        keys.push_back(key);
    return keys;
}

} // namespace

TEST_F(GameDataTest, FirstStartGivesTheDefaultRecord) {
    auto& d = GameData::Data();
    EXPECT_EQ(d.playerName, "玩家");
    EXPECT_TRUE(d.isSfxOn && d.isMusicOn && d.isVibroOn);
    EXPECT_EQ(d.lastOpenLevel, 1);
    // The record holds a level number, which starts at 1, while this call returns a level id,
    // which starts empty. LevelsSettings::GetLevelNumber maps an empty id to level 1, so the two
    // agree.
    EXPECT_EQ(GameData::LastOpenLevel(), "");
    EXPECT_TRUE(d.HarvestedPlantsData.empty());
    EXPECT_TRUE(GameData::BestLookup().empty());
    EXPECT_TRUE(GameData::CurrentSkinGroup().IsEmpty());
    EXPECT_FALSE(GameData::ColourBlindSafe());
}

// Sets a value in many kinds of field, looks at the saved text itself, then restarts and reads the
// values back. The first half guards the stored format, the second the round trip.
TEST_F(GameDataTest, SaveWritesKeysInDeclarationOrderAndLoadsBackEveryValue) {
    // The quotes need escaping in JSON and the umlaut takes more than one byte, so both paths are
    // covered.
    GameData::SetPlayerName("Anna \"Ä\"");
    GameData::SetIsVibroOn(false);
    // L2 is set before L1, yet L1 is expected as entry 0 of the saved list below: the list does
    // not follow the order of the calls.
    GameData::SetBestPercentLevel("L2", 37.5f);
    GameData::SetBestPercentLevel("L1", 0.1f);
    GameData::UnlockSkinGroup("sunrise");
    GameData::AddHarvestedPlant(wheat, 120);
    // Too large for 32 bits, so a field or a conversion through int would damage it.
    GameData::SetRateUsLastCancelTime(1'700'000'000'123LL);
    GameData::SetCurrentSkinGroup("sunrise");
    GameData::GDPRData().GDPRShown = true;
    GameData::SetTotalSessionsPlayed(4);
    GameData::SetColourBlindSafe(true);
    GameData::SetReducedMotion(true);
    GameData::SetTextScale(150);
    ASSERT_TRUE(GameData::Save());

    std::string text = prefs->GetString("gamedata");
    auto keys = KeysInOrder(text);
    // The whole list is compared in order, so a renamed, added, dropped or moved key fails here.
    EXPECT_EQ(keys, TestSupport::SavedRecordKeys());
    auto j = nlohmann::ordered_json::parse(text);
    // The nested object is dumped and parsed again so that the same helper can read it; the
    // ordered type keeps its key order through both steps.
    EXPECT_EQ(KeysInOrder(j["HarvestedPlantsData"][0].dump()), (std::vector<std::string>{"id", "count"}));
    EXPECT_EQ(KeysInOrder(j["GDPRData"].dump()),
              (std::vector<std::string>{"GDPRShown", "PrivacyUserConsent"}));
    // Widened to double without care, 0.1f would be written as 0.10000000149011612.
    EXPECT_EQ(j["LevelToBest"][0].dump(), R"({"Id":"L1","Best":0.1})") << "floats keep their short form";
    EXPECT_EQ(j["LastCancelTime"].dump(), "1700000000123");

    OpenPreferences(); // a new start reads the file back
    EXPECT_EQ(GameData::PlayerName(), "Anna \"Ä\"");
    EXPECT_FALSE(GameData::IsVibroOn());
    EXPECT_FLOAT_EQ(GameData::GetBestPercentOfLevel("L2"), 37.5f);
    EXPECT_TRUE(GameData::IsSkinUnlocked("sunrise"));
    // A group that was never unlocked must stay locked after loading.
    EXPECT_FALSE(GameData::IsSkinUnlocked("farmhand"));
    EXPECT_EQ(GameData::GetHarvestedPlantCount(wheat), 120);
    EXPECT_EQ(GameData::RateUsLastCancelTime(), 1'700'000'000'123LL);
    EXPECT_EQ(GameData::CurrentSkinGroup().View(), "sunrise");
    EXPECT_TRUE(GameData::GDPRData().GDPRShown);
    EXPECT_EQ(GameData::TotalSessionsPlayed(), 4);
    EXPECT_TRUE(GameData::ColourBlindSafe());
    EXPECT_TRUE(GameData::ReducedMotion());
    EXPECT_EQ(GameData::TextScale(), 150);
    // 110 is refused by an exception, and the 150 checked next shows that the refused value did
    // not reach the record.
    EXPECT_THROW(GameData::SetTextScale(110), std::invalid_argument);
    EXPECT_EQ(GameData::TextScale(), 150);
}

// Each case stores damaged text, restarts, and expects playable defaults, a single logged error
// and the original text kept under a second key. A save afterwards must leave that kept text
// alone.
TEST_F(GameDataTest, UnreadableStoredTextIsKeptAsideWithOneErrorAndNothingIsLost) {
    struct Case {
        const char* name;
        std::string text;
        // Whether "Bo" survives. Text that does not parse, or is not an object, gives a record of
        // defaults; one bad field costs that field and the others are kept.
        bool keepsGoodFields;
    };
    // The two huge numbers fail at different stages. 1e999 does not fit a double, so the parser
    // rejects the whole text. 1e300 does fit and parses, but is too large for the float it is
    // meant for, so just that field is lost.
    const Case cases[] = {
        {"not JSON", "{\"playerName\": \"Bo\", ", false},
        {"a number beyond a double", R"({"playerName": "Bo", "LastCancelTime": 1e999})", false},
        {"JSON but not an object", "[1,2,3]", false},
        {"a field of the wrong type", R"({"playerName": "Bo", "TotalSessionsPlayed": "many"})", true},
        {"a text size not offered", R"({"playerName": "Bo", "textScale": 130})", true},
        {"a best beyond float's range",
         R"({"playerName": "Bo", "LevelToBest": [{"Id": "L1", "Best": 1e300}]})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The text must reach the disk before the restart, because OpenPreferences builds its
        // store from the folder.
        prefs->SetString("gamedata", c.text);
        ASSERT_TRUE(prefs->Flush());
        OpenPreferences();
        // Still early enough to catch the error: the stored text is read by the first getter
        // below, not by OpenPreferences.
        TestSupport::LogCapture log;
        EXPECT_EQ(GameData::PlayerName(), c.keepsGoodFields ? "Bo" : "玩家");
        EXPECT_EQ(GameData::TotalSessionsPlayed(), 0);
        EXPECT_EQ(GameData::TextScale(), 100);
        // Three getters have run by now, yet one error is expected: the damage is reported at the
        // load and not at each access.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("gamedata"), std::string::npos);

        std::string asideKey;
        // Only the prefix of the key is fixed, so it has to be searched for. rfind with position 0
        // tests whether the key starts with the prefix.
        for (const auto& k : prefs->Keys())
            if (k.rfind(GameData::UnreadableKeyPrefix, 0) == 0) asideKey = k;
        ASSERT_FALSE(asideKey.empty());
        EXPECT_EQ(prefs->GetString(asideKey), c.text);

        // The game plays on and saves; the kept text survives on disk.
        GameData::SetTotalSessionsPlayed(1);
        ASSERT_TRUE(GameData::Save());
        // A second store on the same folder sees what Save put on disk, not what `prefs` holds in
        // memory.
        Engine::PreferencesStore reread(dir.Path());
        EXPECT_EQ(reread.GetString(asideKey), c.text);
        EXPECT_EQ(nlohmann::json::parse(reread.GetString("gamedata"))["TotalSessionsPlayed"], 1);
        // Removes the kept text so that the next case's search can find only its own. The removal
        // is not flushed here; the next case flushes after storing its text.
        for (const auto& k : prefs->Keys())
            if (k != "gamedata") prefs->DeleteKey(k);
    }
}

TEST_F(GameDataTest, MissingAndUnknownKeysKeepDefaults) {
    // Three harmless differences in one text: most keys are absent, one is unknown, and one is
    // null, which counts as absent. The empty error log below separates them from damage.
    prefs->SetString("gamedata", R"({"playerName": "Bo", "someFutureKey": [1], "LevelToBest": null})");
    ASSERT_TRUE(prefs->Flush());
    OpenPreferences();
    TestSupport::LogCapture log;
    EXPECT_EQ(GameData::PlayerName(), "Bo");
    EXPECT_TRUE(GameData::IsSfxOn());
    EXPECT_TRUE(GameData::BestLookup().empty());
    EXPECT_FALSE(GameData::ColourBlindSafe()) << "a save from before the switch existed";
    // Saves from before the comfort settings start with them off.
    EXPECT_FALSE(GameData::ReducedMotion());
    EXPECT_EQ(GameData::TextScale(), 100);
    EXPECT_TRUE(log.Errors().empty());
}

// Plants on the non-transferred list are added to the harvest when the record is next loaded: 3
// corn held plus 12 listed makes 15. The list must be emptied at the same moment.
TEST_F(GameDataTest, NonTransferredPlantsAreCreditedOnceAtTheNextStart) {
    GameData::AddHarvestedPlant(corn, 3);
    GameData::NonTransferredPlants().push_back({"corn", 12});
    GameData::NonTransferredPlants().push_back({"wheat", 5});
    ASSERT_TRUE(GameData::Save());
    OpenPreferences();
    EXPECT_EQ(GameData::GetHarvestedPlantCount(corn), 15);
    EXPECT_EQ(GameData::GetHarvestedPlantCount(wheat), 5);
    EXPECT_TRUE(GameData::NonTransferredPlants().empty());
    // Saves the emptied list and starts once more. If the old list were still stored, corn would
    // be credited again and reach 27.
    ASSERT_TRUE(GameData::Save());
    OpenPreferences();
    EXPECT_EQ(GameData::GetHarvestedPlantCount(corn), 15);

    // A stored count near the top of int: the credit stops there rather than wrapping below zero.
    GameData::AddHarvestedPlant(wheat, std::numeric_limits<int>::max() - 5);
    // Wheat stood at 5 and has just gained the maximum less 5, so it is exactly at the top of int.
    // Crediting 12 more must leave it there.
    GameData::NonTransferredPlants().push_back({"wheat", 12});
    ASSERT_TRUE(GameData::Save());
    OpenPreferences();
    EXPECT_EQ(GameData::GetHarvestedPlantCount(wheat), std::numeric_limits<int>::max());
}

// The opposite of a restart: the event discards the list without crediting it, so corn stays at 0.
TEST_F(GameDataTest, EnteringTheMainMenuDropsTheNonTransferredList) {
    GameData::Create();
    GameData::NonTransferredPlants().push_back({"corn", 12});
    Core::Hub::MainMenuEntered.Fire();
    EXPECT_TRUE(GameData::NonTransferredPlants().empty());
    EXPECT_EQ(GameData::GetHarvestedPlantCount(corn), 0);
}

TEST_F(GameDataTest, BestPercentOnlyRises) {
    struct Case {
        float first, second, expected;
    };
    // Covers a lower, an equal and a higher second value, and a negative one that must not push a
    // best of 0 below zero.
    const Case cases[] = {{50, 40, 50}, {50, 50, 50}, {50, 60, 60}, {0, -5, 0}};
    for (const auto& c : cases) {
        // Nothing was saved, so reopening drops the best set by the previous case.
        OpenPreferences();
        GameData::SetBestPercentLevel("L", c.first);
        GameData::SetBestPercentLevel("L", c.second);
        EXPECT_FLOAT_EQ(GameData::GetBestPercentOfLevel("L"), c.expected) << c.first << " then " << c.second;
    }
    // A level with no entry reads as 0, the same as one whose best is 0.
    EXPECT_FLOAT_EQ(GameData::GetBestPercentOfLevel("unknown"), 0.0f);
}

TEST_F(GameDataTest, AllHarvestedNeedsEveryConditionMet) {
    using Conditions = std::vector<Progress::UnlockPlantInfo>;
    struct Case {
        const char* name;
        std::vector<PlantMetaData> harvest;
        Conditions conditions;
        bool expected;
    };
    // An empty list of conditions counts as not met, where a plain "all of" test over an empty
    // list would say true. An amount equal to the condition is enough: 100 of 100 passes and 99
    // does not.
    const Case cases[] = {
        {"exactly enough", {{"wheat", 100}}, {{&wheat, 100}}, true},
        {"one short", {{"wheat", 99}}, {{&wheat, 100}}, false},
        {"no harvest at all", {}, {{&wheat, 100}}, false},
        {"no conditions", {{"wheat", 100}}, {}, false},
        {"second kind missing", {{"wheat", 500}}, {{&wheat, 100}, {&corn, 1}}, false},
        {"both met", {{"corn", 1}, {"wheat", 500}}, {{&wheat, 100}, {&corn, 1}}, true},
    };
    for (const auto& c : cases) {
        OpenPreferences();
        GameData::AddMergeHarvestedPlants(c.harvest);
        EXPECT_EQ(GameData::AllHarvested(c.conditions), c.expected) << c.name;
    }
}

// A level opens on its own conditions, not on those of the level before it: reaching "b" takes the
// 100 wheat listed under "b".
TEST_F(GameDataTest, UnlockingLevelsFollowsTheHarvestAndResetsIt) {
    Progress::LevelsSettings levels;
    levels._levels.resize(3);
    levels._levels[0]._levelId = "a";
    levels._levels[1]._levelId = "b";
    levels._levels[1]._unlockPlants = {{&wheat, 100}};
    levels._levels[2]._levelId = "c";
    levels._levels[2]._unlockPlants = {{&corn, 10}};

    // One short of the 100 needed. No level has been opened yet, so the search for the next level
    // starts from the first.
    GameData::AddHarvestedPlant(wheat, 99);
    EXPECT_FALSE(GameData::UnlockNextLevel(levels));
    GameData::AddHarvestedPlant(wheat, 1);
    // Corn is not needed for "b". It is harvested to show that the unlock clears the whole harvest
    // and not just the plants it asked for.
    GameData::AddHarvestedPlant(corn, 4);
    GameData::SetRateUsFirstCancel(true);
    EXPECT_TRUE(GameData::UnlockNextLevel(levels));
    EXPECT_EQ(GameData::LastOpenLevel(), "b");
    EXPECT_EQ(GameData::GetHarvestedPlantCount(wheat), 0);
    EXPECT_EQ(GameData::GetHarvestedPlantCount(corn), 0);
    EXPECT_EQ(GameData::RateUsLevelUnlocks(), 1);

    // Opens "c" although it asks for 10 corn and the harvest has just been reset to 0: the debug
    // call skips the conditions.
    GameData::DebugUnlockNextLevel(levels);
    EXPECT_EQ(GameData::LastOpenLevel(), "c");
    GameData::DebugUnlockNextLevel(levels); // clamped to the last level
    EXPECT_EQ(GameData::LastOpenLevel(), "c");
    // An index below the list is clamped to the first level, as one past its end is clamped to the
    // last.
    GameData::UnlockLevel(-4, levels);
    EXPECT_EQ(GameData::LastOpenLevel(), "a");
}

TEST_F(GameDataTest, CombinedABChangesQueueRemoveThenAdd) {
    struct Case {
        const char* name;
        std::string oldCombined, test, group;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    // Leaving a group queues a removal of the old pair before the new one is added. Letter case is
    // ignored when comparing, so "T1:A" and "t1:a" queue nothing, though the stored text still
    // takes the new spelling. An old value that is empty or "UNDEFINED" leaves nothing to remove.
    const Case cases[] = {
        {"group changes", "t1:a", "t1", "b", {{"remove", "t1:a"}, {"add", "t1:b"}}},
        {"only letter case differs", "T1:A", "t1", "a", {}},
        {"first assignment", "", "t1", "a", {{"add", "t1:a"}}},
        {"old was undefined", "UNDEFINED", "t1", "a", {{"add", "t1:a"}}},
    };
    for (const auto& c : cases) {
        OpenPreferences();
        GameData::Data().CombinedAB = c.oldCombined;
        GameData::SetCurrentABTest(c.test);
        GameData::SetCurrentABGroup(c.group);
        // Builds the combined text from the test and the group, so both have to be set before this
        // call.
        GameData::UpdateABCombined();
        std::vector<std::pair<std::string, std::string>> got;
        // Taking the records also empties the queue, which the last check of the loop confirms.
        for (const auto& r : GameData::TakePendingABRecords())
            got.emplace_back(r.Action, r.CombinedAB);
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_EQ(GameData::CombinedAB(), c.test + ":" + c.group) << c.name;
        EXPECT_TRUE(GameData::TakePendingABRecords().empty());
    }
}

TEST_F(GameDataTest, HubChannelsAroundSwitchesAndSaving) {
    std::vector<bool> muted;
    auto a = Core::Hub::SFXMuteStateChanged.Subscribe([&](bool on) { muted.push_back(on); });
    // A listener of PrepareSave may still write into the record.
    auto b = Core::Hub::PrepareSave.Subscribe([] { GameData::SetStartBigger(true); });
    // Listeners receive the new "on" value, so switching the sound off sends false, despite the
    // channel being named after muting.
    GameData::SetIsSfxOn(false);
    EXPECT_EQ(muted, std::vector<bool>{false});
    std::vector<bool> safe;
    auto c = Core::Hub::ColourBlindSafeChanged.Subscribe([&](bool on) { safe.push_back(on); });
    GameData::SetColourBlindSafe(true);
    // Setting the value it already has must stay silent, so three calls give two events.
    GameData::SetColourBlindSafe(true);
    GameData::SetColourBlindSafe(false);
    EXPECT_EQ(safe, (std::vector<bool>{true, false})) << "only changes are announced";
    c.Dispose();
    // Fires PrepareSave before the record is turned into text. That is how the StartBigger value
    // set by the listener gets into the saved JSON checked below.
    ASSERT_TRUE(GameData::Save());
    auto j = nlohmann::json::parse(prefs->GetString("gamedata"));
    EXPECT_EQ(j["StartBigger"], true);
    EXPECT_EQ(j["isSfxOn"], false);
    // The lambda refers to a local of this test while the hub's channels are static, so the
    // subscription has to end before the test returns.
    a.Dispose();
    b.Dispose();
}
