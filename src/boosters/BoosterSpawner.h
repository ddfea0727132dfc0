#pragma once
// Places boosters on the field during a match, one at a time, at random spots
// of the field's spawn areas after random delays. When a level is generated it
// draws the match's booster groups (each at most once) and from them the
// boosters that may spawn, each with its weight; once the spawn areas have
// arrived and gameplay has been entered it counts down to the next booster,
// places it where it does not crowd other pick-ups (a few attempts, the last
// spot used anyway), and draws the next. A booster whose spawn conditions fail
// (the reaper past its share of the field, the truck multiplier once the user
// has one) leaves the table for the rest of the match and its pick-ups on the
// field expire.
//
// Hub: LevelGenerated -> SetupBoosterProperties; BoosterBoundsReady -> Initialize;
// GameplayEntered -> StartLogic; GameplayExited -> stop; PlayerSpawned -> the
// user's entity; Cleanup -> ResetToInitialState. Publishes Hub.BoosterSpawned.
//
// Reached through Instance() (the first one created), like the other managers.
#include "boosters/BoosterSettings.h"
#include "core/IUpdatable.h"
#include "engine/ecs/Entity.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"
#include "field/AABB2D.h"
#include "util/ProbabilityTable.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace Progress {
class LevelData;
}

namespace Boosters {

class BoosterBaseData;
class BoosterContent;
class BoosterDataList;
class BoosterGroupData;
class BoosterPickup;

namespace Systems {
class BoosterPickupSystem;
class BoosterTrackingSystem;
} // namespace Systems

class BoosterSpawner : public Engine::Behaviour, public Core::IUpdatable {
public:
    // ---- designer fields, in declaration order
    bool _debug = false;
    float _yOffset = 1.6f;
    float _pickupDuration = 20.0f;
    int _maxDistributionAttempts = 3;
    float _extraDistributionRadius = 3.0f;
    float _prolongNearbyDuration = 3.0f;
    float _playerProlongationDistance = 20.0f;
    // The pick-up template (its root carries a BoosterPickup).
    std::string _boosterPrefab;
    // The catalogue and the groups levels name (the catalogue is _content's).
    BoosterContent* _content = nullptr;

    // The first spawner created, or null.
    static BoosterSpawner* Instance() { return s_instance; }

    // Clears both tables, then draws up to the level's MaxBoosterGroups of its
    // groups by weight, each at most once, and enters every booster of a drawn
    // group in the booster table (a later entry of a booster replaces its settings).
    void SetupBoosterProperties(const Progress::LevelData& level);
    // Keeps the spawn areas, draws the next booster, and starts if a start is waiting.
    void Initialize(const std::vector<Field::AABB2D>& bounds);
    // Starts spawning; before the areas arrived it waits for them; with no areas it never starts.
    void StartLogic();
    // Stops spawning (the per-frame updates); a waiting start is dropped.
    void StopLogic();
    // Decommissions every pick-up of the match still out and forgets the match.
    void ResetToInitialState();

    // Spawn conditions, the count-down, and a spawn when it runs out.
    void OnSystemUpdate(float deltaTime) override;
    // Takes booster out of the table for the rest of the match, expires its
    // pick-ups on the field and draws the next booster (the timer keeps running).
    void RemoveBoosterFromSpawning(const BoosterBaseData& booster);
    // Places the next booster now (nothing when none is left), then draws the next.
    void DoSpawningLogic();

    // Debug aid: a pick-up of booster at position now, outside the timer and the tables.
    BoosterPickup& SpawnPickupAt(const BoosterBaseData& booster, glm::vec3 position, bool adsBased = false);

    // The spot a spawn uses: draws a point; while crowded(point) and fewer than
    // maxAttempts redraws were made, draws again. At most maxAttempts + 1 draws;
    // the last point is used even when crowded.
    template <class Draw, class Crowded>
    static glm::vec2 ChooseSpawnPoint(Draw&& draw, Crowded&& crowded, int maxAttempts) {
        glm::vec2 point = draw();
        for (int attempts = 0; attempts < maxAttempts && crowded(point); ++attempts)
            point = draw();
        return point;
    }

    // How many pick-ups of a match can be out of the pool at once (the pool is sized so
    // when the level is set up): a whole lifetime's worth of the quickest spawns, and a few more.
    static std::size_t PickupsAtOnce(float pickupDuration,
                                     const Util::ProbabilityTable<BoosterSettings>& table);
    // Shortest time between two spawns the pool size counts with, seconds.
    static constexpr float MinSpawnInterval = 1.0f;

    // ---- state, for the debug panel and tests
    const BoosterBaseData* NextBooster() const { return _nextBooster; }
    float Timer() const { return _timer; }
    bool IsSpawning() const { return _spawning; }
    bool StartPending() const { return _shouldStartLogicAfterInit; }
    const Util::ProbabilityTable<BoosterSettings>& BoosterTable() const { return _boosterProbabilities; }
    const std::vector<BoosterPickup*>& SpawnedPickups() const { return _spawnedPickups; }
    ECS::Entity UserEntity() const { return _userEntity; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PickNextRandomBooster();
    void ReservePickups();
    glm::vec2 RandomSpawnPoint() const;
    const BoosterSettings* SettingsOf(const BoosterBaseData& booster) const;
    BoosterPickup& PlacePickup(const BoosterBaseData& booster, glm::vec3 position, bool adsBased);

    // Settings of each booster drawn for this match, in the order they were entered.
    std::vector<BoosterSettings> _boosterToSettingsLookup;
    Util::ProbabilityTable<const BoosterGroupData*> _boosterGroupProbabilities;
    Util::ProbabilityTable<BoosterSettings> _boosterProbabilities;
    std::vector<Field::AABB2D> _bounds;
    bool _boundsArrived = false;
    // Every pick-up placed this match, in placement order (a set: each once).
    std::vector<BoosterPickup*> _spawnedPickups;
    std::vector<const BoosterBaseData*> _buffer;
    const BoosterBaseData* _nextBooster = nullptr;
    float _timer = 0.0f;
    Systems::BoosterPickupSystem* _boosterPickupSystem = nullptr;
    bool _shouldStartLogicAfterInit = false;
    bool _spawning = false;
    ECS::Entity _userEntity = ECS::Entity::Null();
    Rx::CompositeDisposable _ltt;

    static inline BoosterSpawner* s_instance = nullptr;
};

} // namespace Boosters
