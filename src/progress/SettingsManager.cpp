/*
 * Ties the global settings pointers to the lifetime of one SettingsManager. The assets are
 * borrowed, not copied, so they must outlive the manager and every reader of the pointers.
 */
#include "progress/SettingsManager.h"

namespace Progress {

void Settings::ResetForTests() {
    GameSettings = nullptr;
    UISettings = nullptr;
    MonetizationSettings = nullptr;
    FXSettings = nullptr;
    SFXSettings = nullptr;
}

SettingsManager::SettingsManager(GameSettings& game, UISettings& ui, MonetizationSettings& monetization,
                                 FXSettings& fx, SFXSettings& sfx)
    : _gameSettings(game), _uiSettings(ui), _monetizationSettings(monetization), _fxSettings(fx),
      _sfxSettings(sfx) {
    Settings::GameSettings = &game;
    Settings::UISettings = &ui;
    Settings::MonetizationSettings = &monetization;
    Settings::FXSettings = &fx;
    Settings::SFXSettings = &sfx;
    game.PushLocalDefaults();
    ui.PushLocalDefaults();
    monetization.PushLocalDefaults();
    s_isReady = true;
}

SettingsManager::~SettingsManager() {
    // The game settings pointer stands for all five: if a newer manager has published a different
    // one, its pointers stay in place.
    if (Settings::GameSettings == &_gameSettings) Settings::ResetForTests();
    s_isReady = false;
}

} // namespace Progress
