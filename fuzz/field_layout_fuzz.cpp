// A field layout (assets/fields/*.json): walls, zones, spawn points, tile groups.
#include "AssetFileTarget.h"

#include "field/FieldLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::LoadWithFile("fields/world_patch.json", data, size,
                       [](const std::filesystem::path&, const std::filesystem::path& file) {
                           Field::FieldLayout::Load(file.string());
                       });
    return 0;
}
