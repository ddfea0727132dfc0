#pragma once
// Everything the designer data under assets/ defines for progression: plant
// kinds, levels, skins, tuning, runtime settings and the remote-configuration setup.
// Load() validates it all and refuses broken content with a ContentError.
#include "progress/AllAssetsRegistry.h"
#include "progress/EffectsContent.h"
#include "progress/FXSettings.h"
#include "progress/GameConfig.h"
#include "progress/LevelAdjustmentTable.h"
#include "progress/LevelsSettings.h"
#include "progress/PlantData.h"
#include "progress/SafePalette.h"
#include "progress/SettingsRemoteAdapter.h"
#include "progress/SkinGroupList.h"

#include "engine/services/RemoteConfigClient.h"

#include <deque>
#include <filesystem>
#include <memory>

namespace Progress {

class GameContent {
public:
    // File names under the assets folder.
    static constexpr const char* PlantsFile = "plants.json";
    static constexpr const char* LevelsFile = "levels.json";
    static constexpr const char* GameConfigFile = "game_config.json";
    static constexpr const char* SettingsFile = "settings.json";
    static constexpr const char* LevelAdjustmentFile = "level_adjustment.json";
    static constexpr const char* RemoteConfigFile = "remote_config.json";

    // Reads and checks every file. Throws ContentError naming file, key path and value.
    static std::unique_ptr<GameContent> Load(const std::filesystem::path& assetsDir);

    GameContent() = default;
    GameContent(const GameContent&) = delete;
    GameContent& operator=(const GameContent&) = delete;

    // Plant kinds in file order; a deque, so pointers to them stay valid.
    std::deque<PlantData> Plants;
    // Every identified asset (the plant kinds), numbered by InitializeLookup.
    AllAssetsRegistry Assets;
    LevelsSettings Levels;
    // Skin groups (assets/skins), the default one among them; levels grant only these.
    SkinGroupList Skins;
    // Particle emitters and animation effects (assets/effects.json).
    EffectsContent Effects;
    // Constructed with the content, so it is GameConfig::Instance() while it lives.
    GameConfig Config;
    LevelAdjustmentTable LevelAdjustment;
    GameSettings Game;
    UISettings UI;
    MonetizationSettings Monetization;
    FXSettings FX;
    SFXSettings SFX;
    Engine::RemoteConfigSettings RemoteConfig;
    // The colours of colour-blind safe mode; Instance() while the content lives.
    SafePalette SafeColours;

    // The plant kind with this id, or nullptr.
    const PlantData* FindPlant(const std::string& id) const;
};

} // namespace Progress
