// Levels (assets/levels.json), read with the rest of the progression content.
#include "AssetFileTarget.h"

#include "progress/GameContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::LoadWithFile(Progress::GameContent::LevelsFile, data, size,
                       [](const std::filesystem::path& assets, const std::filesystem::path&) {
                           auto content = Progress::GameContent::Load(assets);
                           // Level numbering is what unlocking walks through.
                           const auto& levels = content->Levels.Levels();
                           for (const auto& level : levels)
                               content->Levels.GetLevelData(level.LevelId());
                       });
    return 0;
}
