// The analytics set-up (assets/analytics.json).
#include "AssetFileTarget.h"

#include "analytics/AnalyticsSettings.h"

// Feeds the input in under the settings' own file name; the callback ignores the file path because
// Load is given the asset folder.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::LoadWithFile(Analytics::AnalyticsSettings::FileName, data, size,
                       [](const std::filesystem::path& assets, const std::filesystem::path&) {
                           Analytics::AnalyticsSettings::Load(assets);
                       });
    return 0;
}
