// A tile template (assets/tiles/*.json): the plants of one tile, checked
// against the shipped plant kinds.
#include "AssetFileTarget.h"

#include "field/PlantsTile.h"
#include "progress/GameContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::unique_ptr<Progress::GameContent> shipped =
        Progress::GameContent::Load(Fuzz::ShippedAssets());
    const Field::PlantsTile::PlantLookup plants = [](const std::string& id) {
        return shipped->FindPlant(id);
    };
    Fuzz::LoadWithFile("tiles/tile_pumpkin.json", data, size,
                       [&](const std::filesystem::path&, const std::filesystem::path& file) {
                           Field::PlantsTile::Load(file.string(), plants, nullptr);
                       });
    return 0;
}
