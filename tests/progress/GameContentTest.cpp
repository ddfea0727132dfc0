/*
 * Feeds the game's JSON content to GameContent::Load and checks what comes back, first with the
 * real assets folder and then with altered copies of it. The untouched content must load and its
 * lookups must agree with its lists. For the failures, CopyWith writes a copy with one file edited
 * into the test's temp folder, and Load must answer with a ContentError that gives the file and
 * the place in it. Load takes a whole folder, so a copy is complete even when a test cares about
 * one file, and the real assets are never written to.
 */
#include "ProgressFixture.h"

#include "progress/ContentError.h"
#include "progress/GameContent.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <limits>

using namespace Progress;

namespace {

// Adds content editing to the base fixture, whose temp folder receives the copies. The base also
// resets the progress statics around each test, which matters here because a successful Load
// leaves its config reachable through GameConfig::Instance().
class GameContentTest : public ProgressTests::ProgressFixture {
protected:
    // A copy of the game's assets in the temp folder, with one file edited.
    std::filesystem::path CopyWith(const char* file,
                                   const std::function<void(nlohmann::ordered_json&)>& edit) {
        // The same folder is used by each call within a test. Copying all the files again is what
        // undoes the previous edit: the "corn2" written for the first case is gone when the second
        // one runs.
        std::filesystem::path out = dir.Path() / "assets";
        // Not an error if the folder already exists, which is so from the second call on.
        std::filesystem::create_directories(out);
        // This iterator does not descend into subfolders, so it picks up just the top-level JSON
        // files. The skins folder is copied separately below.
        for (const auto& e : std::filesystem::directory_iterator(ProgressTests::AssetsDir()))
            if (e.path().extension() == ".json")
                std::filesystem::copy_file(e.path(), out / e.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
        // Without overwrite_existing a second call in the same test would throw, since the skin
        // files are already there.
        std::filesystem::copy(ProgressTests::AssetsDir() / SkinGroupList::Folder, out / SkinGroupList::Folder,
                              std::filesystem::copy_options::overwrite_existing |
                                  std::filesystem::copy_options::recursive);
        // Reads the copy, not the original. `file` may include a subfolder, as in
        // "skins/comet.json".
        std::ifstream in(out / file);
        // The ordered type keeps the keys in file order when the document is written back; plain
        // nlohmann::json would sort them.
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(in);
        edit(j);
        // Parsing is finished, so truncating the file loses nothing. The temporary stream is
        // destroyed at the end of the statement, which flushes and closes the file before the
        // caller loads it.
        std::ofstream(out / file, std::ios::trunc) << j.dump(2);
        return out;
    }
};

} // namespace

TEST_F(GameContentTest, TheGamesOwnContentLoads) {
    auto c = GameContent::Load(ProgressTests::AssetsDir());
    // Lower bounds rather than exact counts, so adding levels or plants does not break the test.
    EXPECT_GE(c->Levels.LevelsCount(), 6);
    EXPECT_GE(c->Plants.size(), 5u);
    // Loading also publishes the config as the singleton. The addresses are compared, so a
    // separate copy with equal values would fail.
    EXPECT_EQ(GameConfig::Instance(), &c->Config);
    for (const auto& level : c->Levels.Levels()) {
        EXPECT_FALSE(level.LevelId().empty());
        EXPECT_FALSE(level.LevelPlants().empty()) << level.LevelId();
        // Comparing addresses proves that the lookup returns this very element of the list, not a
        // copy or another level with the same id.
        EXPECT_EQ(c->Levels.GetLevelData(level.LevelId()), &level);
    }
    for (const auto& p : c->Plants) {
        EXPECT_EQ(c->Assets.GetItem(p.Id()), &p);
        EXPECT_GT(p.PlantCost(), 0) << p.Id();
    }
    // Every monetisation key read by the game has a local default.
    c->Monetization.PushLocalDefaults();
    for (const char* key :
         {"GameOver_AdsMultiplierChance", "RateUs_ShowAfterSessions", "RateUs_LevelsToUnlockFirstTime",
          "RateUs_LevelsToUnlockSecondTime", "Ads_InterstitialTimer", "Ads_Interstitial_Sessions"})
        EXPECT_NE(c->Monetization.FetchLocalData(key), nullptr) << key;
    // The migration table covers every level.
    EXPECT_EQ(c->LevelAdjustment._data.size(), c->Levels.Levels().size());
}

// Each case plants one fault and demands the exact message, so rewording an error in the loader
// means changing `expected` here too.
TEST_F(GameContentTest, BrokenContentStopsLoadingNamingFileKeyAndValue) {
    using J = nlohmann::ordered_json;
    struct Case {
        const char* name;
        const char* file;
        // Receives the parsed file and changes it in place. The fault it makes has to be the one
        // that Load reports, as a single message is compared.
        std::function<void(J&)> edit;
        std::string expected; // after "<assets>/"
    };
    // Indexes in the messages count from 0, so levels[3] is the fourth level. Some cases lean on
    // the shipped content: the first level's id is "meadow" and the group "default" has 4 skins.
    // Changing those assets changes the messages expected here.
    const Case cases[] = {
        {"unknown plant", "levels.json", [](J& j) { j["levels"][3]["plants"][0]["plantId"] = "corn2"; },
         "levels.json: levels[3].plants[0].plantId: unknown plant \"corn2\""},
        {"missing level id", "levels.json", [](J& j) { j["levels"][2].erase("levelId"); },
         "levels.json: levels[2].levelId: missing"},
        {"empty plant id", "plants.json", [](J& j) { j["plants"][1]["id"] = ""; },
         "plants.json: plants[1].id: empty id"},
        {"wrong type", "plants.json", [](J& j) { j["plants"][0]["plantCost"] = "ten"; },
         "plants.json: plants[0].plantCost: expected a whole number, found \"ten\""},
        {"wrong type of a list", "levels.json", [](J& j) { j["levels"][0]["plants"] = 5; },
         "levels.json: levels[0].plants: expected a list, found 5"},
        {"misspelt key", "plants.json", [](J& j) { j["plants"][2]["radus"] = 0.3; },
         "plants.json: plants[2].radus: unknown key"},
        {"duplicate level id", "levels.json",
         [](J& j) { j["levels"][1]["levelId"] = j["levels"][0]["levelId"]; },
         "levels.json: levels[1].levelId: duplicate level id \"meadow\""},
        {"unlock count", "levels.json", [](J& j) { j["levels"][1]["unlockPlants"][0]["count"] = 0; },
         "levels.json: levels[1].unlockPlants[0].count: must be above 0, found 0"},
        {"more groups than exist", "levels.json",
         [](J& j) {
             // With the list emptied the allowed range is 0 to 0, so asking for 1 group is already
             // too many.
             j["levels"][0]["boosterSettings"] = J::array();
             j["levels"][0]["maxBoosterGroupsToSelect"] = 1;
         },
         "levels.json: levels[0].maxBoosterGroupsToSelect: must be between 0 and the number of booster "
         "groups (0), "
         "found 1"},
        {"booster group without weight", "levels.json",
         [](J& j) {
             // A weight of exactly 0 tests the edge of the rule, which demands a value above 0.
             j["levels"][0]["boosterSettings"] = J::parse(R"([{"chanceWeight": 0, "boosterGroup": "g"}])");
         },
         "levels.json: levels[0].boosterSettings[0].chanceWeight: must be above 0, found 0"},
        {"booster group twice", "levels.json",
         [](J& j) {
             // Both weights are valid, so the repeated name "g" is the fault. It is reported at
             // index 1, the second use, not the first.
             j["levels"][0]["boosterSettings"] = J::parse(
                 R"([{"chanceWeight": 1, "boosterGroup": "g"}, {"chanceWeight": 2, "boosterGroup": "g"}])");
         },
         "levels.json: levels[0].boosterSettings[1].boosterGroup: the level lists booster group \"g\" twice"},
        {"thresholds", "game_config.json",
         [](J& j) {
             // 0.05 after 0.1 falls instead of rising. The message points at index 1, the entry
             // that breaks the order, not at the one before it.
             j["Harvest"]["LevelThresholds"] = {0.1, 0.05};
         },
         "game_config.json: Harvest.LevelThresholds[1]: thresholds must rise, found 0.05"},
        {"unknown setting type", "settings.json",
         [](J& j) { j["MonetizationSettings"][0]["type"] = "Double"; },
         "settings.json: MonetizationSettings[0].type: unknown setting type \"Double\" (Float, Int, Bool, "
         "Long or "
         "String)"},
        {"adjustment to nowhere", "level_adjustment.json",
         [](J& j) { j["adjustments"][0]["to"] = "atlantis"; },
         "level_adjustment.json: adjustments[0].to: unknown level \"atlantis\""},
        {"remote url scheme", "remote_config.json", [](J& j) { j["url"] = "file:///etc/passwd"; },
         "remote_config.json: url: must start with http:// or https://, found \"file:///etc/passwd\""},
        {"level grants an unknown skin group", "levels.json",
         [](J& j) { j["levels"][1]["skinGroupToUnlock"] = "farmhnd"; },
         "levels.json: levels[1].skinGroupToUnlock: not a skin group of skins/skin_groups.json: \"farmhnd\""},
        {"default skin group not listed", "skins/skin_groups.json",
         [](J& j) { j["defaultSkinGroup"] = "gold"; },
         "skins/skin_groups.json: defaultSkinGroup: not a group of skinGroups: \"gold\""},
        {"gradient with one colour", "skins/skin_groups.json",
         [](J& j) { j["destructionGradients"]["smoke"] = {"#FFFFFF"}; },
         "skins/skin_groups.json: destructionGradients.smoke: a gradient needs at least 2 colours, found "
         "[\"#FFFFFF\"]"},
        {"group file of another group", "skins/sunrise.json", [](J& j) { j["id"] = "sunset"; },
         "skins/sunrise.json: id: must be the group's name in skin_groups.json (\"sunrise\"), found "
         "\"sunset\""},
        {"skin id used twice", "skins/comet.json", [](J& j) { j["skins"][0]["id"] = "default_red"; },
         "skins/comet.json: skins[0].id: skin id used twice (skin ids are unique across groups): "
         "\"default_red\""},
        {"skin id too long", "skins/comet.json",
         [](J& j) { j["skins"][1]["id"] = "comet_with_a_very_long_name_xy"; },
         "skins/comet.json: skins[1].id: an id holds at most 29 bytes, found "
         "\"comet_with_a_very_long_name_xy\""},
        {"bad colour", "skins/glacier.json", [](J& j) { j["skins"][2]["color"] = "blue"; },
         "skins/glacier.json: skins[2].color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found "
         "\"blue\""},
        {"unknown gradient", "skins/sunrise.json",
         [](J& j) { j["skins"][1]["destructionGradient"] = "lava"; },
         "skins/sunrise.json: skins[1].destructionGradient: not a gradient preset of skin_groups.json: "
         "\"lava\""},
        {"misspelt skin key", "skins/ranger.json", [](J& j) { j["skins"][0]["colour"] = "#FFFFFF"; },
         "skins/ranger.json: skins[0].colour: unknown key"},
        {"empty key", "skins/ranger.json", [](J& j) { j[""] = 1; }, "skins/ranger.json: \"\": unknown key"},
        {"fewer variants than the other groups", "skins/ranger.json", [](J& j) { j["skins"].erase(3); },
         "skins/ranger.json: skins: every group needs as many skins as \"default\" (4), found 3"},
        {"skin without a truck model", "skins/steamer.json", [](J& j) { j["skins"][1].erase("truckModel"); },
         "skins/steamer.json: skins[1].truckModel: missing"},
        {"empty truck model", "skins/glacier.json", [](J& j) { j["skins"][3]["truckModel"] = ""; },
         "skins/glacier.json: skins[3].truckModel: empty id"},
        {"boost promised but missing", "skins/farmhand.json", [](J& j) { j.erase("boost"); },
         "skins/farmhand.json: hasBoost: true, but the group has no boost"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts again from intact files, so the cases do not depend on their order.
        auto assets = CopyWith(c.file, c.edit);
        try {
            GameContent::Load(assets);
            // Reached when Load returns normally. ADD_FAILURE does not leave the test, so the
            // remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), (assets / c.expected).string());
            // File() carries the path alone, without the key and the reason that what() adds.
            EXPECT_EQ(e.File(), (assets / c.file).string());
        }
    }
}

// Two chances of 2147483647 add up to 4294967294, which no int can hold. The total must come out
// as a large positive float; a sum wrapped round in int would be -2.
TEST_F(GameContentTest, ALevelsChancesAddUpBeyondInt) {
    auto assets = CopyWith("levels.json", [](nlohmann::ordered_json& j) {
        auto& level = j["levels"][0];
        // Must be a copy: the next statement replaces the list that this value came from. Using an
        // id already in the level keeps the plant known to the content.
        const auto plant = level["plants"][0]["plantId"];
        // Each inner pair that starts with a string becomes an object member, so the outer braces
        // give an array of two objects.
        level["plants"] = {{{"plantId", plant}, {"chance", std::numeric_limits<int>::max()}},
                           {{"plantId", plant}, {"chance", std::numeric_limits<int>::max()}}};
        // With no stored total in the file, the sum has to come from the chances themselves.
        level.erase("chancesSum");
    });
    auto c = GameContent::Load(assets);
    // A float cannot hold 4294967294 exactly and rounds it to 4294967296, hence the comparison
    // with a float's tolerance.
    EXPECT_FLOAT_EQ(c->Levels.Levels()[0].ChancesSum(),
                    2.0f * static_cast<float>(std::numeric_limits<int>::max()));
}

TEST_F(GameContentTest, UnreadableOrMissingFilesAreContentErrors) {
    // The empty edit gives an intact copy, so levels.json is the one file at fault below.
    auto assets = CopyWith("levels.json", [](nlohmann::ordered_json&) {});
    // Cut short, and a number beyond a double (the parser reports that as a range error).
    for (const char* text : {"{ \"levels\": [ ", "{ \"levels\": [ 1e999 ] }"}) {
        std::ofstream(assets / "levels.json", std::ios::trunc) << text;
        try {
            GameContent::Load(assets);
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), (assets / "levels.json").string());
            // Both texts must lead to the same wording, although the parser throws different
            // exception types for them. The rest of the message is left open.
            EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos) << e.what();
        }
    }
    // A missing file must raise the same exception type as a damaged one; its wording is not
    // checked.
    std::filesystem::remove(assets / "levels.json");
    EXPECT_THROW(GameContent::Load(assets), ContentError);
}
