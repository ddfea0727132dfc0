#pragma once
// The repository's assets folder, found from this file's place in the tree, so
// tests read the game's own designer data wherever the build directory is.
#include <filesystem>

namespace TestSupport {

inline std::filesystem::path AssetsDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

} // namespace TestSupport
