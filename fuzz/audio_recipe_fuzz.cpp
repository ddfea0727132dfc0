// A sound recipe of the clip generator (assets/audio/recipes/*.json).
#include "AssetFileTarget.h"

#include "Recipe.h"

// Loads the input as a recipe under a made-up name in the recipes folder; the loader needs only
// that one path, as a string.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::LoadWithFile("audio/recipes/fuzzed.json", data, size,
                       [](const std::filesystem::path&, const std::filesystem::path& file) {
                           SfxGen::Recipe::Load(file.string());
                       });
    return 0;
}
