/*
 * Chooses the folder of designer data by listing places around the running program in order and
 * taking the first that holds the marker file.
 */
#include "app/AssetsLocation.h"

#include <system_error>

namespace App {

std::vector<std::filesystem::path> AssetsLocation::Candidates(const std::filesystem::path& programDir,
                                                              const std::filesystem::path& builtIn) {
    std::vector<std::filesystem::path> out;
    if (!programDir.empty()) {
        // Folds the ".." as text without touching the disk: /opt/game/bin gives
        // /opt/game/share/cropchain.
        out.push_back((programDir / ".." / "share" / "cropchain").lexically_normal());
        out.push_back(programDir / "assets");
    }
    if (!builtIn.empty()) out.push_back(builtIn);
    out.emplace_back(SystemFolder);
    return out;
}

std::filesystem::path AssetsLocation::Find(const std::filesystem::path& programDir,
                                           const std::filesystem::path& builtIn) {
    for (const std::filesystem::path& dir : Candidates(programDir, builtIn)) {
        std::error_code ec;
        // With an error code instead of an exception, an absent or unreadable folder is just a
        // miss.
        if (std::filesystem::is_regular_file(dir / MarkerFile, ec)) return dir;
    }
    return SystemFolder;
}

std::filesystem::path AssetsLocation::ProgramDir() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An empty path makes Candidates leave out both program-relative folders.
    if (ec || self.empty()) return {};
    return self.parent_path();
}

} // namespace App
