// The rivals' name list (assets/names/player_names.json).
#include "AssetFileTarget.h"

#include "harvesters/PlayerNames.h"

// Reads the input as the name list from the single path the callback receives, under the default
// file name that PlayerNames itself declares.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::LoadWithFile(Harvesters::PlayerNames::DefaultFile, data, size,
                       [](const std::filesystem::path&, const std::filesystem::path& file) {
                           Harvesters::PlayerNames::LoadFile(file);
                       });
    return 0;
}
