/*
 * Drives a match's spawning from hub events. Awake subscribes the handlers, and the first gameplay
 * entry sets up the user's harvester, then tops up the rivals. Each newcomer gets a roster record
 * from GenerateGenericPlayer and goes onto the field through SetupMachine, which also listens for
 * its explosion. That signal leads back to RespawnAIPlayer, which runs the same set-up on the
 * existing record. The static roster and the set of spawned harvesters must change together: spot
 * selection, recolouring and the respawn check all read the set, while names and looks come from
 * the records.
 */
#include "harvesters/HarvesterSpawner.h"

#include "core/GameManager.h"
#include "core/IngameManager.h"
#include "engine/app/Log.h"
#include "engine/app/Random.h"
#include "engine/render/ModelLibrary.h"
#include "engine/scene/SceneObject.h"
#include "field/PlayField.h"
#include "harvesters/AIPlayersManager.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/HarvesterReel.h"
#include "harvesters/MatchPools.h"
#include "harvesters/PlayerNames.h"
#include "progress/GameData.h"
#include "progress/SafePalette.h"
#include "progress/SkinData.h"
#include "progress/SkinGroupList.h"
#include "progress/SkinSystem.h"

#include <glm/geometric.hpp>

namespace Harvesters {

// Owns the records. AllPlayers holds plain pointers into this map, so whoever empties one must
// empty the other, or the list is left pointing at freed records.
std::map<int, std::unique_ptr<PlayerData>> HarvesterSpawner::PlayerIndexLookup;
Core::HubPlayerList HarvesterSpawner::AllPlayers;

namespace {

// What a harvester wears of a skin; without one (no skins loaded), the template's default look.
SkinLook LookOf(const Progress::SkinData* skin, const SkinLook& fallback) {
    if (skin == nullptr) return fallback;
    const Progress::SkinGroupList* groups = Progress::SkinSystem::Lookup();
    // Without skin groups only the destruction gradient is lost (null); the rest of the look still
    // comes from the skin.
    return {skin->IdText(),
            skin->Prefab(),
            skin->ReelModel(),
            skin->TruckModel(),
            skin->Color(),
            skin->HasWheels(),
            groups ? groups->DestructionGradient(skin->DestructionParticlesGradient()) : nullptr};
}

} // namespace

// ---- roster

std::string HarvesterSpawner::GetPlayerName(int playerIndex) {
    if (const PlayerData* data = GetDataByIndex(playerIndex)) return data->Name;
    Engine::Log::Error("HarvesterSpawner:: Player name for {} is missing", playerIndex);
    return {};
}

std::string HarvesterSpawner::GetPlayerName(const HarvesterMachine& harvester) {
    return GetPlayerName(harvester.PlayerIndex());
}

// The map keeps ownership, so the pointer is good only until the roster is next cleared. Look it
// up again by index rather than holding it across a reset.
PlayerData* HarvesterSpawner::GetDataByIndex(int playerIndex) {
    const auto it = PlayerIndexLookup.find(playerIndex);
    return it == PlayerIndexLookup.end() ? nullptr : it->second.get();
}

Core::PlayerScoreReader HarvesterSpawner::ScoreReader() {
    Core::PlayerScoreReader reader;
    reader.Score = [](const PlayerData& p) { return p.Score(); };
    reader.IsPlayer = [](const PlayerData& p) { return p.IsPlayer(); };
    return reader;
}

void HarvesterSpawner::ResetForTests() {
    AllPlayers.clear();
    PlayerIndexLookup.clear();
}

PlayerData& HarvesterSpawner::GenerateGenericPlayer(HarvesterMachine& machine) {
    // Counts up before use, so a spawner's first index is 1.
    ++_lastIndex;
    machine.SetPlayerIndex(_lastIndex);
    auto record = std::make_unique<PlayerData>();
    record->Machine = &machine;
    // Chosen before the record joins AllPlayers; listed earlier, the new record would be counted
    // among those holding a slot.
    record->ColourSlot = FreeColourSlot();
    // Taken before the move and still valid after it: moving the unique_ptr hands over ownership
    // but leaves the record where it is.
    PlayerData& data = *record;
    PlayerIndexLookup[_lastIndex] = std::move(record);
    AllPlayers.push_back(&data);
    return data;
}

// Needs _playerMachine to be set; OnGameplayEntered checks that before calling.
PlayerData& HarvesterSpawner::GenerateUserPlayerData() {
    PlayerData& data = GenerateGenericPlayer(*_playerMachine);
    data.Name = Progress::GameData::PlayerName();
    data.Skin = LookOf(Progress::SkinSystem::CurrentSkin(), _playerMachine->DefaultLook());
    return data;
}

PlayerData& HarvesterSpawner::GenerateBotData(HarvesterMachine& machine) {
    PlayerData& data = GenerateGenericPlayer(machine);
    // Without a name source the rival plays with an empty name.
    data.Name = _playerNames ? _playerNames->Roll() : std::string();
    data.Skin = LookOf(Progress::SkinSystem::GetRandomSkinNoRepeat(), machine.DefaultLook());
    return data;
}

// Tries the slots from 0 upward and takes the first that no listed record holds: with slots 0 and
// 2 in use it returns 1.
int HarvesterSpawner::FreeColourSlot() {
    // A roster holds at most one record per slot; past that the slots repeat.
    for (int slot = 0; slot < Progress::SafePalette::PlayerSlots; ++slot) {
        bool taken = false;
        for (const PlayerData* p : AllPlayers)
            taken = taken || p->ColourSlot == slot;
        if (!taken) return slot;
    }
    // Reached only when every slot is held. With 8 slots, a roster of 8 gives slot 0 and a roster
    // of 9 gives slot 1.
    return static_cast<int>(AllPlayers.size()) % Progress::SafePalette::PlayerSlots;
}

// The subscriber ignores the new setting and calls this for both on and off, unlike SetupMachine,
// which sets a palette colour only while the palette is in effect. Records whose harvester is not
// in the spawned set are passed over.
void HarvesterSpawner::RecolourAll() {
    for (PlayerData* p : AllPlayers)
        if (p->Machine && _spawnedHarvesters.Contains(p->Machine))
            p->Machine->SetColor(Progress::SafePalette::ShownPlayerColour(p->ColourSlot, p->Skin.Color));
}

// ---- lifecycle

void HarvesterSpawner::Awake() {
    using Core::Hub;
    // The handlers capture this, so each subscription goes into _ltt, which OnDestroy disposes of.
    Hub::GameplayEntered.Subscribe([this](Core::GameState) { OnGameplayEntered(); }).AddTo(_ltt);
    Hub::StopAllMachines.Subscribe([this] { StopAllMachines(); }).AddTo(_ltt);
    Hub::ResetGameplayData.Subscribe([this] { ResetToInitialState(); }).AddTo(_ltt);
    Hub::PlayerRevived.Subscribe([this] { OnPlayerRevive(); }).AddTo(_ltt);
    Hub::ColourBlindSafeChanged.Subscribe([this](bool) { RecolourAll(); }).AddTo(_ltt);
    // The field is built: size what play will take from the pools before play begins.
    Hub::LevelGenerated
        .Subscribe([this](const Progress::LevelData* level) {
            if (level && _playerMachine) MatchPools::Prepare(GetScene(), *level, *_playerMachine, _aiManager);
        })
        .AddTo(_ltt);
}

void HarvesterSpawner::Start() {
    // Hands out the address of the static list, not a snapshot: records added or cleared later
    // show through the same pointer.
    Core::Hub::PlayersAvailable.Fire(static_cast<const Core::HubPlayerList*>(&AllPlayers));
}

void HarvesterSpawner::OnDestroy() {
    // Comes first, so that no hub event can reach a handler while the roster is being taken apart.
    _ltt.Dispose();
    // The records point at harvesters that go with the scene: none may outlive the spawner.
    PlayerIndexLookup.clear();
    AllPlayers.clear();
}

// An assigned _playField wins over the current match's field. The result is null when there is no
// IngameManager or its field is not a Field::PlayField, and callers must cope with that.
Field::PlayField* HarvesterSpawner::CurrentField() const {
    if (_playField) return _playField;
    const Core::IngameManager* ingame = Core::IngameManager::Instance();
    return ingame ? dynamic_cast<Field::PlayField*>(ingame->PlayField()) : nullptr;
}

const std::vector<Engine::Transform*>* HarvesterSpawner::SpawnDots() const {
    const Field::PlayField* field = CurrentField();
    return field ? &field->HarvesterSpawnDots() : nullptr;
}

// ---- placing

HarvesterMachine& HarvesterSpawner::SetupMachine(PlayerData& data, Engine::Transform* spawnSpot, bool reset) {
    // Shared by the first spawn, the top-up and the respawn, so each step has to work on a
    // harvester that has been through it before. data.Machine must not be null.
    HarvesterMachine& h = *data.Machine;
    // The harvester clamps itself to the field it is placed on.
    h.SetPlayField(CurrentField());
    h.SetSpawnPoint(spawnSpot);
    h.Toggle(true);
    h.SetSkin(data.Skin);
    // Follows SetSkin so that the palette's colour is the last one set.
    if (Progress::SafePalette::InEffect())
        h.SetColor(Progress::SafePalette::ShownPlayerColour(data.ColourSlot, data.Skin.Color));
    // With no library, no reel name or an unknown name, the reel keeps the model it already has.
    const Engine::Model* reel =
        _models && !data.Skin.ReelModel.empty() ? _models->Find(data.Skin.ReelModel) : nullptr;
    if (reel && h.Reel()) h.Reel()->SetModel(*reel);
    h.SetActive(true);
    if (reset) h.Reset();
    // Subscribes only the first time this harvester is seen. _playerSubs is not emptied by a match
    // reset, because the subscription lives on in _ltt; a second one would make a single explosion
    // respawn the rival twice.
    if (_playerSubs.Insert(&h))
        _ltt.Add(h.PostExploded().Subscribe([this](HarvesterMachine* m) { OnPostHarvesterPostExploded(m); }));
    h.Run();
    // From here on the harvester blocks spawn spots near it. A respawned rival is already in the
    // set.
    _spawnedHarvesters.Insert(&h);
    if (Core::GameManager* gm = Core::GameManager::Instance()) gm->RegisterHarvester(&h);
    return h;
}

Engine::Transform* HarvesterSpawner::SpawnSpotSelector(const std::vector<Engine::Transform*>* points) {
    if (points == nullptr) return nullptr;
    // A member rather than a local, so its storage is reused from call to call.
    _buffer.clear();
    for (Engine::Transform* spot : *points) {
        if (spot == nullptr) continue;
        const glm::vec3 at = spot->Position();
        bool free = true;
        // The set includes the user, and also a rival being respawned, whose present position
        // blocks a spot too.
        for (const HarvesterMachine* h : _spawnedHarvesters) {
            const glm::vec3 d = h->Position() - at;
            // Compares squared lengths to avoid a square root, and the limit itself counts as
            // taken. With a limit of 4, a harvester offset by (1, 0, 1) gives 2 and blocks the
            // spot; one offset by (2, 0, 1) gives 5 and leaves it free.
            if (glm::dot(d, d) <= _sqrSafeSpawnRadius) {
                free = false;
                break;
            }
        }
        if (free) _buffer.push_back(spot);
    }
    if (_buffer.empty()) return nullptr;
    // Farthest from the user first; among equals the one listed first.
    const glm::vec3 user = _playerMachine ? _playerMachine->Position() : glm::vec3(0.0f);
    Engine::Transform* best = nullptr;
    // Below any squared distance, so even a spot exactly at the user's position (0) can be chosen.
    // The strict comparison below keeps the earlier of two equals: 9, 25, 25 picks the second
    // spot.
    float bestSq = -1.0f;
    for (Engine::Transform* spot : _buffer) {
        const glm::vec3 d = spot->Position() - user;
        const float sq = glm::dot(d, d);
        if (sq > bestSq) {
            bestSq = sq;
            best = spot;
        }
    }
    return best;
}

void HarvesterSpawner::OnGameplayEntered() {
    // Gameplay can be entered again within a match; only the first entry after a reset spawns
    // anyone.
    if (_initialSpawnDone || _playerMachine == nullptr) return;
    const std::vector<Engine::Transform*>* dots = SpawnDots();
    Engine::Transform* spot = nullptr;
    // Relies on Range leaving out its upper bound: with 4 dots the index must stay within 0 to 3.
    // With no dots the spot stays null.
    if (dots && !dots->empty())
        spot = (*dots)[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(dots->size())))];
    // Reuses the user's record if it is still in the roster. The Machine check matters because the
    // index alone could lead to a record made for another harvester.
    PlayerData* user = GetDataByIndex(_playerMachine->PlayerIndex());
    if (user == nullptr || user->Machine != _playerMachine) user = &GenerateUserPlayerData();
    // The user is placed before the rivals, since their spots are chosen by distance from the
    // user's position.
    SetupMachine(*user, spot, true);
    Core::Hub::PlayerSpawned.OnNext(_playerMachine->Entity());
    RespawnAllBots();
    _initialSpawnDone = true;
}

void HarvesterSpawner::RespawnAllBots() {
    const Field::PlayField* field = CurrentField();
    if (_aiManager == nullptr || field == nullptr) return;
    // Depends on SpawnMachine raising Spawned(), otherwise the loop would not end. Each rival is
    // set up before the next spot is chosen, so the next one sees that spot as taken. When the
    // free spots run out, the selector returns null and SetupMachine gets no spot.
    while (_aiManager->Spawned() < field->AICount()) {
        HarvesterMachine& rival = _aiManager->SpawnMachine();
        PlayerData& data = GenerateBotData(rival);
        SetupMachine(data, SpawnSpotSelector(&field->HarvesterSpawnDots()), true);
    }
}

void HarvesterSpawner::OnPostHarvesterPostExploded(HarvesterMachine* harvester) {
    // The user's harvester is the game flow's: revive or game over.
    if (harvester == nullptr || harvester == _playerMachine || harvester->IsPlayer()) return;
    // A rival cleared after the match was reset is no longer ours to bring back.
    if (!_spawnedHarvesters.Contains(harvester)) return;
    RespawnAIPlayer(*harvester);
}

void HarvesterSpawner::RespawnAIPlayer(HarvesterMachine& harvester) {
    PlayerData* data = GetDataByIndex(harvester.PlayerIndex());
    // The record must point back at this very harvester; otherwise the new name and set-up would
    // land on another player's record.
    if (data == nullptr || data->Machine != &harvester) {
        Engine::Log::Error("HarvesterSpawner:: no record for the rival with index {}; it is not respawned",
                           harvester.PlayerIndex());
        return;
    }
    // Renames the record in place, so its index, colour slot and look stay, as do the pointers to
    // it in AllPlayers. Without a name source the old name remains.
    if (_playerNames) data->Name = _playerNames->Roll();
    SetupMachine(*data, SpawnSpotSelector(SpawnDots()), true);
}

// Sets the living harvesters going again after StopAllMachines; dead ones are left alone. The
// top-up then adds only as many rivals as the field is short of.
void HarvesterSpawner::OnPlayerRevive() {
    for (std::size_t i = 0; i < _spawnedHarvesters.Size(); ++i) {
        HarvesterMachine* h = _spawnedHarvesters[i];
        if (!h->IsDead()) h->Run();
    }
    RespawnAllBots();
}

// Leaves the roster and the spawned set untouched, which is what lets OnPlayerRevive resume the
// same harvesters.
void HarvesterSpawner::StopAllMachines() {
    for (std::size_t i = 0; i < _spawnedHarvesters.Size(); ++i)
        _spawnedHarvesters[i]->Stop();
}

void HarvesterSpawner::ResetToInitialState() {
    for (std::size_t i = 0; i < _spawnedHarvesters.Size(); ++i) {
        HarvesterMachine* h = _spawnedHarvesters[i];
        h->Stop();
        if (_aiManager) _aiManager->DespawnPlayer(*h);
    }
    PlayerIndexLookup.clear();
    AllPlayers.clear();
    // Emptying the set also makes OnPostHarvesterPostExploded ignore explosions that rivals of the
    // old match report late.
    _spawnedHarvesters.Clear();
    // The user's harvester keeps rival spots away from it.
    if (_playerMachine) _spawnedHarvesters.Insert(_playerMachine);
    // Lets the next gameplay entry spawn everyone afresh. _lastIndex is not rewound: after a match
    // that used indices 1 to 5, the next user record gets 6.
    _initialSpawnDone = false;
}

} // namespace Harvesters
