#pragma once
// Publishes the level list in use and, once at creation, migrates saved
// records of older versions that stored levels by number.
#include "progress/LevelAdjustmentTable.h"
#include "progress/LevelsSettings.h"

namespace Progress {

class LevelSettingsUpdater {
public:
    LevelSettingsUpdater(LevelsSettings& currentSettings, LevelAdjustmentTable& table);
    ~LevelSettingsUpdater();
    LevelSettingsUpdater(const LevelSettingsUpdater&) = delete;
    LevelSettingsUpdater& operator=(const LevelSettingsUpdater&) = delete;

    // The level list of the running updater (read by the skin screen), or nullptr.
    static LevelsSettings* CurrentSettings() { return s_currentSettings; }
    // Tests only.
    static void ResetForTests() { s_currentSettings = nullptr; }

    // Migrates the saved record in GameData (see LevelSettingsUpdater.cpp).
    static void Migrate(LevelAdjustmentTable& table);

private:
    LevelsSettings& _currentSettings;
    LevelAdjustmentTable& _table;
    static inline LevelsSettings* s_currentSettings = nullptr;
};

} // namespace Progress
