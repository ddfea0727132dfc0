/*
 * Checks the move of old progress, held as a level number and a positional list of bests, to level
 * ids. Tests write the old fields straight into GameData's record and then construct a
 * LevelSettingsUpdater, whose constructor migrates them through a LevelAdjustmentTable of number
 * and id pairs. The record must therefore be filled before the updater is built.
 */
#include "ProgressFixture.h"

#include "progress/LevelAdjustmentTable.h"
#include "progress/LevelSettingsUpdater.h"

#include "support/LogCapture.h"

using Progress::GameData;
using Progress::LevelAdjustmentTable;

namespace {

class LevelMigrationTest : public ProgressTests::ProgressFixture {
protected:
    LevelAdjustmentTable Table() {
        LevelAdjustmentTable t;
        t._data = {{1, "a"}, {2, "b"}, {3, "c"}};
        return t;
    }
};

} // namespace

TEST_F(LevelMigrationTest, OlderRecordsMoveFromNumbersToIds) {
    struct Case {
        const char* name;
        int lastOpenLevel;
        std::vector<float> bests;
        std::map<std::string, float> bestBefore;
        std::string expectedId;
        int expectedLevel;
        std::map<std::string, float> expectedBests;
        std::size_t errors;
    };
    // Position i of the old bests belongs to number i + 1, so {80, 55} becomes a: 80 and b: 55. A
    // lastOpenLevel of -1 marks a migrated record, while 1 is left as it is. Number 9 has no table
    // entry, so it is kept and one error is logged.
    const Case cases[] = {
        {"level 3 with two bests", 3, {80, 55}, {}, "c", -1, {{"a", 80}, {"b", 55}}, 0},
        {"level 1 is not migrated", 1, {}, {}, "", 1, {}, 0},
        {"already migrated", -1, {}, {{"b", 20}}, "", -1, {{"b", 20}}, 0},
        {"old best replaces a higher one", 2, {10}, {{"a", 90}}, "b", -1, {{"a", 10}}, 0},
        {"bests beyond the table are dropped",
         2,
         {1, 2, 3, 4},
         {},
         "b",
         -1,
         {{"a", 1}, {"b", 2}, {"c", 3}},
         0},
        {"number not in the table stays for later", 9, {}, {}, "", 9, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPreferences();
        auto& d = GameData::Data();
        d.lastOpenLevel = c.lastOpenLevel;
        d.bestPercentLevels = c.bests;
        for (const auto& [id, v] : c.bestBefore)
            GameData::SetBestPercentLevel(id, v);

        TestSupport::LogCapture log;
        Progress::LevelsSettings levels;
        LevelAdjustmentTable table = Table();
        Progress::LevelSettingsUpdater updater(levels, table);
        EXPECT_EQ(Progress::LevelSettingsUpdater::CurrentSettings(), &levels);
        EXPECT_EQ(d.LastOpenLevelId, c.expectedId);
        EXPECT_EQ(d.lastOpenLevel, c.expectedLevel);
        EXPECT_EQ(GameData::BestLookup(), c.expectedBests);
        // Old bests overwrite the new ones, 10 over 90, which SetBestPercentLevel would refuse.
        // Emptying the list keeps a later run from doing that again.
        EXPECT_TRUE(d.bestPercentLevels.empty());
        EXPECT_EQ(log.Errors().size(), c.errors);
    }
}

TEST_F(LevelMigrationTest, MigratedRecordSavesInTheNewForm) {
    GameData::Data().lastOpenLevel = 3;
    GameData::Data().bestPercentLevels = {80};
    Progress::LevelsSettings levels;
    LevelAdjustmentTable table = Table();
    { Progress::LevelSettingsUpdater updater(levels, table); }
    // The updater's scope has ended, and its destruction cleared the static pointer.
    EXPECT_EQ(Progress::LevelSettingsUpdater::CurrentSettings(), nullptr);
    ASSERT_TRUE(GameData::Save());
    OpenPreferences();
    EXPECT_EQ(GameData::LastOpenLevel(), "c");
    EXPECT_EQ(GameData::Data().lastOpenLevel, -1);
    EXPECT_FLOAT_EQ(GameData::GetBestPercentOfLevel("a"), 80.0f);
}

TEST(LevelAdjustmentTable, LaterFromWinsAndLastLevelNeedsEntries) {
    LevelAdjustmentTable t;
    EXPECT_THROW(t.LastLevel(), std::out_of_range);
    // Number 1 appears twice and the lookup keeps the later "z". LastLevel goes by list position,
    // not by the highest number, which would be "b".
    t._data = {{1, "a"}, {2, "b"}, {1, "z"}};
    EXPECT_EQ(t.AdjustLookup().at(1), "z");
    EXPECT_EQ(t.LastLevel(), "z");
}
