// The sound events (assets/audio/sfx.json) and the music list (assets/audio/music.json):
// the first byte picks the file, the rest replaces it.
#include "AssetFileTarget.h"

#include "engine/audio/AudioClipLibrary.h"
#include "presentation/MusicSettings.h"
#include "presentation/SFXSettings.h"
#include "progress/GameContent.h"

#include <memory>

namespace {

// The shipped clips and crops, read once: decoding every clip on every input
// would leave the fuzzer a handful of runs a second.
struct Shipped {
    std::unique_ptr<Progress::GameContent> Content = Progress::GameContent::Load(Fuzz::ShippedAssets());
    Engine::AudioClipLibrary Clips{Fuzz::ShippedAssets() / "audio" / "clips"};
};

Shipped& Data() {
    static Shipped shipped;
    return shipped;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Shipped& shipped = Data();
    const bool music = (data[0] & 1) != 0;
    Fuzz::LoadWithFile(
        music ? Presentation::MusicSettings::DefaultFile : Presentation::SFXSettings::DefaultFile, data + 1,
        size - 1, [&](const std::filesystem::path& assets, const std::filesystem::path& file) {
            if (music)
                Presentation::MusicSettings::Load(file, shipped.Clips);
            else
                Presentation::SFXSettings::Load(file, shipped.Clips, shipped.Content->Plants,
                                                (assets / "plants.json").string());
        });
    return 0;
}
