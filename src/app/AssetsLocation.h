#pragma once
// Where the designer data are: named on the command line, installed beside the
// program, the checkout the program was built from, or the system-wide copy.
#include <filesystem>
#include <vector>

namespace App {

struct AssetsLocation {
    // The folders tried, in order, when no folder is named: <program dir>/../share/cropchain
    // (an installed or unpacked package), <program dir>/assets, the build's own checkout, then
    // /usr/share/cropchain.
    static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& programDir,
                                                         const std::filesystem::path& builtIn);

    // The first candidate that holds the game's designer data (its level list); the
    // system-wide folder when none does, so the error that follows names where the
    // game looked last.
    static std::filesystem::path Find(const std::filesystem::path& programDir,
                                      const std::filesystem::path& builtIn);

    // The folder of the running program, empty when the platform does not say.
    static std::filesystem::path ProgramDir();

    static constexpr const char* SystemFolder = "/usr/share/cropchain";
    static constexpr const char* MarkerFile = "levels.json";
};

} // namespace App
