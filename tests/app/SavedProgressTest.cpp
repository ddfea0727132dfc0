// --check-save, the kill loop's reader of a data folder: what a start would
// read, with the figures that must never go backwards, and a clear "not ok"
// for a file or a record that a start would have to set aside.
#include "app/SavedProgress.h"
#include "progress/GameData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace {

struct Case {
    const char* what;
    std::optional<std::string> file; // preferences.json; none: no file
    bool ok;
    int sessions;
    int plants;
    const char* level;
};

TEST(SavedProgressTest, CheckSaveReadsTheFolderAsAStartWould) {
    const std::string good = nlohmann::json{{"gamedata", R"({"TotalSessionsPlayed": 3,
        "HarvestedPlantsData": [{"id": "wheat", "count": 5}],
        "NonTransferredPlants": [{"id": "corn", "count": 2}], "LastOpenLevelId": "b"})"}}
                                 .dump();
    const Case cases[] = {
        {"first start", std::nullopt, true, 0, 0, ""},
        // Plants of a match not yet credited count: the next start credits them.
        {"a save", good, true, 3, 7, "b"},
        {"a torn file", good.substr(0, good.size() / 2), false, 0, 0, ""},
        {"a record that is not JSON", R"({"gamedata": "{\"TotalSess"})", false, 0, 0, ""},
        {"a key of the wrong type", R"({"gamedata": "{\"TotalSessionsPlayed\": \"x\"}"})", false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Progress::GameData::ResetForTests();
        TestSupport::TempDir dir;
        if (c.file) dir.Write("preferences.json", *c.file);
        App::CommandLine options;
        options.DataDir = dir.Path().string();
        testing::internal::CaptureStdout();
        const int code = App::RunSaveCheck(options);
        // The figures are the last line (a test run may log to standard output too).
        std::string out = testing::internal::GetCapturedStdout();
        out.erase(out.find_last_not_of('\n') + 1);
        const nlohmann::json line = nlohmann::json::parse(out.substr(out.find_last_of('\n') + 1));
        EXPECT_EQ(code, c.ok ? 0 : 1);
        EXPECT_EQ(line["ok"], c.ok);
        EXPECT_EQ(line["stored"], c.file.has_value());
        EXPECT_EQ(line["problem"].get<std::string>().empty(), c.ok) << line["problem"];
        EXPECT_EQ(line["sessions"], c.sessions);
        EXPECT_EQ(line["plants"], c.plants);
        EXPECT_EQ(line["level"], c.level);
    }
    Progress::GameData::ResetForTests();
}

} // namespace
