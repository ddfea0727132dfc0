#pragma once
// The top-level flow of the game: main menu, preparing a match, play against
// the clock, death and revive, game over, the rate-us prompt and back to the
// menu. It owns the match clock, decides between revive and game over when the
// user's harvester explodes, switches the match-only entity systems with the
// match, drops the graphics quality when the frame rate stays low, and saves
// the progress when the application loses focus or is paused by the system.
//
// Section index: designer fields - properties - operations - state methods -
// internals (guard, save triggers, bookkeeping).
#include "core/LevelFinishTrackingData.h"
#include "core/LevelStartTrackingData.h"
#include "core/PlantCounts.h"
#include "core/signals/GameState.h"
#include "core/signals/HubPayloads.h"
#include "engine/app/DelayedCalls.h"
#include "engine/fsm/StateMachine.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectId.h"
#include "progress/GameConfig.h"

#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace Engine {
class AppLoop;
}
namespace Progress {
class LevelsSettings;
}

namespace Core {

class IUserHarvester;

class GameManager : public Engine::Behaviour {
public:
    // Seconds between two frame-rate samples.
    static constexpr float FPSIntervalTime = 1.0f;
    // Where the user's harvester waits while the menus are shown.
    static glm::vec3 MenuParkingPosition() { return {0.0f, 100.0f, 0.0f}; }

    GameManager() = default;
    ~GameManager() override;

    // ---- designer fields, in declaration order
    // The user's harvester as the hub names it; set with SetPlayer.
    Harvesters::HarvesterMachine* playerMachine = nullptr;
    // Light objects of the match and of the menus; exactly one is active.
    Engine::ObjectId _ingameLight;
    Engine::ObjectId _uiLight;
    // Seconds after start (or a bonus-plant advert) before the offer may show again.
    float bonusPlantTimeout = 5.0f;
    // The clock is raised to at least this on revive, seconds.
    float _minimumTimerAfterRevive = 10.0f;
    // Level list, for level numbers and names.
    Progress::LevelsSettings* _levelsSettings = nullptr;
    // Seconds of samples averaged before a quality decision.
    float averageFpsTime = 20.0f;
    // Frames per second below which quality drops.
    float fpsLimit = 15.0f;
    // Keeps the engine's log output as it is at creation instead of switching it off.
    bool _keepLogOutput = false;

    // ---- properties
    // The single instance (the first one created), or nullptr.
    static GameManager* Instance() { return s_instance; }
    // Every state change, after the new state's enter method.
    const Rx::Subject<StateChange>& StateChanged() const { return _changeStateSubj; }
    // The match clock: seconds left.
    float RoundTime() const { return _timer; }
    Harvesters::HarvesterMachine* Player() const { return playerMachine; }
    bool IsBonusPlantTimeoutEnd() const { return _isBonusPlantTimeoutEnd; }
    // A match is in play and not paused.
    static bool MatchRunning() { return s_matchRunning && !s_isPaused; }
    // Stores the flag and switches the match systems with it.
    static void SetMatchRunning(bool running);
    // The machine's state; empty before the start callback.
    std::optional<GameState> CurrentState() const { return _fsm.State(); }
    int TotalRevives() const { return _totalRevives; }
    int CurrentPlayerPlace() const { return _currentPlayerPlace; }
    bool IsShadowsOff() const { return _isShadowsOff; }
    bool IsCheckingFpsLimit() const { return _isCheckFPSLimit; }
    float LastAverageFps() const { return _lastAverageFps; }
    // Plants gathered in this match by a registered harvester; nullptr when not registered.
    const PlantCounts* GatheredResourcesOf(const Harvesters::HarvesterMachine* harvester) const;
    // Haptic pattern asked for when the user dies (the haptics layer plays it).
    const Rx::Subject<Progress::VibroTypes>& VibrationRequested() const { return _vibrationRequested; }

    // The user's harvester: its hub identity and what the flow asks of it.
    void SetPlayer(Harvesters::HarvesterMachine* machine, IUserHarvester* control);
    // For the harvester class itself, which is both.
    template <class H> void SetPlayer(H& harvester) {
        SetPlayer(static_cast<Harvesters::HarvesterMachine*>(&harvester),
                  static_cast<IUserHarvester*>(&harvester));
    }

    // ---- operations
    // The play button: match systems on, GamePrepare, the match light.
    void StartGame();
    // Counts a session, reports the level start, enters GamePlay, fires Hub.GameStarted.
    void RunGame();
    // Enters MainMenu, the menu light, removes the field.
    void ShowMainMenu();
    void ShowRateUs();
    // Revive or game over after the user's harvester exploded; other harvesters are ignored.
    void TestPlayerGameOver(Harvesters::HarvesterMachine* harvester);
    void SwitchToRevive();
    // The rewarded advert was watched: revive (a second revive is a game over);
    // nothing when the match is over or its end is under way.
    void RevivePlayer();
    // No revive: the user's trucks explode and the match ends by collision;
    // nothing when the match is over or its end is under way.
    void CancelRevive();
    // The revive offer asked for its advert: the state's own countdown stops, so
    // the advert's end alone decides between revive and game over.
    void StopReviveTimer() { _reviveTimeout.Dispose(); }
    // The pause menu's way out of a match in play: the match is dropped without
    // a result (nothing credited, no best share) and the main menu returns.
    void LeaveMatch();
    // The match ends once: GameOver is entered, then Hub.GameOver fires. Asked
    // for while a state change runs, both wait until that change is done.
    void GameOverByCollision();
    void GameOverByTimeout();
    // Adds an empty plant map for the harvester unless it has one.
    void RegisterHarvester(Harvesters::HarvesterMachine* harvester);
    // Clears the bonus-plant flag and sets it again after bonusPlantTimeout seconds.
    void StartBonusPlantTimeout();
    void ForceTimeout() { _timer = 0.0f; }
    void ForceBonusPlantsTimeout() { _isBonusPlantTimeoutEnd = true; }
    // Switches every IInGameSystem of the default entity world.
    static void ToggleInGameSystems(bool enabled);
    // Quality level 1 with shadows, else level 0 (remembered as shadows off); vertical sync off.
    void SetupLowQuality(bool shadowsOn);

    // Tests only: forgets the instance and the static flags.
    static void ResetForTests();

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // ---- state methods
    void MainMenu_Enter();
    void GamePrepare_Enter();
    void GamePlay_Enter();
    void GamePlay_Update();
    void GamePlay_Exit();
    void Revive_Enter();
    void Revive_Exit();
    void GameOver_Enter();
    void GameOver_Exit();
    void RateUs_Enter();
    void Fsm_Changed(const Engine::StateTransition<GameState>& change);

    // ---- internals
    void ResetMatchData();
    // The match is over, or its end is queued behind a running state change.
    bool MatchEnded() const;
    void EndMatch(GameOverReason reason);
    void OnResourceModified(const ResourceModData& data);
    void ChangeStateCheckFpsLimit(bool on);
    void CheckFpsLimit(float deltaTime);
    void TrySave();
    void SetLightActive(Engine::ObjectId light, bool active);
    bool PlayerWasRevived() const;
    const Progress::GameConfig& Config() const;
    void CancelCall(Engine::DelayedCallId& id);
    void CancelMatchCalls();
    PlantCounts* FindGathered(const Harvesters::HarvesterMachine* harvester);

    struct GatheredEntry {
        Harvesters::HarvesterMachine* Harvester = nullptr;
        PlantCounts Plants;
    };

    Rx::CompositeDisposable _ltt;
    IUserHarvester* _player = nullptr;
    bool _isBonusPlantTimeoutEnd = false;
    // Per harvester, in registration order.
    std::vector<GatheredEntry> _gatheredResources;
    Rx::Subscription _reviveTimeout;
    Engine::StateMachine<GameState> _fsm;
    Rx::Subject<StateChange> _changeStateSubj;
    Rx::Subject<Progress::VibroTypes> _vibrationRequested;
    float _timer = 0.0f;
    bool _isCheckFPSLimit = false;
    bool _isShadowsOff = false;
    std::vector<float> _fpsIntervalsList;
    float _lastAverageFps = 0.0f;
    float _fpsAverageTimeCounter = 0.0f;
    float _fpsIntervalTimeCounter = 0.0f;
    bool _savedThisFrame = false;
    int _currentPlayerPlace = 0;
    int _totalRevives = 0;
    // Why the match ends, from the request until Hub.GameOver has fired.
    std::optional<GameOverReason> _pendingGameOver;
    // Hub.ReviveCancelled is due right after that Hub.GameOver.
    bool _reviveCancelPending = false;

    Engine::AppLoop* _loop = nullptr;
    Engine::DelayedCallId _runGameCall = 0;
    Engine::DelayedCallId _deathCall = 0;
    Engine::DelayedCallId _bonusPlantCall = 0;
    Analytics::LevelStartTrackingData _levelStart;
    Analytics::LevelFinishTrackingData _levelFinish;

    static inline GameManager* s_instance = nullptr;
    static inline bool s_matchRunning = false;
    static inline bool s_isPaused = false;
};

} // namespace Core
