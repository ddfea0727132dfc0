// Tuning values (assets/game_config.json), read with the rest of the progression content.
#include "AssetFileTarget.h"

#include "progress/GameContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::LoadWithFile(Progress::GameContent::GameConfigFile, data, size,
                       [](const std::filesystem::path& assets, const std::filesystem::path&) {
                           Progress::GameContent::Load(assets);
                       });
    return 0;
}
