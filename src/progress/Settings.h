#pragma once
// The runtime settings in use, published by SettingsManager. Null before it runs.
#include "progress/FXSettings.h"
#include "progress/SettingsRemoteAdapter.h"

namespace Progress {

struct Settings {
    static inline Progress::GameSettings* GameSettings = nullptr;
    static inline Progress::UISettings* UISettings = nullptr;
    static inline Progress::MonetizationSettings* MonetizationSettings = nullptr;
    static inline Progress::FXSettings* FXSettings = nullptr;
    static inline Progress::SFXSettings* SFXSettings = nullptr;

    // Tests only: forgets every published asset.
    static void ResetForTests();
};

} // namespace Progress
