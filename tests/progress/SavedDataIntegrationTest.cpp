#include "ProgressFixture.h"

#include "support/LogCapture.h"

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

class SavedDataIntegrationTest : public ProgressTests::ProgressFixture {};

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
    };
    const Case cases[] = {
        {"garbage preferences file", "\x7f\x45garbage"},
        {"gamedata that is not JSON", R"({"gamedata": "{{{ not json"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir data;
        data.Write(Engine::PreferencesStore::DefaultFileName, c.fileText);
        {
            TestSupport::LogCapture log;
            RunOneSession(data.Path());
            EXPECT_EQ(log.Errors().size(), 1u);
        }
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
