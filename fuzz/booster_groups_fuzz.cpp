// Booster groups (assets/boosters/groups.json), read with the definitions and
// templates against the shipped levels.
#include "AssetFileTarget.h"

#include "boosters/BoosterContent.h"
#include "progress/GameContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::unique_ptr<Progress::GameContent> shipped =
        Progress::GameContent::Load(Fuzz::ShippedAssets());
    Fuzz::LoadWithFile(Boosters::BoosterContent::GroupsFile, data, size,
                       [&](const std::filesystem::path& assets, const std::filesystem::path&) {
                           Boosters::BoosterContent::Load(assets, shipped->Levels.Levels());
                       });
    return 0;
}
