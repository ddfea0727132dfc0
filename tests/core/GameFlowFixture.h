/*
 * Builds a complete match set-up for each test and lets the test drive it by frames, hub signals
 * and calls on the manager. SetUp makes preferences, config, levels and the world template first,
 * because the flow created after them depends on them, and subscribes last. Hub signals and the
 * manager's state changes all append to one trace, so their relative order can be compared.
 * TearDown ends the subscriptions before the world goes, and the static state is reset at both
 * ends so that tests do not affect each other.
 */
#pragma once
// A running loop and world with the game-flow managers in the scene, a small
// level list, a stand-in for the user's harvester and a trace of the hub
// signals the flow fires, in the order they came.
#include "core/CoreSystems.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/IPlayField.h"
#include "core/IUserHarvester.h"
#include "core/IngameManager.h"
#include "core/LevelFinishTrackingData.h"
#include "core/LevelStartTrackingData.h"
#include "core/ResourcesSystem.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/services/PreferencesStore.h"
#include "progress/GameConfig.h"
#include "progress/GameData.h"
#include "progress/LevelsSettings.h"
#include "progress/PlantData.h"
#include "world/WorldFixture.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace CoreTests {

// The user's harvester as the flow sees it.
class FakeHarvester final : public Core::IUserHarvester {
public:
    explicit FakeHarvester(Engine::Transform& t) : _transform(t) {}
    Engine::Transform& MachineTransform() override { return _transform; }
    bool WasRevivedPreviously() const override { return Revived; }
    double HarvestedAmount() const override { return Harvested; }
    const std::string& DeathReason() const override { return Reason; }
    int TotalKills() const override { return Kills; }
    // Sets the flag that WasRevivedPreviously reports, so a later death counts as the second one.
    // The separate counter lets a test tell one call from several.
    void Revive() override {
        Revived = true;
        ++ReviveCalls;
    }
    void ExplodeCarts() override { ++ExplodeCartsCalls; }
    // The identity the hub carries for this harvester.
    Harvesters::HarvesterMachine* Id() { return reinterpret_cast<Harvesters::HarvesterMachine*>(this); }

    // Tests write these fields directly and the flow reads them through the interface, so a value
    // may be set as late as just before the match ends.
    bool Revived = false;
    double Harvested = 0.0;
    std::string Reason;
    int Kills = 0;
    int ReviveCalls = 0;
    int ExplodeCartsCalls = 0;

private:
    // Borrowed from a scene object. Several harvesters may share one transform, because the hub
    // tells them apart by Id(), which is the object's address.
    Engine::Transform& _transform;
};

// A level world's play field that records what it was asked to generate.
class FakePlayField final : public Engine::Behaviour, public Core::IPlayField {
public:
    // Keeps the level ids in the order of the calls. The cost goes to ResourcesSystem's static
    // state, which ResetStatics puts back between tests.
    void GenerateField(Progress::LevelsSettings&, const std::string& levelId) override {
        Generated.push_back(levelId);
        Core::ResourcesSystem::TrackCost(2000);
    }
    std::vector<std::string> Generated;
};

class GameFlowFixture : public WorldTests::WorldFixture {
protected:
    // Used both to register the template and as each level's world prefab. The two must agree for
    // a level's world to be built, and the tracked level name starts with it as well.
    static constexpr const char* WorldTemplate = "world_test";

    void RegisterMoreSystems(ECS::SystemTypeRegistry& registry) override {
        Core::RegisterCoreSystems(registry);
    }

    void SetUp() override {
        // Clears what an earlier test left in the statics before anything here reads them.
        ResetStatics();
        WorldFixture::SetUp();
        prefs = std::make_unique<Engine::PreferencesStore>(Engine::PreferencesStore::InMemory());
        // Hands over a plain pointer. The fixture keeps ownership, so the store has to stay alive
        // until GameData has been reset.
        Progress::GameData::SetPreferences(prefs.get());
        config = std::make_unique<Progress::GameConfig>();
        BuildLevels();
        // Each level world becomes a new object carrying a FakePlayField, so generating a level
        // costs no real field.
        scene->Templates().Register(
            WorldTemplate,
            [](Engine::Scene& s, const nlohmann::json&, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& obj = s.CreateObject("LevelWorld", parent);
                obj.AddComponent<FakePlayField>();
                return obj;
            });
        Core::GameFlowSettings settings;
        settings.Levels = &levels;
        settings.IngameLight = scene->CreateObject("IngameLight").Id();
        settings.UILight = scene->CreateObject("UILight").Id();
        flow = Core::GameFlow::Create(*scene, settings);
        gm = flow.Manager;
        // Needs gm, so it can only run once the flow exists. Signals fired while the flow is being
        // created are not in the trace.
        Subscribe();
    }
    void TearDown() override {
        trace.clear();
        // Comes before the world's tear-down, so signals fired while the scene is taken apart no
        // longer reach callbacks that use this fixture.
        subs.Dispose();
        WorldFixture::TearDown();
        config.reset();
        ResetStatics();
        // Released last, after ResetStatics has reset GameData, which was given the pointer in
        // SetUp.
        prefs.reset();
    }
    static void ResetStatics() {
        Core::GameManager::ResetForTests();
        Core::IngameManager::ResetForTests();
        Core::ResourcesSystem::ResetToInitialState();
        Progress::GameData::ResetForTests();
        Progress::GameConfig::ResetForTests();
    }

    void BuildLevels() {
        plants.emplace_back("wheat");
        plants.emplace_back("corn");
        // The order counts: meadow is the first level and hills the second, and tests expect the
        // tracked level number to follow it.
        for (const char* id : {"meadow", "hills"}) {
            Progress::LevelData level;
            level._levelId = id;
            level._levelWorldPrefab = WorldTemplate;
            // The two chances add up to the sum set on the next line, 50 + 50 = 100. Change them
            // together.
            level._levelPlants = {{&plants[0], 50}, {&plants[1], 50}};
            level._chancesSum = 100.0f;
            levels._levels.push_back(level);
        }
        levels.Invalidate();
    }

    // Records the flow's hub signals as short texts.
    void Subscribe() {
        using Core::Hub;
        // Makes a callback that appends a fixed text. It captures the pointer and not a copy, so
        // the text must be a literal or live as long as the subscription.
        auto add = [this](const char* text) { return [this, text] { trace.emplace_back(text); }; };
        Hub::GameStarted.Subscribe(add("GameStarted")).AddTo(subs);
        Hub::GameplayExited.Subscribe(add("GameplayExited")).AddTo(subs);
        Hub::StopAllMachines.Subscribe(add("StopAllMachines")).AddTo(subs);
        Hub::ResetGameplayData.Subscribe(add("ResetGameplayData")).AddTo(subs);
        Hub::PlayerRevived.Subscribe(add("PlayerRevived")).AddTo(subs);
        Hub::ReviveCancelled.Subscribe(add("ReviveCancelled")).AddTo(subs);
        Hub::ReviveEntered.Subscribe(add("ReviveEntered")).AddTo(subs);
        Hub::Cleanup.Subscribe(add("Cleanup")).AddTo(subs);
        Hub::GameplayEntered
            .Subscribe([this](Core::GameState from) {
                trace.push_back(std::string("GameplayEntered:") + Core::ToString(from));
                // Pauses from inside the entry signal, before a frame of play can take time off
                // the clock. That is what keeps the round time exact in EnterFrozenGamePlay.
                if (freezeClockOnEntry) Hub::PauseStateChanged.OnNext(true);
            })
            .AddTo(subs);
        Hub::GameOver
            .Subscribe([this](Core::GameOverData d) {
                trace.push_back(d.Reason == Core::GameOverReason::Timeout ? "GameOver:Timeout"
                                                                          : "GameOver:Collision");
            })
            .AddTo(subs);
        Hub::ShowRateUs
            .Subscribe([this](const auto& p) {
                // The two flags are written as digits, so false and true give "ShowRateUs:01".
                trace.push_back(std::string("ShowRateUs:") + (p.X1 ? "1" : "0") + (p.X2 ? "1" : "0"));
            })
            .AddTo(subs);
        Hub::TrackLevelStart
            .Subscribe([this](const Analytics::LevelStartTrackingData* d) {
                // Copied, so the test can still read the data after the signal has returned.
                levelStart = *d;
                trace.emplace_back("TrackLevelStart");
            })
            .AddTo(subs);
        Hub::TrackLevelFinish
            .Subscribe([this](const Analytics::LevelFinishTrackingData* d) {
                levelFinish = *d;
                trace.emplace_back("TrackLevelFinish");
            })
            .AddTo(subs);
        gm->StateChanged()
            .Subscribe([this](const Core::StateChange& c) {
                // Written as old state, then new state. Entering the state the manager is already
                // in shows up too, as "State:MainMenu>MainMenu".
                trace.push_back(std::string("State:") + Core::ToString(c.lastGameState) + ">" +
                                Core::ToString(c.newGameState));
            })
            .AddTo(subs);
    }

    // A stand-in for the user's harvester, registered with the manager.
    FakeHarvester& AddPlayer() {
        Engine::SceneObject& obj = scene->CreateObject("UserHarvester");
        // The fixture owns the harvester. The returned reference holds until AddPlayer is called
        // again or the fixture is gone.
        player = std::make_unique<FakeHarvester>(obj.GetTransform());
        gm->SetPlayer(player->Id(), player.get());
        return *player;
    }

    // Runs frames until the manager is in state (at most maxFrames).
    bool RunUntil(Core::GameState state, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            // Tested before the frame, so no frame runs when the state is already reached.
            if (gm->CurrentState() == state) return true;
            loop->RunFrame();
        }
        // Covers a change made by the very last frame allowed, which the loop no longer looks at.
        return gm->CurrentState() == state;
    }
    // Starts a match on levelId and runs it into GamePlay with the clock at
    // roundTime, held there by a pause until the test resumes it.
    void EnterFrozenGamePlay(float roundTime, const std::string& levelId = "meadow") {
        // Set before StartGame so that the match starts with this round time.
        config->RoundTime = roundTime;
        freezeClockOnEntry = true;
        flow.Ingame->CurrentLevelId = levelId;
        gm->StartGame();
        // A failed ASSERT leaves only this helper, with the freeze flag still set. The calling
        // test carries on.
        ASSERT_TRUE(RunUntil(Core::GameState::GamePlay));
        // Cleared so that a later entry into play, such as after a revive, does not pause again.
        freezeClockOnEntry = false;
    }
    void Resume() { Core::Hub::PauseStateChanged.OnNext(false); }
    void Explode(FakeHarvester& h) { Core::Hub::HarvesterExploded.Fire(h.Id()); }
    // Advances the clock of the loop by about seconds.
    void RunSeconds(double seconds) {
        // The small margin absorbs rounding in the summed frame times. Ten steps of 0.1 add up to
        // slightly less than 1.0 in doubles, and without the margin an eleventh frame would run.
        // Time can overshoot by up to a frame, or stop short by no more than the margin.
        const double end = loop->Time().GameTime + seconds - 1e-6;
        while (loop->Time().GameTime < end)
            loop->RunFrame();
    }
    // Compares whole entries: "GameOver" does not match "GameOver:Timeout".
    bool Traced(const std::string& text) const {
        for (const auto& t : trace)
            if (t == text) return true;
        return false;
    }

    std::unique_ptr<Engine::PreferencesStore> prefs;
    std::unique_ptr<Progress::GameConfig> config;
    // A deque, because the levels keep pointers to its elements and adding at the end of a deque
    // does not move the existing ones.
    std::deque<Progress::PlantData> plants;
    // The flow's settings hold its address, so it must not be replaced by another object while the
    // flow is in use.
    Progress::LevelsSettings levels;
    Core::GameFlow flow;
    Core::GameManager* gm = nullptr;
    std::unique_ptr<FakeHarvester> player;
    std::vector<std::string> trace;
    Analytics::LevelStartTrackingData levelStart;
    Analytics::LevelFinishTrackingData levelFinish;
    Rx::CompositeDisposable subs;
    bool freezeClockOnEntry = false;
};

} // namespace CoreTests
