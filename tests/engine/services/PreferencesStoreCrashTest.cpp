// A save cut short by a power cut at any point: the next start must find the
// complete old preferences or the complete new ones.
#include "engine/services/PreferencesStore.h"

#include "engine/services/PowerCutFileSystem.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using Engine::PreferencesStore;
using TestSupport::LogCapture;
using TestSupport::PowerCutFileSystem;
using Values = std::map<std::string, std::string>;

namespace {

const std::filesystem::path Folder = "/data/cropchain";
const std::filesystem::path File = Folder / "preferences.json";

Values ReadAll(const PreferencesStore& store) {
    Values out;
    for (const auto& key : store.Keys())
        out[key] = store.GetString(key);
    return out;
}

// The file a real save of these values writes.
std::string SavedText(const Values& values) {
    PowerCutFileSystem fs({{}, {Folder}});
    PreferencesStore store(fs, Folder);
    for (const auto& [key, value] : values)
        store.SetString(key, value);
    EXPECT_TRUE(store.Flush());
    return fs.Survivors().back().Files.at(File);
}

std::string Show(const Values& values) {
    std::string out = "{";
    for (const auto& [key, value] : values)
        out += " " + key + "=" + value;
    return out + " }";
}

} // namespace

TEST(PreferencesStoreCrash, EveryPowerCutDuringASaveLeavesTheOldOrTheNewPreferences) {
    // Saved data as the game keeps it: the whole progress as one JSON text
    // under one key, beside a few plain settings.
    const Values old = {{"gamedata", R"({"level":3,"sessions":12,"plants":4810})"}, {"lang", "de"}};
    const Values fresh = {{"gamedata", R"({"level":4,"sessions":13,"plants":5377})"}, {"sound", "off"}};
    const std::string garbage = "{\"gamedata\": \"{\\\"lev";

    struct Case {
        const char* name;
        PowerCutFileSystem::Disk before;
        Values oldValues;          // what a start on `before` reads
        std::string mustNotBeLost; // contents that must survive in some file
    };
    const Case cases[] = {
        {"first save", {{}, {Folder}}, {}, {}},
        {"first save into a folder not made yet", {{}, {Folder.parent_path()}}, {}, {}},
        {"replacing a save", {{{File, SavedText(old)}}, {Folder}}, old, {}},
        {"replacing a save beside a leftover temporary file",
         {{{File, SavedText(old)}, {Folder / "preferences.json.tmp", "{\"half"}}, {Folder}},
         old,
         {}},
        {"save while an unreadable file is kept aside", {{{File, garbage}}, {Folder}}, {}, garbage},
    };

    auto save = [&](PowerCutFileSystem& fs) {
        PreferencesStore store(fs, Folder);
        for (const auto& key : store.Keys())
            store.DeleteKey(key);
        for (const auto& [key, value] : fresh)
            store.SetString(key, value);
        return store.Flush();
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t steps;
        {
            LogCapture quiet;
            PowerCutFileSystem fs(c.before);
            ASSERT_TRUE(save(fs));
            steps = fs.Steps();
        }
        ASSERT_GT(steps, 0u);
        for (size_t cut = 0; cut <= steps; ++cut) {
            SCOPED_TRACE("power cut after step " + std::to_string(cut) + " of " + std::to_string(steps));
            LogCapture quiet;
            PowerCutFileSystem fs(c.before);
            fs.CutPowerAfter(cut);
            bool saved = save(fs);
            EXPECT_EQ(saved, cut == steps);
            const auto survivors = fs.Survivors();
            for (size_t i = 0; i < survivors.size(); ++i) {
                SCOPED_TRACE("outcome " + std::to_string(i + 1) + " of " + std::to_string(survivors.size()));
                const auto& disk = survivors[i];
                if (!c.mustNotBeLost.empty()) {
                    bool kept = false;
                    for (const auto& [path, contents] : disk.Files)
                        kept = kept || contents == c.mustNotBeLost;
                    EXPECT_TRUE(kept) << "the unreadable file is gone";
                }
                PowerCutFileSystem after(disk);
                PreferencesStore next(after, Folder);
                Values found = ReadAll(next);
                if (saved) {
                    EXPECT_EQ(found, fresh) << Show(found);
                } else {
                    EXPECT_TRUE(found == c.oldValues || found == fresh) << Show(found);
                }
                // And the game goes on saving from there.
                next.SetString("sound", "on");
                ASSERT_TRUE(next.Flush()) << next.LastFlushError();
                EXPECT_EQ(PreferencesStore(after, Folder).GetString("sound"), "on");
            }
        }
    }
}

// The power-cut file system itself must lose what a real disk loses, or the
// test above proves nothing: a writer that renames before syncing the data, or
// that does not sync the folder, must be caught.
TEST(PreferencesStoreCrash, PowerCutLosesUnsyncedDataAndMayLoseUnsyncedRenames) {
    struct Case {
        const char* name;
        bool syncData;
        bool syncFolder;
        std::vector<std::optional<std::string>> outcomes; // File after a cut at the end; nullopt: missing
    };
    const Case cases[] = {
        {"data and folder synced", true, true, {"new"}},
        {"folder not synced: the rename may or may not survive", true, false, {"old", "new"}},
        {"data not synced: a renamed file may come back empty", false, true, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PowerCutFileSystem fs({{{File, "old"}}, {Folder}});
        std::string reason;
        Engine::FileSystem::Handle h{};
        const auto temp = Folder / "x.tmp";
        ASSERT_TRUE(fs.OpenForWriting(temp, h, reason));
        ASSERT_TRUE(fs.Write(h, "new", reason));
        if (c.syncData) {
            ASSERT_TRUE(fs.Sync(h, reason));
        }
        ASSERT_TRUE(fs.Close(h, reason));
        ASSERT_TRUE(fs.Rename(temp, File, reason));
        if (c.syncFolder) {
            ASSERT_TRUE(fs.SyncDirectory(Folder, reason));
        }
        fs.CutPowerAfter(fs.Steps());

        std::set<std::optional<std::string>> found;
        for (const auto& disk : fs.Survivors()) {
            auto it = disk.Files.find(File);
            found.insert(it == disk.Files.end() ? std::nullopt : std::optional<std::string>(it->second));
        }
        EXPECT_EQ(found, std::set<std::optional<std::string>>(c.outcomes.begin(), c.outcomes.end()));
        EXPECT_FALSE(fs.Rename(File, temp, reason)) << "nothing changes once the power is off";
    }
}
