#pragma once
// The facade over the saved progress: one GameDataSaveObject kept in memory
// and stored as JSON text under the preferences key "gamedata". Everything is
// static in effect; the first use creates the instance (loading the record).
#include "progress/FixedString.h"
#include "progress/GameDataSaveObject.h"

#include "engine/rx/Subscription.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine {
class PreferencesStore;
}

namespace Progress {

class PlantData;
class LevelData;
class LevelsSettings;
struct UnlockPlantInfo;

// A change of the A/B assignment for analytics to report ("add" or "remove").
struct ABRecord {
    static constexpr const char* ActionAdd = "add";
    static constexpr const char* ActionRemove = "remove";
    std::string Action;
    std::string CombinedAB;
};

class GameData {
public:
    static constexpr const char* StorageKey = "gamedata";
    // Prefix of the key under which a stored text that cannot be read is kept.
    static constexpr const char* UnreadableKeyPrefix = "gamedata.unreadable.";

    // The preferences to load from and save to; set before the first use. Without
    // one, the record lives in a private in-memory store (tests, tools).
    static void SetPreferences(Engine::PreferencesStore* preferences);

    // Run at program load, before the first scene: GetOrCreateInstance().
    static void Create() { GetOrCreateInstance(); }
    // Creates the instance if missing: default record, Load(), PostProcessData().
    static GameData& GetOrCreateInstance();
    static GameData* Instance() { return s_instance.get(); }
    // The current record.
    static GameDataSaveObject& Data() { return GetOrCreateInstance()._data; }
    // Folds the in-memory indexes back into the record, publishes Hub.PrepareSave,
    // stores the JSON text and flushes the preferences. Returns the flush result.
    static bool Save();
    // Tests only: drops the instance and its subscriptions and forgets the preferences.
    static void ResetForTests();

    // Switches and plain fields.
    static bool IsSfxOn() { return Data().isSfxOn; }
    // Fires Hub.SFXMuteStateChanged with the new value.
    static void SetIsSfxOn(bool on);
    static bool IsVibroOn() { return Data().isVibroOn; }
    static void SetIsVibroOn(bool on) { Data().isVibroOn = on; }
    static bool ColourBlindSafe() { return Data().colourBlindSafe; }
    // Fires Hub.ColourBlindSafeChanged with the new value when it changes.
    static void SetColourBlindSafe(bool on);
    static bool ReducedMotion() { return Data().reducedMotion; }
    static void SetReducedMotion(bool on) { Data().reducedMotion = on; }
    // Percent: 100, 125 or 150.
    static int TextScale() { return Data().textScale; }
    // A size not offered is an argument error.
    static void SetTextScale(int percent);
    static const std::string& PlayerName() { return Data().playerName; }
    static void SetPlayerName(std::string name) { Data().playerName = std::move(name); }
    static int TotalSessionsPlayed() { return Data().TotalSessionsPlayed; }
    static void SetTotalSessionsPlayed(int n) { Data().TotalSessionsPlayed = n; }
    static bool StartBigger() { return Data().StartBigger; }
    static void SetStartBigger(bool on) { Data().StartBigger = on; }
    // The id of the last unlocked level; empty means the first level.
    static const std::string& LastOpenLevel() { return Data().LastOpenLevelId; }
    static void SetLastOpenLevel(std::string levelId) { Data().LastOpenLevelId = std::move(levelId); }

    // Rate-us bookkeeping.
    static int RateUsSessionsPlayed() { return Data().RateUsSessionsPlayed; }
    static void SetRateUsSessionsPlayed(int n) { Data().RateUsSessionsPlayed = n; }
    static bool RateUsDeniedCompletely() { return Data().RateUsDeniedCompletely; }
    static void SetRateUsDeniedCompletely(bool v) { Data().RateUsDeniedCompletely = v; }
    static std::int64_t RateUsLastCancelTime() { return Data().LastCancelTime; }
    static void SetRateUsLastCancelTime(std::int64_t unixSeconds) { Data().LastCancelTime = unixSeconds; }
    static bool RateUsFirstCancel() { return Data().RateUsFirstCancelDone; }
    static void SetRateUsFirstCancel(bool v) { Data().RateUsFirstCancelDone = v; }
    static bool RateUsSecondCancel() { return Data().RateUsSecondCancelPerformed; }
    static void SetRateUsSecondCancel(bool v) { Data().RateUsSecondCancelPerformed = v; }
    static int RateUsLevelUnlocks() { return Data().RateUsLevelUnlocks; }
    static void SetRateUsLevelUnlocks(int n) { Data().RateUsLevelUnlocks = n; }

    // A/B assignment.
    static const std::string& CurrentABGroup() { return Data().ABGroup; }
    static void SetCurrentABGroup(std::string group) { Data().ABGroup = std::move(group); }
    static const std::string& CurrentABTest() { return Data().ABTestName; }
    static void SetCurrentABTest(std::string test) { Data().ABTestName = std::move(test); }
    static const std::string& CombinedAB() { return Data().CombinedAB; }
    // CombinedAB = test + ":" + group; queues A/B records when it changed (not
    // counting letter case): "remove" of the old one (unless empty or
    // "undefined"), then "add" of the new one.
    static void UpdateABCombined();
    // Hands over the queued A/B records, oldest first, and empties the queue.
    static std::vector<ABRecord> TakePendingABRecords();

    static Progress::GDPRData& GDPRData() { return Data().GDPRData; }

    // The applied skin group's id (empty when none).
    static FixedString64 CurrentSkinGroup() { return FixedString64(Data().CurrentSkinGroup); }
    static void SetCurrentSkinGroup(const FixedString64& id) { Data().CurrentSkinGroup = id.ToString(); }

    // Plants of the last match the main menu has not credited yet.
    static std::vector<PlantMetaData>& NonTransferredPlants() { return Data().NonTransferredPlants; }

    // Harvest towards the next unlock.
    // The entry of the plant's kind with its index; an invalid entry and -1 when absent.
    static PlantMetaData GetPlantMetaDataFor(const PlantData& plant, int& index);
    static int GetHarvestedPlantCount(const PlantData& plant);
    static void AddHarvestedPlant(const PlantData& plant, int count);
    static void AddMergeHarvestedPlants(const std::vector<PlantMetaData>& plants);
    static void ClearHarvestedPlants() { Data().HarvestedPlantsData.clear(); }

    // Best results.
    static float GetBestPercentOfLevel(const std::string& levelId);
    // Keeps percent only when it beats the current best.
    static void SetBestPercentLevel(const std::string& levelId, float percent);
    // Sets the best whatever it was (migration of older records).
    static void ReplaceBestPercentLevel(const std::string& levelId, float percent) {
        GetOrCreateInstance()._bestLookup[levelId] = percent;
    }
    static const std::map<std::string, float>& BestLookup() { return GetOrCreateInstance()._bestLookup; }

    // Skins.
    static void UnlockSkinGroup(const std::string& id);
    static bool IsSkinUnlocked(const std::string& id);

    // Level unlocking.
    static bool AllHarvested(const std::vector<UnlockPlantInfo>& conditions);
    // Unlocks the level after the last open one when its plants were harvested.
    static bool UnlockNextLevel(LevelsSettings& levels);
    static void UnlockLevel(const LevelData& level);
    // UnlockLevel of the level at this number, clamped to 1 ... level count.
    static void UnlockLevel(int levelNumber, LevelsSettings& levels);
    static void DebugUnlockNextLevel(LevelsSettings& levels);

private:
    GameData() = default;
    void Load();
    void PostProcessData();
    void KeepUnreadableAside(const std::string& text, const std::string& reason);

    GameDataSaveObject _data;
    // In memory only; folded into LevelToBest and UnlockedSkinGroups at save.
    // Ordered containers, so a save writes the same text for the same progress.
    std::map<std::string, float> _bestLookup;
    std::set<FixedString512> _unlockedSkinGroupsLookup;
    std::vector<ABRecord> _pendingAB;
    Rx::Subscription _mainMenuEntered;

    static inline std::unique_ptr<GameData> s_instance;
    static inline Engine::PreferencesStore* s_preferences = nullptr;
};

} // namespace Progress
