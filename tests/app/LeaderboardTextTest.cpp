/*
 * Checks that the text leaderboard made from a match result keeps its share column in line
 * whatever script the names use. The test builds a result in memory, formats it, skips the heading
 * and measures every row with a helper that counts terminal columns, not bytes. The plain Latin
 * name is the yardstick for the other rows.
 */
#include "app/MatchRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace {
// Terminal columns before "share" on a line: wide (CJK) characters count two.
int ShareColumn(const std::string& line) {
    const std::string head = line.substr(0, line.find(" share "));
    int columns = 0;
    for (std::size_t i = 0; i < head.size();) {
        const auto lead = static_cast<unsigned char>(head[i]);
        // The first byte of a UTF-8 character tells its length: 'И' starts with 0xD0, so two bytes
        // and one column; '玩' starts with 0xE7, so three bytes and two columns.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        columns +=
            length == 3 && lead >= 0xE3 ? 2 : 1; // the names below: CJK in E3..E9, Cyrillic in two bytes
        i += static_cast<std::size_t>(length);
    }
    return columns;
}
} // namespace

TEST(LeaderboardTextTest, NamesInAnyScriptLineUpTheirColumns) {
    nlohmann::ordered_json result = {{"level", "meadow"},
                                     {"seed", 1},
                                     {"reason", "timeout"},
                                     {"time", 120.0},
                                     {"plantsGatheredCost", 10},
                                     {"plantsTotalCost", 20},
                                     {"players", nlohmann::ordered_json::array()}};
    for (const char* name : {"玩家", "Seedy Steve", "Ирина", "A name much longer than the column is"})
        result["players"].push_back({{"name", name},
                                     {"isPlayer", std::string(name) == "玩家"},
                                     {"share", 12.5},
                                     {"kills", 1},
                                     {"trucks", 2},
                                     {"level", 1},
                                     {"alive", true}});
    std::istringstream lines(App::MatchRunner::FormatLeaderboard(result));
    std::string line;
    std::getline(lines, line); // the heading
    std::vector<int> columns;
    while (std::getline(lines, line))
        columns.push_back(ShareColumn(line));
    // The indexes below count on rows in the order of the players array.
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[0], columns[1]) << "CJK name";
    EXPECT_EQ(columns[2], columns[1]) << "Cyrillic name";
    EXPECT_GT(columns[3], columns[1]); // a longer name is never cut
}
