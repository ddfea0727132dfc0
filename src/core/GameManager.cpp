/*
 * Runs the flow of a match as a state machine, from menu through preparation and play to revive or
 * game over. Signals, timers and public calls request state changes, and the enter and exit
 * handlers do the work of each state. Endings by collision or timeout meet in EndMatch, which
 * records the reason that Fsm_Changed later announces. Plants gathered per harvester, the match
 * clock and the revive count feed the finish record. Alongside this it watches the frame rate
 * during play and saves progress when the application loses focus or pauses.
 */
#include "core/GameManager.h"

#include "core/IInGameSystem.h"
#include "core/IUserHarvester.h"
#include "core/IngameManager.h"
#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/app/Log.h"
#include "engine/ecs/World.h"
#include "engine/rx/MainThreadDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "progress/GameData.h"
#include "progress/LevelData.h"
#include "progress/LevelsSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace Core {

namespace {

// Shortest text that reads back as the same float, with a '.' whatever the
// locale: the form analytics receives for percentages.
std::string InvariantFloat(float value) {
    char buf[32];
    // std::to_chars writes no terminating zero, so the string is built from the end pointer it
    // returns. For example, 0.1f becomes "0.1".
    const auto res = std::to_chars(buf, buf + sizeof(buf), value);
    return std::string(buf, res.ptr);
}

} // namespace

GameManager::~GameManager() {
    // A second manager never becomes the instance while the first holds the place, so it must not
    // clear it on its way out.
    if (s_instance == this) s_instance = nullptr;
}

// ------------------------------------------------------------------ properties

void GameManager::SetMatchRunning(bool running) {
    s_matchRunning = running;
    ToggleInGameSystems(running);
}

// Returns null for a harvester that was not registered. The pointer leads into the list that
// RegisterHarvester grows and GamePrepare_Enter clears, so it should be used at once and not kept.
const PlantCounts* GameManager::GatheredResourcesOf(const Harvesters::HarvesterMachine* harvester) const {
    for (const GatheredEntry& e : _gatheredResources)
        if (e.Harvester == harvester) return &e.Plants;
    return nullptr;
}

PlantCounts* GameManager::FindGathered(const Harvesters::HarvesterMachine* harvester) {
    for (GatheredEntry& e : _gatheredResources)
        if (e.Harvester == harvester) return &e.Plants;
    return nullptr;
}

// Without a machine the control is dropped too, so _player is never set here while playerMachine
// is null.
void GameManager::SetPlayer(Harvesters::HarvesterMachine* machine, IUserHarvester* control) {
    playerMachine = machine;
    _player = machine ? control : nullptr;
}

void GameManager::ResetForTests() {
    s_instance = nullptr;
    s_matchRunning = false;
    s_isPaused = false;
}

// ------------------------------------------------------------------ lifecycle

void GameManager::Awake() {
    if (!_keepLogOutput) Engine::Log::Enable(false);
    if (s_instance == nullptr) s_instance = this;
    _loop = &GetScene().Loop();
    // One sample a second over the averaging window, so play never grows the list.
    _fpsIntervalsList.reserve(static_cast<std::size_t>(averageFpsTime / FPSIntervalTime) + 2);

    // All states are bound before the machine is attached to the loop and before Start requests
    // the first one.
    _fsm.Bind(this, GameState::MainMenu, &GameManager::MainMenu_Enter);
    _fsm.Bind(this, GameState::GamePrepare, &GameManager::GamePrepare_Enter);
    _fsm.Bind(this, GameState::GamePlay, &GameManager::GamePlay_Enter, &GameManager::GamePlay_Update,
              &GameManager::GamePlay_Exit);
    _fsm.Bind<GameManager>(this, GameState::GameOver, &GameManager::GameOver_Enter, nullptr,
                           &GameManager::GameOver_Exit);
    _fsm.Bind(this, GameState::RateUs, &GameManager::RateUs_Enter);
    _fsm.Bind<GameManager>(this, GameState::Revive, &GameManager::Revive_Enter, nullptr,
                           &GameManager::Revive_Exit);
    _fsm.Changed().Add([this](const Engine::StateTransition<GameState>& t) { Fsm_Changed(t); });
    _fsm.AttachTo(*_loop);

    // These handlers capture this, so their subscriptions belong to _ltt and end with it in
    // OnDestroy.
    Hub::ResourceModified.Subscribe([this](const ResourceModData& d) { OnResourceModified(d); }).AddTo(_ltt);
    Hub::HarvesterExploded.Subscribe([this](Harvesters::HarvesterMachine* h) { TestPlayerGameOver(h); })
        .AddTo(_ltt);
    Hub::PlayerPlaceUpdated.Subscribe([this](int place) { _currentPlayerPlace = place; }).AddTo(_ltt);
    Hub::PauseStateChanged.Subscribe([](bool paused) { s_isPaused = paused; }).AddTo(_ltt);

    // Save triggers: at most one save per frame, whichever of focus loss and
    // system pause comes first.
    auto& dispatcher = Rx::MainThreadDispatcher::Of(*_loop);
    dispatcher.EveryUpdate().Subscribe([this](std::uint64_t) { _savedThisFrame = false; }).AddTo(_ltt);
    dispatcher.OnApplicationFocus()
        .Subscribe([this](bool hasFocus) {
            if (!hasFocus) TrySave();
        })
        .AddTo(_ltt);
    dispatcher.OnApplicationPause()
        .Subscribe([this](bool paused) {
            if (paused) TrySave();
        })
        .AddTo(_ltt);

    ToggleInGameSystems(false);
}

void GameManager::Start() {
    auto& app = _loop->App();
    app.TargetFrameRate = 60;
    // VSyncCount is written again after each quality change in this class, so it stays 0 whatever
    // level is chosen.
    app.VSyncCount = 0;
    app.MultiTouchEnabled = false;
    ShowMainMenu();
    StartBonusPlantTimeout();
}

void GameManager::LateUpdate() {
    _savedThisFrame = false;
    if (_isCheckFPSLimit) CheckFpsLimit(_loop->Time().DeltaTime);
}

void GameManager::OnDestroy() {
    // Everything that could still call into this object is cut off first: subscriptions, the
    // revive countdown, delayed calls and the state machine.
    _ltt.Dispose();
    _reviveTimeout.Dispose();
    CancelMatchCalls();
    CancelCall(_bonusPlantCall);
    _fsm.Detach();
    if (s_instance == this) {
        // A manager created later starts from a stopped, unpaused game.
        s_instance = nullptr;
        s_matchRunning = false;
        s_isPaused = false;
    }
}

// ------------------------------------------------------------------ operations

void GameManager::StartGame() {
    ToggleInGameSystems(true);
    _fsm.ChangeState(GameState::GamePrepare);
    SetLightActive(_uiLight, false);
    SetLightActive(_ingameLight, true);
}

// Called half a second after GamePrepare is entered. It counts the session, reports the level
// start and only then asks for GamePlay. The level number is 0 when there is no level list.
void GameManager::RunGame() {
    _runGameCall = 0;
    Progress::GameData::SetTotalSessionsPlayed(Progress::GameData::TotalSessionsPlayed() + 1);
    IngameManager* ingame = IngameManager::Instance();
    const std::string levelId = ingame ? ingame->CurrentLevelId : std::string();
    const Progress::LevelData* level = ingame ? ingame->CurrentLevel() : nullptr;
    const int levelNumber = _levelsSettings ? _levelsSettings->GetLevelNumber(levelId) : 0;
    _levelStart = {};
    _levelStart.LevelName = level ? level->CombinedName() : std::string();
    _levelStart.CurrentLevel = std::to_string(levelNumber);
    // The signal carries a pointer to a member that is rebuilt at the next start, so a listener
    // that needs the data later must copy it.
    Hub::TrackLevelStart.Fire(&_levelStart);
    _fsm.ChangeState(GameState::GamePlay);
    Hub::GameStarted.Fire();
}

void GameManager::ShowMainMenu() {
    CancelMatchCalls();
    _fsm.ChangeState(GameState::MainMenu);
    SetLightActive(_ingameLight, false);
    SetLightActive(_uiLight, true);
    if (IngameManager* ingame = IngameManager::Instance()) ingame->RemoveField();
}

void GameManager::ShowRateUs() {
    _fsm.ChangeState(GameState::RateUs);
}

// The death of the player's own machine stops the match at once, but the outcome waits for the
// configured delay. A player already revived, or with no more time left than the delay, gets game
// over; others get the revive offer. With a delay of 2 seconds, 1.5 seconds left ends the match
// and 30 seconds left leads to the offer.
void GameManager::TestPlayerGameOver(Harvesters::HarvesterMachine* harvester) {
    if (harvester == nullptr || harvester != playerMachine) return;
    SetMatchRunning(false);
    _vibrationRequested.OnNext(Config().HapticResponse);
    const float delay = Config().DeathSettings.ShowReviveScreenAfter;
    CancelCall(_deathCall);
    if (PlayerWasRevived() || _timer <= delay) {
        _deathCall = _loop->Delayed().After(delay, [this] {
            _deathCall = 0;
            GameOverByCollision();
        });
    } else {
        _deathCall = _loop->Delayed().After(delay, [this] {
            _deathCall = 0;
            SwitchToRevive();
        });
        Hub::StopAllMachines.Fire();
    }
}

void GameManager::SwitchToRevive() {
    _fsm.ChangeState(GameState::Revive);
}

void GameManager::RevivePlayer() {
    // An advert that finishes after the offer ran out must not resume a match that ended.
    if (MatchEnded()) return;
    _reviveTimeout.Dispose();
    if (PlayerWasRevived()) {
        GameOverByCollision();
        return;
    }
    // Guarantees some playing time after a revive: with a minimum of 10, 3 seconds left become 10
    // while 40 stay 40.
    _timer = std::max(_timer, _minimumTimerAfterRevive);
    ++_totalRevives;
    if (_player) _player->Revive();
    Hub::PlayerRevived.Fire();
    _fsm.ChangeState(GameState::GamePlay);
}

void GameManager::CancelRevive() {
    // Refusing an offer of a match that is over, or about to be, changes nothing.
    if (MatchEnded()) return;
    _reviveTimeout.Dispose();
    if (_player) _player->ExplodeCarts();
    // Must be set before EndMatch, because the state change requested there can reach Fsm_Changed,
    // which reads this flag.
    _reviveCancelPending = true;
    EndMatch(GameOverReason::Collision);
}

// Abandons a running match for the menu without going through EndMatch, so neither a game over
// signal nor a finish record results. It does nothing outside GamePlay or once an end is pending.
void GameManager::LeaveMatch() {
    if (_fsm.State() != GameState::GamePlay || MatchEnded()) return;
    SetMatchRunning(false);
    // Clears a pause that may still be on; the subscription made in Awake copies the value into
    // s_isPaused.
    Hub::PauseStateChanged.OnNext(false);
    Hub::StopAllMachines.Fire();
    ShowMainMenu();
}

void GameManager::GameOverByCollision() {
    EndMatch(GameOverReason::Collision);
}

void GameManager::GameOverByTimeout() {
    if (MatchEnded()) return;
    // The clock is set to exactly 0 because GameOver_Enter takes any time left as a loss. The
    // check above comes first so that a late timeout cannot turn a match already lost into a win.
    _timer = 0.0f;
    EndMatch(GameOverReason::Timeout);
}

bool GameManager::MatchEnded() const {
    // The pending reason covers the gap between asking for GameOver and the change taking place.
    return _fsm.State() == GameState::GameOver || _pendingGameOver.has_value();
}

void GameManager::EndMatch(GameOverReason reason) {
    // A match ends once: a death decision still pending, or a second call
    // while the first waits for its change, finds it over.
    if (MatchEnded()) return;
    CancelCall(_deathCall);
    SetMatchRunning(false);
    // Hub.GameOver follows the change into GameOver (Fsm_Changed): asked for
    // from inside another change, the change waits its turn and so does the signal.
    _pendingGameOver = reason;
    _fsm.ChangeState(GameState::GameOver);
}

// Registering twice is harmless, but it has to happen after GamePrepare is entered, which empties
// the list, and before the harvester's first plant is reported, or OnResourceModified throws.
void GameManager::RegisterHarvester(Harvesters::HarvesterMachine* harvester) {
    if (FindGathered(harvester) != nullptr) return;
    _gatheredResources.push_back({harvester, {}});
    // Room for every kind the field grows: gathering during play allocates nothing.
    const IngameManager* ingame = IngameManager::Instance();
    const Progress::LevelData* level = ingame ? ingame->CurrentLevel() : nullptr;
    if (level) _gatheredResources.back().Plants.Reserve(level->LevelPlants().size());
}

void GameManager::StartBonusPlantTimeout() {
    _isBonusPlantTimeoutEnd = false;
    // A restart drops the earlier countdown, so the flag rises only after a full interval counted
    // from the latest call.
    CancelCall(_bonusPlantCall);
    _bonusPlantCall = _loop->Delayed().After(bonusPlantTimeout, [this] {
        _bonusPlantCall = 0;
        _isBonusPlantTimeoutEnd = true;
    });
}

// Systems are picked by whether they implement IInGameSystem. One added to the world later keeps
// its own Enabled value until the next toggle. Without a default world nothing happens.
void GameManager::ToggleInGameSystems(bool enabled) {
    ECS::World* world = ECS::World::DefaultGameObjectInjectionWorld;
    if (world == nullptr) return;
    for (ECS::SystemBase* system : world->Systems())
        if (dynamic_cast<IInGameSystem*>(system) != nullptr) system->Enabled = enabled;
}

void GameManager::SetupLowQuality(bool shadowsOn) {
    if (shadowsOn) {
        _loop->Quality().SetLevel(1);
    } else {
        _loop->Quality().SetLevel(0, true);
        _isShadowsOff = true;
    }
    _loop->App().VSyncCount = 0;
}

// ------------------------------------------------------------------ state methods

void GameManager::MainMenu_Enter() {
    if (_player) _player->MachineTransform().SetPosition(MenuParkingPosition());
    SignalsFramework::SignalExt::Fire(Hub::Cleanup);
}

void GameManager::GamePrepare_Enter() {
    ResetMatchData();
    // An end whose change never ran (a listener threw) must not block the next match's.
    _pendingGameOver.reset();
    _reviveCancelPending = false;
    _timer = Config().RoundTime;
    _gatheredResources.clear();
    CancelCall(_runGameCall);
    _runGameCall = _loop->Delayed().After(0.5, [this] { RunGame(); });
}

void GameManager::GamePlay_Enter() {
    SetMatchRunning(true);
    // GameOver_Enter puts quality back to level 1, so once shadows are off each match has to lower
    // it again. There is then nothing left to measure, and the frame rate check is not started.
    if (_isShadowsOff) {
        _loop->Quality().SetLevel(0, true);
        _loop->App().VSyncCount = 0;
    } else {
        ChangeStateCheckFpsLimit(true);
    }
    // The state the machine came from tells a fresh start from a revive.
    Hub::GameplayEntered.Fire(_fsm.LastState().value_or(GameState::GamePrepare));
}

void GameManager::GamePlay_Update() {
    // After the player's death the state remains GamePlay until the delayed outcome arrives; this
    // keeps the clock still meanwhile.
    if (!MatchRunning()) return;
    _timer -= _loop->Time().DeltaTime;
    if (_timer <= 0.0f) GameOverByTimeout();
}

void GameManager::GamePlay_Exit() {
    SetMatchRunning(false);
    Hub::GameplayExited.Fire();
}

void GameManager::Revive_Enter() {
    SignalsFramework::SignalExt::Fire(Hub::ReviveEntered);
    _reviveTimeout.Dispose();
    // If the offer runs out, it counts as a refusal: CancelRevive ends the match as a collision.
    _reviveTimeout = Rx::MainThreadDispatcher::Of(*_loop).StartTimer(Config().Global.ReviveTimeout,
                                                                     [this] { CancelRevive(); });
}

void GameManager::Revive_Exit() {
    // Every way out of the offer ends its countdown, so it cannot end a match twice.
    _reviveTimeout.Dispose();
}

void GameManager::GameOver_Enter() {
    ChangeStateCheckFpsLimit(false);
    _loop->Quality().SetLevel(1);
    _loop->App().VSyncCount = 0;

    IngameManager* ingame = IngameManager::Instance();
    const float harvested = _player ? static_cast<float>(_player->HarvestedAmount()) : 0.0f;
    // The result is handed over before EarnedScore is read for the finish record below.
    if (ingame) ingame->SetLevelResult(harvested, playerMachine ? FindGathered(playerMachine) : nullptr);

    const std::string levelId = ingame ? ingame->CurrentLevelId : std::string();
    const Progress::LevelData* level = ingame ? ingame->CurrentLevel() : nullptr;
    const int levelNumber = _levelsSettings ? _levelsSettings->GetLevelNumber(levelId) : 0;
    const float roundTime = Config().RoundTime;
    _levelFinish = {};
    _levelFinish.LevelName = level ? level->CombinedName() : std::string();
    _levelFinish.CurrentLevel = std::to_string(levelNumber);
    // A timeout has set the clock to 0 and counts as a win; an end with time left is a loss.
    _levelFinish.Result = _timer > 0.0f ? "lose" : "win";
    _levelFinish.DeathReason = _player ? _player->DeathReason() : std::string();
    // Whole seconds played, with the fraction cut off: a 120 second round with 33.4 left gives
    // 86.6, reported as "86".
    _levelFinish.Time = std::to_string(static_cast<long long>(std::trunc(roundTime - _timer)));
    _levelFinish.Place = std::to_string(_currentPlayerPlace);
    _levelFinish.Revives = std::to_string(_totalRevives);
    _levelFinish.Kills = std::to_string(_player ? _player->TotalKills() : 0);
    _levelFinish.Progress = InvariantFloat(ingame ? ingame->EarnedScore() : harvested);
    Hub::TrackLevelFinish.Fire(&_levelFinish);
}

void GameManager::GameOver_Exit() {
    // The revive count is cleared only now, after GameOver_Enter has put it in the finish record.
    // GamePrepare_Enter clears it again, which covers matches left without a game over.
    ResetMatchData();
}

void GameManager::RateUs_Enter() {
    Hub::ShowRateUs.Fire(false, true);
}

void GameManager::Fsm_Changed(const Engine::StateTransition<GameState>& change) {
    StateChange record;
    record.newGameState = change.To;
    // The very first change has no earlier state, so the new state is reported as the last one
    // too.
    record.lastGameState = _fsm.LastState().value_or(change.To);
    _changeStateSubj.OnNext(record);
    if (change.To == GameState::GameOver && _pendingGameOver) {
        // The reason and the flag are copied and cleared before the signals fire, so a listener
        // that starts something new, or throws, leaves nothing behind for the next match.
        const GameOverReason reason = *_pendingGameOver;
        _pendingGameOver.reset();
        const bool reviveCancelled = std::exchange(_reviveCancelPending, false);
        Hub::GameOver.Fire(GameOverData{reason});
        if (reviveCancelled) Hub::ReviveCancelled.Fire();
    }
}

// ------------------------------------------------------------------ internals

void GameManager::ResetMatchData() {
    _totalRevives = 0;
    // The sheaf manager and the on-screen markers reset on this signal.
    Hub::ResetGameplayData.Fire();
}

void GameManager::OnResourceModified(const ResourceModData& data) {
    PlantCounts* plants = FindGathered(data.Player);
    if (plants == nullptr)
        throw std::logic_error("GameManager: plants reported for a harvester that was never registered");
    plants->Add(data.PlantData, data.Quantity);
}

void GameManager::ChangeStateCheckFpsLimit(bool on) {
    if (_isShadowsOff) {
        _isCheckFPSLimit = false;
        return;
    }
    // Counters and samples start afresh, so no frames from an earlier match enter the average.
    _fpsAverageTimeCounter = 0.0f;
    _fpsIntervalTimeCounter = 0.0f;
    _fpsIntervalsList.clear();
    _isCheckFPSLimit = on;
}

void GameManager::CheckFpsLimit(float deltaTime) {
    _fpsAverageTimeCounter += deltaTime;
    _fpsIntervalTimeCounter += deltaTime;
    if (_fpsIntervalTimeCounter >= FPSIntervalTime) {
        // The rate of this one frame stands for the whole second.
        if (deltaTime > 0.0f) _fpsIntervalsList.push_back(1.0f / deltaTime);
        _fpsIntervalTimeCounter = 0.0f;
    }
    if (_fpsAverageTimeCounter < averageFpsTime) return;
    float sum = 0.0f;
    for (float s : _fpsIntervalsList)
        sum += s;
    // A window without samples decides nothing, which also avoids dividing by zero.
    const bool haveSamples = !_fpsIntervalsList.empty();
    if (haveSamples) _lastAverageFps = sum / static_cast<float>(_fpsIntervalsList.size());
    _fpsIntervalsList.clear();
    _fpsAverageTimeCounter = 0.0f;
    if (haveSamples && _lastAverageFps < fpsLimit) {
        _loop->Quality().SetLevel(0, true);
        _isShadowsOff = true;
        _loop->App().VSyncCount = 0;
        _isCheckFPSLimit = false;
    }
}

void GameManager::TrySave() {
    if (_savedThisFrame) return;
    _savedThisFrame = true;
    Progress::GameData::Save();
}

void GameManager::SetLightActive(Engine::ObjectId light, bool active) {
    if (Engine::SceneObject* obj = GetScene().Resolve(light)) obj->SetActive(active);
}

bool GameManager::PlayerWasRevived() const {
    // The player's own record takes precedence; the revive count stands in when no control is set.
    return _player ? _player->WasRevivedPreviously() : _totalRevives > 0;
}

// Returns a reference, so the fallback is a static object that outlives the call.
const Progress::GameConfig& GameManager::Config() const {
    if (const Progress::GameConfig* config = Progress::GameConfig::Instance()) return *config;
    // Without loaded content the constructor defaults stand in.
    static const Progress::GameConfig defaults;
    return defaults;
}

// An id of 0 means no call is pending. The delayed callbacks set their id to 0 as their first
// step, so an id that has already fired is not cancelled later.
void GameManager::CancelCall(Engine::DelayedCallId& id) {
    if (id != 0 && _loop) _loop->Delayed().Cancel(id);
    id = 0;
}

// The bonus plant countdown is left out on purpose: it starts with the manager, not with a match,
// and runs on across menu and play.
void GameManager::CancelMatchCalls() {
    // A match left for the menu must not be resumed or ended by a call still pending.
    CancelCall(_runGameCall);
    CancelCall(_deathCall);
    _reviveTimeout.Dispose();
}

} // namespace Core
