/*
 * Publishes the level list through a static pointer, then rewrites progress stored by level number
 * in GameData into level ids taken from the adjustment table. Migrated numbers become -1 and the
 * percentage list is emptied, so a second run does not convert them again.
 */
#include "progress/LevelSettingsUpdater.h"

#include "progress/GameData.h"

#include <spdlog/spdlog.h>

namespace Progress {

LevelSettingsUpdater::LevelSettingsUpdater(LevelsSettings& currentSettings, LevelAdjustmentTable& table)
    : _currentSettings(currentSettings), _table(table) {
    s_currentSettings = &_currentSettings;
    Migrate(_table);
}

LevelSettingsUpdater::~LevelSettingsUpdater() {
    // A newer updater may have published its own list by now, so the pointer is withdrawn only if
    // it is still this one's.
    if (s_currentSettings == &_currentSettings) s_currentSettings = nullptr;
}

void LevelSettingsUpdater::Migrate(LevelAdjustmentTable& table) {
    GameDataSaveObject& d = GameData::Data();
    const auto& lookup = table.AdjustLookup();
    // Level 1 needs no id, since GetLevelNumber already reads an empty id as level 1.
    if (d.lastOpenLevel >= 2) {
        auto it = lookup.find(d.lastOpenLevel);
        if (it != lookup.end()) {
            d.LastOpenLevelId = it->second;
            d.lastOpenLevel = -1;
        } else {
            // The table must cover every number older versions stored. Until it
            // does, keep the number so the next version can still migrate it.
            spdlog::error("Saved level number {} is not in the level adjustment table; left unmigrated",
                          d.lastOpenLevel);
        }
    }
    if (!d.bestPercentLevels.empty()) {
        for (std::size_t i = 0; i < d.bestPercentLevels.size(); ++i) {
            auto it = lookup.find(static_cast<int>(i) + 1);
            if (it != lookup.end()) GameData::ReplaceBestPercentLevel(it->second, d.bestPercentLevels[i]);
        }
        d.bestPercentLevels.clear();
    }
}

} // namespace Progress
