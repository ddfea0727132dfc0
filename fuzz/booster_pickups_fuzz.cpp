// The look of booster pick-ups on the field (assets/boosters/pickups.json),
// checked against the shipped booster catalogue.
#include "AssetFileTarget.h"

#include "boosters/BoosterContent.h"
#include "boosters/BoosterPickupDesign.h"
#include "progress/GameContent.h"

// Swaps the input in for the pick-up design and loads it against a booster catalogue built from
// the shipped assets, which later inputs reuse.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::unique_ptr<Progress::GameContent> shipped =
        Progress::GameContent::Load(Fuzz::ShippedAssets());
    // Has to follow shipped, whose levels it reads; both are built on the first input only, so
    // later runs pay just for the design.
    static const std::unique_ptr<Boosters::BoosterContent> boosters =
        Boosters::BoosterContent::Load(Fuzz::ShippedAssets(), shipped->Levels.Levels());
    Fuzz::LoadWithFile(Boosters::BoosterPickupDesign::DesignFile, data, size,
                       [&](const std::filesystem::path& assets, const std::filesystem::path&) {
                           Boosters::BoosterPickupDesign::Load(assets, boosters->Catalogue());
                       });
    return 0;
}
