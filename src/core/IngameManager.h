#pragma once
// The body of a match: builds the chosen level's field when a match is
// prepared, removes it when the menu returns, and holds the user's result of
// the last match until the main menu credits it.
#include "core/PlantCounts.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectId.h"

#include <optional>
#include <string>

namespace Progress {
class LevelData;
class LevelsSettings;
} // namespace Progress

namespace Core {

class IPlayField;
struct StateChange;

class IngameManager : public Engine::Behaviour {
public:
    IngameManager() = default;
    ~IngameManager() override;

    // ---- designer fields, in declaration order
    // Parent of a level's world object; none: the scene root.
    Engine::ObjectId playFieldRoot;
    Progress::LevelsSettings* _levelsSettings = nullptr;

    // The single instance (the first one created), or nullptr.
    static IngameManager* Instance() { return s_instance; }

    // Id of the level to play; set by the main menu when a level is chosen.
    std::string CurrentLevelId;
    // The user watched the reward advert on the game-over screen.
    bool HasRewardMultiplier = false;
    // Factor applied to the credited plants when HasRewardMultiplier.
    int RewardMultiplier = 2;

    // The level whose field was built last, or nullptr.
    const Progress::LevelData* CurrentLevel() const { return _currentLevel; }
    // The current level's field, or nullptr (none built, or its world carries none).
    IPlayField* PlayField() const;
    // The user's harvested percentage of the last match; -1 while there is none.
    float EarnedScore() const { return _earnedScore; }
    // The user's plants of the last match; nullptr while there are none.
    const PlantCounts* EarnedPlants() const { return _earnedPlants ? &*_earnedPlants : nullptr; }

    // Builds the field of the level with this id. An unknown id builds nothing
    // and logs an error.
    void CreateLevel(const std::string& levelId);
    // Makes level current and builds a copy of its world template under
    // playFieldRoot; when the copy carries a play field, generates it.
    void CreateLevel(const Progress::LevelData& level);
    // Removes the field, then builds the level at this 0-based index.
    void CreateLevel(int levelIndex);
    // Destroys the level's world object, if there is one.
    void RemoveField();
    // Stores the user's result of the match and appends its plants to the saved
    // list of plants not yet credited.
    void SetLevelResult(float earnedScore, const PlantCounts* earnedPlants);

    // Tests only: forgets the instance.
    static void ResetForTests() { s_instance = nullptr; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnStateChanged(const StateChange& change);

    const Progress::LevelData* _currentLevel = nullptr;
    std::optional<PlantCounts> _earnedPlants;
    // The level's world object and the play field found on it.
    Engine::ObjectId _levelWorld;
    IPlayField* _playField = nullptr;
    float _earnedScore = -1.0f;
    Rx::Subscription _stateChanged;

    static inline IngameManager* s_instance = nullptr;
};

} // namespace Core
