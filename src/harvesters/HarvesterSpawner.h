#pragma once
// Puts the harvesters on the field: the user on a random spawn spot when play
// begins, the field's number of rivals on the free spots farthest from the
// user, each dead rival back at once with a new name (same index and look),
// and everyone stopped, resumed or cleared with the game flow. Keeps the
// roster of PlayerData records the leaderboard and the in-match display read.
#include "core/Matchmaker.h"
#include "core/signals/Hub.h"
#include "engine/app/IdentitySet.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"
#include "harvesters/PlayerData.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class ModelLibrary;
class Transform;
} // namespace Engine
namespace Field {
class PlayField;
}

namespace Harvesters {

class AIPlayersManager;
class HarvesterMachine;
class PlayerNames;

class HarvesterSpawner : public Engine::Behaviour {
public:
    // ---- designer fields
    // Designer-facing radius (the logic uses the squared one).
    float m_SafeSpawnRadius = 1.0f;
    // A spawn spot is taken while a harvester is within this squared distance.
    float _sqrSafeSpawnRadius = 1.0f;
    HarvesterMachine* _playerMachine = nullptr;
    AIPlayersManager* _aiManager = nullptr;
    PlayerNames* _playerNames = nullptr;
    // The field to spawn on; null: the match lifecycle's current field.
    Field::PlayField* _playField = nullptr;
    // Where a look's reel model is found; null: reels keep their template's model.
    const Engine::ModelLibrary* _models = nullptr;

    // ---- the roster (survives scene changes until the next reset)
    // Records by PlayerIndex.
    static std::map<int, std::unique_ptr<PlayerData>> PlayerIndexLookup;
    // Every record, in the order they were made; Hub.PlayersAvailable hands out this list.
    static Core::HubPlayerList AllPlayers;

    // The display name of a player index; empty (and an error logged) when it is not in the roster.
    static std::string GetPlayerName(int playerIndex);
    static std::string GetPlayerName(const HarvesterMachine& harvester);
    // The record of a player index, or null.
    static PlayerData* GetDataByIndex(int playerIndex);
    // How the leaderboard reads the records.
    static Core::PlayerScoreReader ScoreReader();
    // Tests only: empties the roster.
    static void ResetForTests();

    // Places the harvester on spot (none: the origin), shows it in its look,
    // optionally gives it a fresh life, and runs it.
    HarvesterMachine& SetupMachine(PlayerData& data, Engine::Transform* spawnSpot, bool reset);
    // The free spot farthest from the user, or null when none is free (or there are none).
    Engine::Transform* SpawnSpotSelector(const std::vector<Engine::Transform*>* points);
    PlayerData& GenerateUserPlayerData();
    PlayerData& GenerateBotData(HarvesterMachine& machine);
    // A new record with the next PlayerIndex, listed in the roster.
    PlayerData& GenerateGenericPlayer(HarvesterMachine& machine);
    // Tops the rivals up to the field's rival count.
    void RespawnAllBots();
    // A dead rival back on the field: same record and index, new name and spot, fresh life.
    void RespawnAIPlayer(HarvesterMachine& harvester);

    void OnGameplayEntered();
    void OnPlayerRevive();
    void StopAllMachines();
    // End of a match: everyone stopped, rivals back to the pool, the roster emptied.
    void ResetToInitialState();

    // Everyone set up this match (the user included), in set-up order.
    const Engine::IdentitySet<HarvesterMachine>& SpawnedHarvesters() const { return _spawnedHarvesters; }
    bool InitialSpawnDone() const { return _initialSpawnDone; }
    int LastIndex() const { return _lastIndex; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Field::PlayField* CurrentField() const;
    const std::vector<Engine::Transform*>* SpawnDots() const;
    void OnPostHarvesterPostExploded(HarvesterMachine* harvester);
    // The lowest colour slot no record of the roster wears.
    static int FreeColourSlot();
    // Every harvester on the field in the colours the current mode shows.
    void RecolourAll();

    Rx::CompositeDisposable _ltt;
    Engine::IdentitySet<HarvesterMachine> _spawnedHarvesters;
    std::vector<Engine::Transform*> _buffer;
    Engine::IdentitySet<HarvesterMachine> _playerSubs;
    int _lastIndex = 0;
    bool _initialSpawnDone = false;
};

} // namespace Harvesters
