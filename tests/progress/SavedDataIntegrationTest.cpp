#include "ProgressFixture.h"

#include "support/StrictLog.h"

#include <nlohmann/json.hpp>

using Progress::GameData;

namespace {

// Starts the application's saved-data side as main() does: open the store in
// the data folder, create the record, play one session, save at exit.
void RunOneSession(const std::filesystem::path& dataDir) {
    Engine::PreferencesStore store(dataDir);
    GameData::SetPreferences(&store);
    GameData::Create();
    GameData::SetTotalSessionsPlayed(GameData::TotalSessionsPlayed() + 1);
    ASSERT_TRUE(GameData::Save());
    GameData::ResetForTests();
}

int StoredSessions(const std::filesystem::path& dataDir) {
    Engine::PreferencesStore store(dataDir);
    return nlohmann::json::parse(store.GetString(GameData::StorageKey))["TotalSessionsPlayed"].get<int>();
}

class SavedDataIntegrationTest : public ProgressTests::ProgressFixture {
protected:
    // An error logged or a per-frame exception caught fails the test, as --strict would.
    TestSupport::StrictLog strict;
};

} // namespace

TEST_F(SavedDataIntegrationTest, SessionsAddUpAcrossStarts) {
    RunOneSession(dir.Path() / "data");
    RunOneSession(dir.Path() / "data");
    EXPECT_EQ(StoredSessions(dir.Path() / "data"), 2);
}

TEST_F(SavedDataIntegrationTest, DamagedDataFolderStillStartsAndKeepsWhatItCouldNotRead) {
    struct Case {
        const char* name;
        std::string fileText;
        const char* error; // the one error line the damage is reported with
    };
    const Case cases[] = {
        {"garbage preferences file", "\x7f\x45garbage", "preferences.json is unreadable"},
        // The parser reports a number beyond a double as a range error, not a syntax error.
        {"preferences file with a number beyond a double", R"({"gamedata": "{}", "device_id": 1e999})",
         "preferences.json is unreadable"},
        {"gamedata that is not JSON", R"({"gamedata": "{{{ not json"})",
         "Saved game data \"gamedata\" is unreadable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir data;
        data.Write(Engine::PreferencesStore::DefaultFileName, c.fileText);
        strict.ExpectError(c.error, 1);
        RunOneSession(data.Path());
        strict.Check();
        EXPECT_EQ(StoredSessions(data.Path()), 1);
        // The unreadable text is somewhere in the folder: a file set aside, or a
        // second key in the store.
        bool kept = false;
        for (const auto& e : std::filesystem::directory_iterator(data.Path()))
            kept = kept || data.Read(e.path()) == c.fileText;
        Engine::PreferencesStore store(data.Path());
        for (const auto& key : store.Keys())
            kept = kept || (key.rfind(GameData::UnreadableKeyPrefix, 0) == 0 &&
                            store.GetString(key) == "{{{ not json");
        EXPECT_TRUE(kept);
    }
}
