// The camera settings (assets/camera/camera.json).
#include "AssetFileTarget.h"

#include "presentation/CameraSettings.h"

// Parses the input as the camera settings through the path handed to the callback, so the asset
// folder plays no part in the load.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::LoadWithFile(Presentation::CameraSettings::DefaultFile, data, size,
                       [](const std::filesystem::path&, const std::filesystem::path& file) {
                           Presentation::CameraSettings::LoadFile(file);
                       });
    return 0;
}
