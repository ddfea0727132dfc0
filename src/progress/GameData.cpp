/*
 * Keeps the player's progress as one record that is loaded from the preferences store on first use
 * and written back by Save. The static methods reach it through GetOrCreateInstance. Unlocked skin
 * groups and best results live in lookup tables while the game runs: PostProcessData fills them
 * from the loaded data and Save writes them back, so changes to them have to go through the
 * lookups. Harvest counts stay in the saved data itself and decide when the next level opens. Text
 * that cannot be read is copied to a separate key before a save can overwrite it.
 */
#include "progress/GameData.h"

#include "core/signals/Hub.h"
#include "engine/services/PreferencesStore.h"
#include "progress/LevelData.h"
#include "progress/LevelsSettings.h"
#include "progress/PlantData.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <string>

namespace Progress {

namespace {

// Used while no store has been set. It lives in memory only, so progress saved here is gone when
// the process ends. The static is created on the first call and shared by later ones.
Engine::PreferencesStore& FallbackStore() {
    static Engine::PreferencesStore store = Engine::PreferencesStore::InMemory();
    return store;
}

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// unsigned char parameters matter: std::tolower is undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Year to second in UTC, 15 characters plus the terminator, so the buffer of 32 is ample. Stamps
// sort by time as text, but two calls within one second give the same one.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return stamp;
}

} // namespace

// The pointer is borrowed and must stay valid while the record is in use. Set it before the first
// access: the record is loaded only once, so a later change redirects saves but does not load
// anything.
void GameData::SetPreferences(Engine::PreferencesStore* preferences) {
    s_preferences = preferences;
}

static Engine::PreferencesStore& Store(Engine::PreferencesStore* configured) {
    return configured ? *configured : FallbackStore();
}

GameData& GameData::GetOrCreateInstance() {
    if (!s_instance) {
        // Assign before loading: PostProcessData and its helpers reach the record
        // through the static accessors.
        s_instance.reset(new GameData());
        // Load has to come first, since PostProcessData builds the lookups from what it read.
        s_instance->Load();
        s_instance->PostProcessData();
    }
    return *s_instance;
}

void GameData::ResetForTests() {
    // The subscription is ended before the record goes. The fallback store is then replaced in
    // place, so the next test starts with empty preferences and a fresh load.
    if (s_instance) s_instance->_mainMenuEntered.Dispose();
    s_instance.reset();
    s_preferences = nullptr;
    Store(nullptr) = Engine::PreferencesStore::InMemory();
}

void GameData::Load() {
    Engine::PreferencesStore& store = Store(s_preferences);
    const std::string text = store.GetString(StorageKey);
    // Nothing stored is the normal first start: the record keeps its defaults and no copy is set
    // aside.
    if (text.empty()) return;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        KeepUnreadableAside(text, std::string("not JSON: ") + e.what());
        return;
    }
    if (!doc.is_object()) {
        KeepUnreadableAside(text, std::string("a JSON ") + doc.type_name() + ", not an object");
        return;
    }
    std::vector<std::string> wrongKeys;
    // FromJson collects the keys it could not use in wrongKeys instead of giving up, so one bad
    // value does not cost the player the rest.
    _data = GameDataSaveObject::FromJson(doc, wrongKeys);
    if (!wrongKeys.empty()) {
        // Most of the progress is good and stays in use; the original text is kept
        // too, so the values that were replaced by defaults can still be recovered.
        std::string list;
        for (const auto& k : wrongKeys)
            list += (list.empty() ? "" : ", ") + k;
        KeepUnreadableAside(text,
                            "wrong type or value for " + list + "; those keys start from their defaults");
    }
}

// The text under StorageKey is left alone here, but the next Save replaces it, so this copy is
// what remains for recovery. A taken key gets a counter: the second copy within the same second
// ends in -1, the third in -2.
void GameData::KeepUnreadableAside(const std::string& text, const std::string& reason) {
    Engine::PreferencesStore& store = Store(s_preferences);
    std::string key = std::string(UnreadableKeyPrefix) + UtcStamp();
    std::string candidate = key;
    for (int n = 1; store.HasKey(candidate); ++n)
        candidate = key + "-" + std::to_string(n);
    store.SetString(candidate, text);
    spdlog::error("Saved game data \"{}\" is unreadable ({}); kept it under \"{}\"", StorageKey, reason,
                  candidate);
}

void GameData::PostProcessData() {
    _unlockedSkinGroupsLookup.clear();
    for (const auto& id : _data.UnlockedSkinGroups)
        _unlockedSkinGroupsLookup.insert(FixedString512(id));
    _bestLookup.clear();
    for (const auto& b : _data.LevelToBest)
        _bestLookup[b.Id] = b.Best; // a later entry wins
    // Plants of a match whose result was never credited (the application ended
    // between game over and the menu) are credited now, once, without a multiplier.
    std::vector<PlantMetaData> pending = std::move(_data.NonTransferredPlants);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly. Otherwise
    // leftover entries could be saved and credited again at the next start.
    _data.NonTransferredPlants.clear();
    AddMergeHarvestedPlants(pending);
    // The menu credits the last match itself.
    _mainMenuEntered = Core::Hub::MainMenuEntered.Subscribe([] {
        if (s_instance) s_instance->_data.NonTransferredPlants.clear();
    });
}

// The lookups are copied into the saved data first, then PrepareSave lets subscribers add theirs,
// and only then is the text made. A skin or best result recorded inside such a handler reaches the
// lookup too late and waits for the next save. Returns the result of Flush.
bool GameData::Save() {
    GameData& self = GetOrCreateInstance();
    self._data.UnlockedSkinGroups.clear();
    for (const auto& id : self._unlockedSkinGroupsLookup)
        self._data.UnlockedSkinGroups.push_back(id.ToString());
    self._data.LevelToBest.clear();
    for (const auto& [id, best] : self._bestLookup)
        self._data.LevelToBest.push_back({id, best});
    Core::Hub::PrepareSave.OnNext(Rx::Unit{});
    Engine::PreferencesStore& store = Store(s_preferences);
    store.SetString(StorageKey, self._data.ToJsonText());
    return store.Flush();
}

void GameData::SetIsSfxOn(bool on) {
    Data().isSfxOn = on;
    Core::Hub::SFXMuteStateChanged.Fire(on);
}

// Returns early when nothing changes, so listeners hear only real switches. SetIsSfxOn has no such
// test and fires on each call.
void GameData::SetColourBlindSafe(bool on) {
    if (Data().colourBlindSafe == on) return;
    Data().colourBlindSafe = on;
    Core::Hub::ColourBlindSafeChanged.Fire(on);
}

// A refused percentage throws before the record is touched, so the earlier size stays. No signal
// is fired.
void GameData::SetTextScale(int percent) {
    if (!GameDataSaveObject::IsTextScale(percent))
        throw std::invalid_argument("text size " + std::to_string(percent) + " %: only 100, 125 or 150");
    Data().textScale = percent;
}

// Queues what a listener needs to move from the old group to the new one. From "x:1" to "x:2" it
// queues a removal of x:1 and then an addition of x:2. An old value that is empty or "undefined"
// gives only the addition, and a change of case alone is stored but queues nothing.
void GameData::UpdateABCombined() {
    GameDataSaveObject& d = Data();
    std::string combined = d.ABTestName + ":" + d.ABGroup;
    std::string old = std::move(d.CombinedAB);
    d.CombinedAB = combined;
    if (!old.empty() && EqualsIgnoreCase(old, combined)) return;
    auto& queue = GetOrCreateInstance()._pendingAB;
    if (!old.empty() && !EqualsIgnoreCase(old, "undefined")) queue.push_back({ABRecord::ActionRemove, old});
    queue.push_back({ABRecord::ActionAdd, combined});
}

// Swapping with an empty vector hands over the records and empties the queue in one step, so each
// record is delivered once.
std::vector<ABRecord> GameData::TakePendingABRecords() {
    std::vector<ABRecord> out;
    out.swap(GetOrCreateInstance()._pendingAB);
    return out;
}

// Returns a copy, so changing it does not alter the harvest. An index of -1 is the only sign of a
// missing plant, because a stored count may itself be 0.
PlantMetaData GameData::GetPlantMetaDataFor(const PlantData& plant, int& index) {
    const auto& list = Data().HarvestedPlantsData;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == plant.Id()) {
            index = static_cast<int>(i);
            return list[i];
        }
    }
    index = -1;
    return {};
}

int GameData::GetHarvestedPlantCount(const PlantData& plant) {
    int index = -1;
    PlantMetaData entry = GetPlantMetaDataFor(plant, index);
    return index < 0 ? 0 : entry.count;
}

void GameData::AddHarvestedPlant(const PlantData& plant, int count) {
    AddMergeHarvestedPlants({{plant.Id(), count}});
}

// Adds counts by plant id and appends ids not seen before, so repeats within the argument are
// merged as well. The sum is formed in 64 bits: a stored 2147483647 plus 5 stays at 2147483647.
void GameData::AddMergeHarvestedPlants(const std::vector<PlantMetaData>& plants) {
    auto& list = Data().HarvestedPlantsData;
    for (const PlantMetaData& p : plants) {
        auto it =
            std::find_if(list.begin(), list.end(), [&](const PlantMetaData& e) { return e.id == p.id; });
        if (it != list.end())
            // A stored count may be anything: the sum stops at the ends of int instead of wrapping.
            it->count = static_cast<int>(
                std::clamp<std::int64_t>(static_cast<std::int64_t>(it->count) + p.count,
                                         std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        else
            list.push_back(p);
    }
}

float GameData::GetBestPercentOfLevel(const std::string& levelId) {
    const auto& lookup = GetOrCreateInstance()._bestLookup;
    auto it = lookup.find(levelId);
    return it == lookup.end() ? 0.0f : it->second;
}

void GameData::SetBestPercentLevel(const std::string& levelId, float percent) {
    // An absent level counts as a best of 0, so only a real result is kept.
    if (percent > GetBestPercentOfLevel(levelId)) GetOrCreateInstance()._bestLookup[levelId] = percent;
}

void GameData::UnlockSkinGroup(const std::string& id) {
    GetOrCreateInstance()._unlockedSkinGroupsLookup.insert(FixedString512(id));
}

bool GameData::IsSkinUnlocked(const std::string& id) {
    return GetOrCreateInstance()._unlockedSkinGroupsLookup.count(FixedString512(id)) != 0;
}

// An empty condition list gives false, not true, so a level without unlock plants is never opened
// by harvesting. Reaching the count exactly is enough: with 30 required, 30 passes and 29 does
// not.
bool GameData::AllHarvested(const std::vector<UnlockPlantInfo>& conditions) {
    const auto& harvested = Data().HarvestedPlantsData;
    if (harvested.empty() || conditions.empty()) return false;
    for (const UnlockPlantInfo& c : conditions) {
        if (!c.PlantData) return false;
        int index = -1;
        PlantMetaData entry = GetPlantMetaDataFor(*c.PlantData, index);
        if (index < 0 || entry.count < c.count) return false;
    }
    return true;
}

// Opens at most one level per call. Past the last level there is no candidate and the result is
// false, with nothing changed.
bool GameData::UnlockNextLevel(LevelsSettings& levels) {
    int current = levels.GetLevelNumber(LastOpenLevel());
    const LevelData* candidate = levels.GetLevelDataAt(current + 1);
    if (!candidate || !AllHarvested(candidate->UnlockPlants())) return false;
    UnlockLevel(*candidate);
    return true;
}

void GameData::UnlockLevel(const LevelData& level) {
    GameDataSaveObject& d = Data();
    d.LastOpenLevelId = level.LevelId();
    // Unlocks are counted only once a rating prompt has been declined, so the number measures
    // progress since then.
    if (d.RateUsFirstCancelDone || d.RateUsSecondCancelPerformed) d.RateUsLevelUnlocks += 1;
    ClearHarvestedPlants();
}

// Out-of-range numbers are clamped: with 10 levels, 0 opens level 1 and 11 opens level 10. The
// empty check must come first, as std::clamp is undefined when its upper bound is below its lower
// one.
void GameData::UnlockLevel(int levelNumber, LevelsSettings& levels) {
    if (levels.LevelsCount() == 0) return;
    const LevelData* level = levels.GetLevelDataAt(std::clamp(levelNumber, 1, levels.LevelsCount()));
    if (level) UnlockLevel(*level);
}

// Skips the harvest conditions. On the last level the clamp selects that same level again, which
// still runs the other effects of UnlockLevel.
void GameData::DebugUnlockNextLevel(LevelsSettings& levels) {
    UnlockLevel(levels.GetLevelNumber(LastOpenLevel()) + 1, levels);
}

} // namespace Progress
