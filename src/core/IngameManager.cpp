/*
 * Builds a level's world when the game state changes to GamePrepare and keeps the match result
 * until the next one is prepared. The id and index overloads of CreateLevel look the level up and
 * hand it to the LevelData overload, which does the building. CurrentLevelId therefore has to be
 * set before the state change. The world is remembered by object id and its play field by raw
 * pointer, and the id tells whether the pointer may still be used.
 */
#include "core/IngameManager.h"

#include "core/GameManager.h"
#include "core/IPlayField.h"
#include "core/signals/GameState.h"
#include "engine/app/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "progress/GameData.h"
#include "progress/LevelData.h"
#include "progress/LevelsSettings.h"
#include "progress/PlantData.h"

namespace Core {

IngameManager::~IngameManager() {
    // Only the registered instance clears the pointer, so destroying a second one leaves the first
    // in place.
    if (s_instance == this) s_instance = nullptr;
}

void IngameManager::Awake() {
    if (s_instance == nullptr) s_instance = this;
}

void IngameManager::Start() {
    if (GameManager* gm = GameManager::Instance())
        _stateChanged = gm->StateChanged().Subscribe([this](const StateChange& c) { OnStateChanged(c); });
}

void IngameManager::OnDestroy() {
    _stateChanged.Dispose();
    if (s_instance == this) s_instance = nullptr;
}

void IngameManager::OnStateChanged(const StateChange& change) {
    switch (change.newGameState) {
    case GameState::GamePrepare:
        // -1 means no result yet, which keeps it apart from a match that harvested 0 percent.
        _earnedScore = -1.0f;
        _earnedPlants.reset();
        HasRewardMultiplier = false;
        CreateLevel(CurrentLevelId);
        break;
    case GameState::GamePlay:
        // The loading screen hides itself on this change (screen management).
        break;
    default:
        break;
    }
}

// The play field is a component of the world object, so its pointer dangles once that object is
// gone; the id then no longer resolves.
IPlayField* IngameManager::PlayField() const {
    // The world object may have been destroyed behind our back (a scene teardown).
    if (_playField == nullptr || GetScene().Resolve(_levelWorld) == nullptr) return nullptr;
    return _playField;
}

void IngameManager::CreateLevel(const std::string& levelId) {
    const Progress::LevelData* level = _levelsSettings ? _levelsSettings->GetLevelData(levelId) : nullptr;
    // On failure the current level keeps its previous value.
    if (level == nullptr) {
        Engine::Log::Error("IngameManager: no level with id '{}'; no field is built", levelId);
        return;
    }
    CreateLevel(*level);
}

void IngameManager::CreateLevel(const Progress::LevelData& level) {
    // Keeps a pointer, not a copy, so the level data must stay in place while it is current.
    _currentLevel = &level;
    CurrentLevelId = level.LevelId();
    Engine::Scene& scene = GetScene();
    const std::string& worldTemplate = level.LevelWorldPrefab();
    if (!scene.Templates().Has(worldTemplate)) {
        // The match then runs on the level's data alone, without plants.
        Engine::Log::Error(
            "IngameManager: level '{}' names the world template '{}', which is not registered; "
            "no field is built",
            level.LevelId(), worldTemplate);
        return;
    }
    Engine::SceneObject& world = scene.Instantiate(worldTemplate, scene.Resolve(playFieldRoot));
    // Stored before the play field is looked up, so that RemoveField can also destroy a world that
    // carries none.
    _levelWorld = world.Id();
    _playField = world.GetComponent<IPlayField>();
    if (_playField == nullptr) return;
    world.GetTransform().SetLocalScale(glm::vec3(1.0f));
    if (_levelsSettings) _playField->GenerateField(*_levelsSettings, level.LevelId());
}

void IngameManager::CreateLevel(int levelIndex) {
    // The old field goes even when the index turns out to be invalid; with 5 levels, 0 to 4 are
    // accepted.
    RemoveField();
    if (_levelsSettings == nullptr || levelIndex < 0 || levelIndex >= _levelsSettings->LevelsCount()) {
        Engine::Log::Error("IngameManager: no level at index {}; no field is built", levelIndex);
        return;
    }
    CreateLevel(_levelsSettings->Levels()[static_cast<std::size_t>(levelIndex)]);
}

void IngameManager::RemoveField() {
    if (Engine::SceneObject* world = GetScene().Resolve(_levelWorld)) GetScene().Destroy(*world);
    _levelWorld = {};
    _playField = nullptr;
}

void IngameManager::SetLevelResult(float earnedScore, const PlantCounts* earnedPlants) {
    _earnedScore = earnedScore;
    // Without plants only the score is kept, and the saved list stays as it was.
    if (earnedPlants == nullptr) {
        _earnedPlants.reset();
        return;
    }
    _earnedPlants = *earnedPlants;
    auto& saved = Progress::GameData::NonTransferredPlants();
    // Entries are appended, not merged: 3 and then 5 of one plant in two matches leave two
    // entries, 3 and 5.
    for (const PlantCounts::Entry& e : earnedPlants->Entries())
        if (e.Plant != nullptr) saved.push_back(Progress::PlantMetaData{e.Plant->Id(), e.Count});
}

} // namespace Core
