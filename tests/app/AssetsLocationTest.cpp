/*
 * Checks the order in which AssetsLocation::Find picks a folder, using throwaway directory trees.
 * Each case builds its own layout around one program folder and one checkout folder, and a folder
 * counts only if it holds the marker file.
 */
#include "app/AssetsLocation.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// An empty JSON object is enough here, as Find is tested on which folder it picks and not on the
// content.
void MakeAssets(const fs::path& dir) {
    fs::create_directories(dir);
    std::ofstream(dir / App::AssetsLocation::MarkerFile) << "{}";
}

} // namespace

// Where the program looks, for each way it can be laid out on disk.
TEST(AssetsLocationTest, TheFirstFolderHoldingTheDesignerDataWins) {
    TestSupport::TempDir tmp;
    const fs::path root = tmp.Path();
    const fs::path games = root / "usr" / "games";
    const fs::path checkout = root / "src" / "assets";
    fs::create_directories(games);

    struct Case {
        const char* what;
        std::vector<fs::path> made;
        fs::path expected;
    };
    const Case cases[] = {
        {"an unpacked package: share/cropchain beside the program's folder",
         {root / "usr" / "share" / "cropchain", checkout},
         root / "usr" / "share" / "cropchain"},
        {"a folder of assets beside the program", {games / "assets", checkout}, games / "assets"},
        {"nothing installed (a bare assets folder is skipped): the checkout", {checkout}, checkout},
        {"nothing anywhere: the system-wide folder", {}, App::AssetsLocation::SystemFolder},
    };
    for (const Case& c : cases) {
        // Clears what the previous case made; remove_all does nothing when the path is absent.
        // Removing src takes the checkout with it.
        fs::remove_all(root / "usr" / "share");
        fs::remove_all(games / "assets");
        fs::remove_all(root / "src");
        // A folder without the level list is not taken for the designer data.
        fs::create_directories(games / "assets");
        for (const fs::path& dir : c.made)
            MakeAssets(dir);
        // The first two cases also create the checkout, so they prove precedence and not mere
        // presence.
        EXPECT_EQ(App::AssetsLocation::Find(games, checkout), c.expected) << c.what;
    }
}

TEST(AssetsLocationTest, AProgramDirectoryIsKnownOnThisPlatform) {
    EXPECT_TRUE(fs::is_directory(App::AssetsLocation::ProgramDir()));
}
