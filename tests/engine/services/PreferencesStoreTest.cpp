/*
 * Exercises a store of string settings against real folders on disk. Most tests write through one
 * store, then build a second one on the same folder, because only a fresh store shows what reached
 * the file. The others plant a damaged file or block the write, and check both what is kept on
 * disk and how many errors are logged.
 */
#include "engine/services/PreferencesStore.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using Engine::PreferencesStore;
using TestSupport::LogCapture;
using TestSupport::TempDir;

namespace {

// Looks at the folder's own entries without descending. The order of directory_iterator is
// unspecified, so callers must not rely on which file comes first.
std::vector<std::filesystem::path> AsideFiles(const TempDir& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        if (e.path().filename().string().find(".unreadable-") != std::string::npos) out.push_back(e.path());
    return out;
}

} // namespace

TEST(PreferencesStore, FlushedValuesSurviveReopenAndLeaveNoTemporaryFile) {
    TempDir dir;
    {
        // Nothing here creates "nested", so the store has to make the folder itself for Flush to
        // succeed.
        PreferencesStore store(dir.Path() / "nested");
        store.SetString("gamedata", R"({"playerName":"玩家","q":"a\"b"})");
        store.SetString("other", "");
        ASSERT_TRUE(store.Flush());
        EXPECT_FALSE(store.IsDirty());
    }
    PreferencesStore again(dir.Path() / "nested");
    EXPECT_EQ(again.GetString("gamedata"), R"({"playerName":"玩家","q":"a\"b"})");
    // GetString alone could not tell a stored empty value from a missing key, hence HasKey.
    EXPECT_TRUE(again.HasKey("other"));
    EXPECT_EQ(again.GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "nested" / "preferences.json.tmp"));
    // The file itself is one JSON object of strings.
    auto doc = nlohmann::json::parse(dir.Read(dir.Path() / "nested" / "preferences.json"));
    EXPECT_TRUE(doc.is_object());
    EXPECT_EQ(doc.size(), 2u);
}

TEST(PreferencesStore, UnflushedChangesAreNotOnDisk) {
    TempDir dir;
    {
        PreferencesStore store(dir.Path());
        store.SetString("a", "1");
        ASSERT_TRUE(store.Flush());
        store.SetString("a", "2");
        store.DeleteKey("never-there");
    }
    // The value 2 was set but not flushed before the store went out of scope, so destroying a
    // store must not save it.
    EXPECT_EQ(PreferencesStore(dir.Path()).GetString("a"), "1");
}

TEST(PreferencesStore, UnreadableFileIsKeptAsideWithOneErrorAndNeverOverwritten) {
    struct Case {
        const char* name;
        std::string contents;
    };
    // The contents fail at different stages: some do not parse, "1e999" overflows a double, and
    // the array and the number 12 are valid JSON of the wrong shape. An empty file counts as
    // unreadable too, not as a store without keys.
    const Case cases[] = {
        {"garbage", "\x01\x02 not json at all {"},
        {"truncated", R"({"gamedata": "{\"isSfxOn\": tr)"},
        {"number beyond a double", R"({"gamedata": "{}", "device_id": 1e999})"},
        {"array", R"(["gamedata"])"},
        {"non-string value", R"({"gamedata": 12})"},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("preferences.json", c.contents);
        LogCapture log;
        PreferencesStore store(dir.Path());
        // The constructor alone has to do the work: by now the file is renamed aside, the error
        // logged and the store empty, before any other call.
        EXPECT_TRUE(store.Keys().empty());
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("preferences.json"), std::string::npos) << log.Errors()[0];

        auto aside = AsideFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(store.SetAsidePath(), aside[0]);
        EXPECT_EQ(dir.Read(aside[0]), c.contents);

        store.SetString("gamedata", "{}");
        ASSERT_TRUE(store.Flush());
        // The flush writes a new preferences.json and must leave the copy set aside untouched,
        // byte for byte.
        EXPECT_EQ(dir.Read(aside[0]), c.contents);
        EXPECT_EQ(PreferencesStore(dir.Path()).GetString("gamedata"), "{}");
    }
}

TEST(PreferencesStore, TwoUnreadableFilesInOneSecondGetTwoAsideNames) {
    TempDir dir;
    dir.Write("preferences.json", "first garbage");
    { PreferencesStore store(dir.Path()); }
    // The first store moved the bad file away, so this creates a new one, and a name made from the
    // time alone would collide with the first.
    dir.Write("preferences.json", "second garbage");
    { PreferencesStore store(dir.Path()); }
    auto aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 2u);
    // Compared with each other rather than with fixed texts, as the listing order is unknown.
    // Different contents show that neither file replaced the other.
    EXPECT_NE(dir.Read(aside[0]), dir.Read(aside[1]));
}

TEST(PreferencesStore, FailedWriteKeepsTheOldFileAndReportsFalse) {
    TempDir dir;
    {
        PreferencesStore store(dir.Path());
        store.SetString("a", "old");
        ASSERT_TRUE(store.Flush());
    }
    PreferencesStore store(dir.Path());
    store.SetString("a", "new");
    // A folder where the temporary file must go makes the write fail.
    std::filesystem::create_directory(dir.Path() / "preferences.json.tmp");
    // An entry inside keeps the folder from being empty, so removing it like a leftover file would
    // fail as well.
    std::filesystem::create_directory(dir.Path() / "preferences.json.tmp" / "x");
    LogCapture log;
    EXPECT_FALSE(store.Flush());
    // The change still counts as unsaved after the failure, so a later Flush has something to
    // write.
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(PreferencesStore(dir.Path()).GetString("a"), "old");
}

TEST(PreferencesStore, InvalidUtf8IsSavedReplacedInsteadOfFailing) {
    TempDir dir;
    PreferencesStore store(dir.Path());
    // The literal is split because a hex escape takes every hex digit that follows: "\xffc" would
    // be read as one escape.
    store.SetString("name", std::string("ab\xff") + "c");
    ASSERT_TRUE(store.Flush());
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character, standing in for the single
    // bad byte while the text around it survives.
    EXPECT_EQ(PreferencesStore(dir.Path()).GetString("name"), "ab\xEF\xBF\xBD"
                                                              "c");
}
