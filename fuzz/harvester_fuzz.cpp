// The harvester design (assets/harvesters/harvester.json).
#include "AssetFileTarget.h"

#include "harvesters/HarvesterDesign.h"

// Gives the input to the design loader under a fixed asset name; the loader works from the file
// path alone, passed as a string.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::LoadWithFile("harvesters/harvester.json", data, size,
                       [](const std::filesystem::path&, const std::filesystem::path& file) {
                           Harvesters::HarvesterDesign::Load(file.string());
                       });
    return 0;
}
