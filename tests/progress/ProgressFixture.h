#pragma once
// Resets every progression singleton and the hub around each test, and gives
// the test a preferences store in a fresh folder.
#include "core/signals/Hub.h"
#include "engine/services/PreferencesStore.h"
#include "progress/AssetLookupExt.h"
#include "progress/GameConfig.h"
#include "progress/GameData.h"
#include "progress/LevelSettingsUpdater.h"
#include "progress/RemoteConfigUpdater.h"
#include "progress/Settings.h"
#include "progress/SettingsManager.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace ProgressTests {

inline void ResetProgressStatics() {
    Progress::GameData::ResetForTests();
    Progress::AssetLookupExt::ResetForTests();
    Progress::GameConfig::ResetForTests();
    Progress::Settings::ResetForTests();
    Progress::SettingsManager::ResetForTests();
    Progress::LevelSettingsUpdater::ResetForTests();
    Progress::RemoteConfigUpdater::ResetForTests();
    Core::Hub::ResetForTests();
}

// The game's own designer data.
inline std::filesystem::path AssetsDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

class ProgressFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgressStatics();
        OpenPreferences();
    }
    void TearDown() override { ResetProgressStatics(); }

    // (Re)opens the store from disk, as a new start of the application would.
    void OpenPreferences() {
        Progress::GameData::ResetForTests();
        prefs = std::make_unique<Engine::PreferencesStore>(dir.Path());
        Progress::GameData::SetPreferences(prefs.get());
    }

    TestSupport::TempDir dir;
    std::unique_ptr<Engine::PreferencesStore> prefs;
};

} // namespace ProgressTests
