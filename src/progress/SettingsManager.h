#pragma once
// Publishes the runtime settings assets in Settings when created, with their
// local defaults pushed, and withdraws them when destroyed.
#include "progress/Settings.h"

namespace Progress {

class SettingsManager {
public:
    SettingsManager(GameSettings& game, UISettings& ui, MonetizationSettings& monetization, FXSettings& fx,
                    SFXSettings& sfx);
    ~SettingsManager();
    SettingsManager(const SettingsManager&) = delete;
    SettingsManager& operator=(const SettingsManager&) = delete;

    static bool IsReady() { return s_isReady; }
    // Tests only.
    static void ResetForTests() { s_isReady = false; }

private:
    GameSettings& _gameSettings;
    UISettings& _uiSettings;
    MonetizationSettings& _monetizationSettings;
    FXSettings& _fxSettings;
    SFXSettings& _sfxSettings;
    static inline bool s_isReady = false;
};

} // namespace Progress
