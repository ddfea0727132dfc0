// The booster designer data: the shipped files hold the nine kinds and groups
// the levels can use, and a broken file is refused naming file, key path and value.
#include "boosters/BoosterContent.h"
#include "boosters/BoosterBaseData.h"
#include "boosters/BoosterDataList.h"
#include "boosters/kinds/SawBoosterData.h"
#include "progress/ContentError.h"
#include "progress/LevelData.h"
#include "support/AssetsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Throws a parse error when the text is not valid JSON, which also covers a file that could not be
// opened.
json Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

TEST(BoosterContentTest, TheShippedDataHoldsEveryKindOnceAndItsGroups) {
    // No levels are passed, so this load has no level's group reference to resolve.
    const auto content = Boosters::BoosterContent::Load(TestSupport::AssetsDir(), {});
    std::set<std::string> kinds;
    for (const Boosters::BoosterBaseData* b : content->Catalogue().Boosters()) {
        kinds.insert(std::string(b->KindName()));
        // Find must return the very object being visited, so no id may lead to a different
        // definition.
        EXPECT_EQ(content->Catalogue().Find(b->Id()), b);
        EXPECT_FALSE(b->Sprite().empty()) << b->_id;
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"saw", "freeze", "reaper", "invulnerability", "speed", "megaReel",
                                            "truckMultiplier", "bonusPlants", "companion"}));
    EXPECT_TRUE(content->Catalogue().Find(Boosters::BoosterId("truck_multiplier"))->IsPermanent());
    ASSERT_NE(content->FindGroup("everything"), nullptr);
    EXPECT_EQ(content->FindGroup("everything")->AvailableBoosters().size(), 9u);
    // Conflicts are resolved to definitions.
    const auto* saw = content->Catalogue().Find(Boosters::BoosterId("saw"));
    // The size is asserted first because the next check indexes the list. That check compares
    // pointers: the conflict must be the catalogue's own mega_reel object, not an equal copy.
    ASSERT_EQ(saw->IncompatibleWith().size(), 1u);
    EXPECT_EQ(saw->IncompatibleWith()[0], content->Catalogue().Find(Boosters::BoosterId("mega_reel")));
}

// A duration of -1 means permanent and must come back unchanged even when the bonus is asked for.
// Once the duration is 8 and the bonus 4, the result is 12 with the bonus and 8 without.
TEST(BoosterContentTest, APermanentBoosterStaysPermanentWithTheBonus) {
    Boosters::SawBoosterData d;
    EXPECT_TRUE(d.IsPermanent()) << "duration -1 by default";
    EXPECT_FLOAT_EQ(d.GetDuration(true), -1.0f);
    d._adsBonusDuration = 4.0f;
    d._duration = 8.0f;
    EXPECT_FALSE(d.IsPermanent());
    EXPECT_FLOAT_EQ(d.GetDuration(true), 12.0f);
    EXPECT_FLOAT_EQ(d.GetDuration(false), 8.0f);
}

// Covers two rules of Initialize: among equal ids the last entry wins, and a second call does not
// pick up entries added since the first.
TEST(BoosterContentTest, InitializingAnInitializedCatalogueChangesNothing) {
    Boosters::SawBoosterData a, b, late;
    a.SetId("a");
    b.SetId("a"); // a later duplicate replaces the earlier one
    late.SetId("late");
    Boosters::BoosterDataList list;
    // The list holds plain pointers to these locals, which are declared before it and so outlive
    // it.
    list._boosters = {&a, &b};
    list.Initialize();
    list._boosters.push_back(&late);
    // By now late is in _boosters, but lookups still answer from the first Initialize, so Find
    // returns null for it.
    list.Initialize();
    EXPECT_EQ(list.Find(Boosters::BoosterId("a")), &b);
    EXPECT_EQ(list.Find(Boosters::BoosterId("late")), nullptr);
}

// One edit of the shipped files and the error it must give.
struct BadCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    std::string Name;
    // The value "levels" is special: it matches none of the three files, so Edit is not called and
    // the level data is broken instead.
    std::string File; // under boosters/
    std::function<void(json&)> Edit;
    // Searched for as a part of the message. Cases that find their booster by id begin at the dot,
    // as in ".duration", so they do not depend on its index in the file.
    std::string KeyPath;
    // Also a part of the message. It is the refused value, such as "laser", or a word of the
    // reason, such as "duplicate" or "permanent".
    std::string Value;
};

class BoosterContentErrorTest : public ::testing::TestWithParam<BadCase> {};

// Returns a reference into doc, so a case's assignment changes the document that is written out.
// An unknown id throws, so a renamed booster cannot leave a case editing nothing.
json& Booster(json& doc, const std::string& id) {
    for (json& b : doc["boosters"])
        if (b["id"] == id) return b;
    throw std::runtime_error("no booster " + id);
}

// Rebuilds the booster folder from the shipped files with one case's edit applied, loads it and
// looks for file, key path and value in the error's text.
TEST_P(BoosterContentErrorTest, NamesTheFileTheKeyAndTheValue) {
    const BadCase& c = GetParam();
    TestSupport::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "boosters");
    // The truck multiplier's truck body is a model of the folder.
    std::filesystem::copy(TestSupport::AssetsDir() / "models", dir.Path() / "models");
    // All three files are written for each case and only the one named is edited, so the edit is
    // the sole difference from the shipped data.
    for (const char* f : {"boosters.json", "groups.json", "templates.json"}) {
        json doc = Read(TestSupport::AssetsDir() / "boosters" / f);
        if (c.File == f) c.Edit(doc);
        dir.Write(std::string("boosters/") + f, doc.dump(2));
    }
    // One level using the shipped group "everything" serves the file cases. The "levels" case
    // points it at a group that does not exist.
    std::vector<Progress::LevelData> levels(1);
    levels[0]._boosterSettings = {{1.0f, "everything"}};
    if (c.File == "levels") levels[0]._boosterSettings[0].BoosterGroup = "nope";
    try {
        Boosters::BoosterContent::Load(dir.Path(), levels);
        // Reached only when Load accepts the broken data. An exception of another type is not
        // caught below and fails the test as well.
        FAIL() << "loaded";
    } catch (const Progress::ContentError& e) {
        const std::string what = e.what();
        // Levels are handed over in memory, yet the message must still name levels.json, the file
        // a designer would have to correct.
        EXPECT_NE(what.find(c.File == "levels" ? "levels.json" : c.File), std::string::npos) << what;
        EXPECT_NE(what.find(c.KeyPath), std::string::npos) << what;
        EXPECT_NE(what.find(c.Value), std::string::npos) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoosterContentErrorTest,
    ::testing::Values(
        BadCase{"unknown_kind", "boosters.json", [](json& d) { d["boosters"][0]["kind"] = "laser"; },
                "boosters[0].kind", "laser"},
        BadCase{"misspelt_key", "boosters.json", [](json& d) { d["boosters"][1]["durration"] = 3; },
                "boosters[1].durration", "unknown key"},
        BadCase{"id_too_long", "boosters.json",
                [](json& d) { d["boosters"][0]["id"] = std::string(70, 'x'); }, "boosters[0].id", "xxxx"},
        BadCase{"duplicate_id", "boosters.json",
                [](json& d) { d["boosters"][1]["id"] = d["boosters"][0]["id"]; }, "boosters[1].id",
                "duplicate"},
        BadCase{"unknown_truck_body", "boosters.json",
                [](json& d) { Booster(d, "truck_multiplier")["truckModelOverridePrefab"] = "truck_nowhere"; },
                ".truckModelOverridePrefab", "names no model of models/: \"truck_nowhere\""},
        BadCase{"truck_body_outside_the_models", "boosters.json",
                [](json& d) {
                    // Seen from models/, this path leads to boosters/groups, beside the
                    // groups.json written by the test. It must be refused as a model name all the
                    // same.
                    Booster(d, "truck_multiplier")["truckModelOverridePrefab"] = "../boosters/groups";
                },
                ".truckModelOverridePrefab", "names no model of models/: \"../boosters/groups\""},
        BadCase{"ai_chance_above_one", "boosters.json",
                [](json& d) { Booster(d, "speed")["aiUsageChance"] = 1.5; }, ".aiUsageChance", "1.5"},
        BadCase{"delays_reversed", "boosters.json",
                [](json& d) {
                    // Both ends are set, so the case does not depend on the shipped delays. With 9
                    // and 2 the error must be reported on the maximum, as lying below the minimum.
                    Booster(d, "freeze")["aiUsageDelayMin"] = 9;
                    Booster(d, "freeze")["aiUsageDelayMax"] = 2;
                },
                ".aiUsageDelayMax", "below"},
        BadCase{"unknown_template", "boosters.json",
                [](json& d) { Booster(d, "saw")["boosterPrefab"] = "Sawz"; }, ".boosterPrefab", "Sawz"},
        BadCase{"unknown_conflict", "boosters.json",
                [](json& d) { Booster(d, "saw")["cannotBeUsedWhenActive"] = {"laser"}; },
                ".cannotBeUsedWhenActive[0]", "laser"},
        BadCase{"timed_truck_multiplier", "boosters.json",
                [](json& d) { Booster(d, "truck_multiplier")["duration"] = 5; }, ".duration", "permanent"},
        BadCase{"reel_level_out_of_range", "boosters.json",
                [](json& d) { Booster(d, "mega_reel")["reelLevel"] = 7; }, ".reelLevel", "7"},
        BadCase{"zero_group_weight", "groups.json",
                [](json& d) { d["groups"][0]["boosters"][0]["chanceWeight"] = 0; },
                "groups[0].boosters[0].chanceWeight", "0"},
        BadCase{"unknown_group_booster", "groups.json",
                [](json& d) { d["groups"][1]["boosters"][0]["booster"] = "laser"; },
                "groups[1].boosters[0].booster", "laser"},
        BadCase{"ads_chance_above_one", "groups.json",
                [](json& d) { d["groups"][0]["boosters"][1]["adsChance"] = 2; },
                "groups[0].boosters[1].adsChance", "2"},
        BadCase{"unknown_level_group", "levels", [](json&) {}, "levels[0].boosterSettings[0].boosterGroup",
                "nope"}),
    [](const auto& info) { return info.param.Name; });

} // namespace
