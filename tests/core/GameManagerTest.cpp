/*
 * Plays matches through the game manager and checks the states, signals, clock and saved data that
 * result. A typical test runs one frame to reach the main menu, starts a match, runs frames until
 * a state is reached and then compares the trace or the manager's values. Tests that need an exact
 * clock enter play frozen and resume it themselves. Where one rule has several inputs, a
 * parameterised test runs the same steps over a table of cases with the expected outcome beside
 * each input.
 */
#include "GameFlowFixture.h"

#include "core/IInGameSystem.h"
#include "core/UpdateSystemExt.h"
#include "engine/ecs/SystemTypeRegistry.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

#include <string>
#include <vector>

namespace {

using namespace CoreTests;
using Core::GameState;
using ::testing::ElementsAre;

using GameManagerTest = GameFlowFixture;

TEST_F(GameManagerTest, MatchFromMenuToTimeoutAndBackReportsChangesInOrder) {
    config->RoundTime = 2.0f;
    loop->RunFrame(); // Start: the main menu
    ASSERT_EQ(gm->CurrentState(), GameState::MainMenu);
    flow.Ingame->CurrentLevelId = "hills";
    gm->StartGame();
    ASSERT_TRUE(RunUntil(GameState::GameOver));
    gm->ShowRateUs();
    gm->ShowMainMenu();

    // Compares the full sequence, so a signal that is missing, added or moved fails the test. The
    // end of a match is tracked before the state changes, and GameOver fires after the change,
    // when listeners already find the new state.
    EXPECT_THAT(trace, ElementsAre("Cleanup", "State:MainMenu>MainMenu",
                                   // StartGame
                                   "ResetGameplayData", "State:MainMenu>GamePrepare",
                                   // RunGame, half a second later
                                   "TrackLevelStart", "GameplayEntered:GamePrepare",
                                   "State:GamePrepare>GamePlay", "GameStarted",
                                   // the clock ran out
                                   "GameplayExited", "TrackLevelFinish", "State:GamePlay>GameOver",
                                   "GameOver:Timeout", "ResetGameplayData", "ShowRateUs:01",
                                   "State:GameOver>RateUs", "Cleanup", "State:RateUs>MainMenu"));
    EXPECT_EQ(Progress::GameData::TotalSessionsPlayed(), 1);
    EXPECT_EQ(levelStart.LevelName, "world_test_hills");
    // hills is the second entry of the fixture's level list.
    EXPECT_EQ(levelStart.CurrentLevel, "2");
    // Running out of time counts as a win. The reported time is the whole two-second round.
    EXPECT_EQ(levelFinish.Result, "win");
    EXPECT_EQ(levelFinish.Time, "2");
    EXPECT_EQ(levelFinish.Revives, "0");
    // Exactly zero: the last frame may take more than was left, but the clock does not go
    // negative.
    EXPECT_EQ(gm->RoundTime(), 0.0f);
    EXPECT_FALSE(Core::GameManager::MatchRunning());
}

TEST_F(GameManagerTest, ClockStopsWhilePausedAndRunsOnFrameDelta) {
    loop->RunFrame();
    EnterFrozenGamePlay(10.0f);
    // A full second of frames passes while paused. The clock must not have moved at all, hence the
    // exact comparison.
    RunSeconds(1.0);
    EXPECT_EQ(gm->RoundTime(), 10.0f);
    EXPECT_FALSE(Core::GameManager::MatchRunning());

    Resume();
    EXPECT_TRUE(Core::GameManager::MatchRunning());
    RunSeconds(1.0);
    // Here frame times have been subtracted one by one, so 10 - 1 = 9 is only met within a
    // tolerance.
    EXPECT_NEAR(gm->RoundTime(), 9.0f, 1e-3f);
}

struct DeathCase {
    const char* name;
    // Used as the round time. Play is entered frozen, so this is exactly what the clock shows at
    // the moment of death.
    float clockLeft;
    bool revivedBefore;
    GameState after;
    // Expected only where a revive offer follows. The other deaths lead to the game over without
    // this signal.
    bool stopsAllMachines;
};

class DeathDecisionTest : public GameFlowFixture, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathDecisionTest, DecidesReviveOrGameOverAfterTheDelay) {
    const DeathCase& c = GetParam();
    FakeHarvester& user = AddPlayer();
    user.Revived = c.revivedBefore;
    loop->RunFrame();
    EnterFrozenGamePlay(c.clockLeft);
    // Drops the signals of the start-up, so the checks below see only what the deaths cause.
    trace.clear();

    // Shares the user's transform but has its own address and so its own id. The manager must go
    // by the id.
    FakeHarvester other(user.MachineTransform());
    Explode(other); // not the user's: ignored
    EXPECT_TRUE(trace.empty());
    Explode(user);
    // The match stops counting at once, although the state stays GamePlay until the delay has
    // passed.
    EXPECT_FALSE(Core::GameManager::MatchRunning());
    EXPECT_EQ(Traced("StopAllMachines"), c.stopsAllMachines);
    EXPECT_EQ(gm->CurrentState(), GameState::GamePlay); // nothing before ShowReviveScreenAfter

    RunSeconds(config->DeathSettings.ShowReviveScreenAfter);
    // RunSeconds may end a tiny margin before the full delay, so one more frame makes sure the
    // decision has been taken.
    loop->RunFrame();
    EXPECT_EQ(gm->CurrentState(), c.after);
    EXPECT_EQ(Traced("ReviveEntered"), c.after == GameState::Revive);
    EXPECT_EQ(Traced("GameOver:Collision"), c.after == GameState::GameOver);
}

// A revive needs more time on the clock than the delay takes: with 1.0 left the match is over, so
// equality counts as too late. With 50 left the first death gets the offer, and the same clock
// after an earlier revive does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeathDecisionTest,
    ::testing::Values(DeathCase{"ExactlyTheDelayLeft", 1.0f, false, GameState::GameOver, false},
                      DeathCase{"LessThanTheDelayLeft", 0.5f, false, GameState::GameOver, false},
                      DeathCase{"FirstDeathWithTimeLeft", 50.0f, false, GameState::Revive, true},
                      DeathCase{"SecondDeath", 50.0f, true, GameState::GameOver, false}),
    [](const auto& info) { return std::string(info.param.name); });

class ReviveTest : public GameFlowFixture {
protected:
    // The user dies with clockLeft on the clock and the revive offer opens.
    // The user plays playSeconds of a roundTime match, then dies; the revive offer opens.
    FakeHarvester& DieIntoRevive(float roundTime, double playSeconds = 0.0) {
        FakeHarvester& user = AddPlayer();
        loop->RunFrame();
        EnterFrozenGamePlay(roundTime);
        // With no play time the pause stays on and the offer opens with the clock at exactly
        // roundTime.
        if (playSeconds > 0.0) {
            Resume();
            RunSeconds(playSeconds);
        }
        Explode(user);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return a reference.
        EXPECT_TRUE(RunUntil(GameState::Revive));
        trace.clear();
        return user;
    }
};

TEST_F(ReviveTest, ReviveRaisesTheClockAndResumesPlayWithoutTheCountdown) {
    FakeHarvester& user = DieIntoRevive(3.0f);
    gm->RevivePlayer();
    // The clock stood at 3 and is lifted to 10 by the revive.
    EXPECT_EQ(gm->RoundTime(), 10.0f);
    EXPECT_EQ(gm->TotalRevives(), 1);
    EXPECT_EQ(user.ReviveCalls, 1);
    // Play is entered straight from Revive: no GamePrepare state and no second GameStarted.
    EXPECT_THAT(trace, ElementsAre("PlayerRevived", "GameplayEntered:Revive", "State:Revive>GamePlay"));

    // The countdown was stopped: outliving it does not end the match.
    RunSeconds(config->Global.ReviveTimeout + 1.0);
    EXPECT_EQ(gm->CurrentState(), GameState::GamePlay);

    // A second death ends the match even when a revive is asked for.
    Explode(user);
    // The harvester now reports an earlier revive, so this death does not open an offer and the
    // machines are not told to stop.
    EXPECT_FALSE(Traced("StopAllMachines"));
    // SwitchToRevive is expected to end the match at once, without waiting for the delay.
    // RevivePlayer then finds nothing to revive, so the call count stays at 1.
    gm->SwitchToRevive();
    gm->RevivePlayer();
    EXPECT_EQ(gm->CurrentState(), GameState::GameOver);
    EXPECT_EQ(user.ReviveCalls, 1);
    trace.clear();
    RunSeconds(2.0); // the pending game over finds the match over already
    EXPECT_EQ(gm->CurrentState(), GameState::GameOver);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(levelFinish.Revives, "1");
}

TEST_F(ReviveTest, UnansweredOfferRunsOutIntoGameOverByCollision) {
    FakeHarvester& user = DieIntoRevive(30.0f, 2.5);
    // Set only after the death. The values still reach the report, because the harvester is asked
    // when the match ends and not when it explodes.
    user.Reason = "enemy";
    user.Kills = 2;
    // Stops 0.1 s before the offer runs out. The next step of 0.2 s ends about 0.1 s past it, so
    // the two checks bracket the timeout.
    RunSeconds(config->Global.ReviveTimeout - 0.1);
    EXPECT_EQ(gm->CurrentState(), GameState::Revive);
    RunSeconds(0.2);
    EXPECT_EQ(gm->CurrentState(), GameState::GameOver);
    EXPECT_EQ(user.ExplodeCartsCalls, 1);
    // The refusal is announced last, after listeners have heard of the game over.
    EXPECT_THAT(trace, ElementsAre("TrackLevelFinish", "State:Revive>GameOver", "GameOver:Collision",
                                   "ReviveCancelled"));
    EXPECT_EQ(levelFinish.Result, "lose");
    EXPECT_EQ(levelFinish.DeathReason, "enemy");
    EXPECT_EQ(levelFinish.Kills, "2");
    EXPECT_EQ(levelFinish.Time, "2"); // 2.5 s played, truncated
}

// Screens end the match from inside a state change (the revive screen finds no advert ready when
// Revive is entered): the end waits for the change under way, and a match ends once.
struct EndInsideChangeCase {
    const char* name;
    // Run one after the other inside the same state change, so the second call meets an end that
    // has been requested but not yet carried out.
    std::vector<std::function<void(Core::GameManager&)>> calls;
    const char* gameOver;
    // Also the expected number of times the carts explode, since a refused offer does both.
    int reviveCancelled;
};

class EndInsideChangeTest : public GameFlowFixture,
                            public ::testing::WithParamInterface<EndInsideChangeCase> {};

TEST_P(EndInsideChangeTest, GameOverFollowsTheQueuedChangeOnce) {
    const EndInsideChangeCase& c = GetParam();
    FakeHarvester& user = AddPlayer();
    loop->RunFrame();
    EnterFrozenGamePlay(50.0f);
    gm->StateChanged()
        .Subscribe([this, &c](const Core::StateChange& change) {
            // Without this filter the calls would run again on the change to GameOver.
            if (change.newGameState != GameState::Revive) return;
            for (const auto& call : c.calls)
                call(*gm);
        })
        .AddTo(subs);
    // What the game over's listeners find.
    std::vector<std::string> seen;
    Core::Hub::GameOver
        .Subscribe([this, &seen](Core::GameOverData) {
            seen.push_back(std::string(Core::ToString(*gm->CurrentState())) +
                           (flow.Ingame->EarnedScore() >= 0.0f ? " with its result" : " without a result"));
        })
        .AddTo(subs);

    Explode(user);
    ASSERT_TRUE(RunUntil(GameState::GameOver));
    RunSeconds(config->Global.ReviveTimeout + 1.0); // nothing left pending ends it again
    EXPECT_THAT(seen, ElementsAre("GameOver with its result"));
    EXPECT_EQ(gm->CurrentState(), GameState::GameOver);
    EXPECT_FALSE(Traced("PlayerRevived"));
    EXPECT_EQ(user.ReviveCalls, 0);
    int overs = 0, cancels = 0, finishes = 0;
    for (const std::string& t : trace) {
        // rfind with position 0 tests for a prefix, and the bool adds 0 or 1.
        // "State:Revive>GameOver" starts with "State:" and is not counted.
        overs += t.rfind("GameOver:", 0) == 0;
        cancels += t == "ReviveCancelled";
        finishes += t == "TrackLevelFinish";
    }
    EXPECT_EQ(overs, 1);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(Traced(c.gameOver));
    EXPECT_EQ(cancels, c.reviveCancelled);
    EXPECT_EQ(user.ExplodeCartsCalls, c.reviveCancelled);
    // The order listeners rely on: the state change, the game over, then the refusal.
    std::vector<std::string> ending;
    for (const std::string& t : trace)
        if (t.rfind("State:", 0) == 0 || t.rfind("GameOver:", 0) == 0 || t == "ReviveCancelled")
            ending.push_back(t);
    // Drops everything before the change to GameOver. If that change never came, find returns the
    // end, the list becomes empty and the comparison fails.
    ending.erase(ending.begin(), std::find(ending.begin(), ending.end(), "State:Revive>GameOver"));
    std::vector<std::string> expected{"State:Revive>GameOver", c.gameOver};
    if (c.reviveCancelled != 0) expected.emplace_back("ReviveCancelled");
    EXPECT_EQ(ending, expected);
}

// The first call decides how the match ends and later ones change nothing: cancelling twice
// refuses once, a cancel after a collision refuses nothing, a revive after a cancel is ignored,
// and a timeout stays a timeout although a collision follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndInsideChangeTest,
    ::testing::Values(EndInsideChangeCase{"CancelRevive",
                                          {[](Core::GameManager& m) { m.CancelRevive(); }},
                                          "GameOver:Collision",
                                          1},
                      EndInsideChangeCase{"CancelReviveTwice",
                                          {[](Core::GameManager& m) { m.CancelRevive(); },
                                           [](Core::GameManager& m) { m.CancelRevive(); }},
                                          "GameOver:Collision",
                                          1},
                      EndInsideChangeCase{"CollisionThenCancel",
                                          {[](Core::GameManager& m) { m.GameOverByCollision(); },
                                           [](Core::GameManager& m) { m.CancelRevive(); }},
                                          "GameOver:Collision",
                                          0},
                      EndInsideChangeCase{"CancelThenReviveAnyway",
                                          {[](Core::GameManager& m) { m.CancelRevive(); },
                                           [](Core::GameManager& m) { m.RevivePlayer(); }},
                                          "GameOver:Collision",
                                          1},
                      EndInsideChangeCase{"TimeoutThenCollision",
                                          {[](Core::GameManager& m) { m.GameOverByTimeout(); },
                                           [](Core::GameManager& m) { m.GameOverByCollision(); }},
                                          "GameOver:Timeout",
                                          0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, PlantCountsPerHarvesterNeverDropBelowZero) {
    FakeHarvester& user = AddPlayer();
    gm->RegisterHarvester(user.Id());
    const Progress::PlantData* wheat = &plants[0];
    // The count goes 5, then 2, then 0 where -8 would be the plain sum, then 4. Without the stop
    // at zero it would end at -4.
    for (int q : {5, -3, -10, 4})
        Core::Hub::ResourceModified.OnNext({user.Id(), wheat, q});
    // Guards the dereference on the next line.
    ASSERT_NE(gm->GatheredResourcesOf(user.Id()), nullptr);
    EXPECT_EQ(gm->GatheredResourcesOf(user.Id())->Get(wheat), 4);

    gm->RegisterHarvester(user.Id()); // again: keeps the counts
    EXPECT_EQ(gm->GatheredResourcesOf(user.Id())->Get(wheat), 4);

    FakeHarvester stranger(user.MachineTransform());
    // This harvester was never registered, so there is no count to change. The exception travels
    // through OnNext back to whoever fired the signal.
    EXPECT_THROW(Core::Hub::ResourceModified.OnNext({stranger.Id(), wheat, 1}), std::logic_error);
}

TEST_F(GameManagerTest, PauseSetsTheDispatchMultiplier) {
    Core::UpdateSystem* dispatch = Core::UpdateSystemExt::Get();
    ASSERT_NE(dispatch, nullptr);
    // Takes effect during the call, so no frame is needed before the check.
    Core::Hub::PauseStateChanged.OnNext(true);
    EXPECT_EQ(dispatch->TimeScaleMultiplier, 0.0f);
    Core::Hub::PauseStateChanged.OnNext(false);
    EXPECT_EQ(dispatch->TimeScaleMultiplier, 1.0f);
}

// Carries the interface that marks a system as belonging to a match. It needs no update of its
// own, since only its Enabled flag is looked at.
class MatchOnlyProbe : public ECS::SystemBase, public Core::IInGameSystem {
    ECS_SYSTEM_NO_AUTO_CREATE(MatchOnlyProbe, ECS::SystemBase, "Tests.MatchOnlyProbe");
};

TEST_F(GameManagerTest, MatchSystemsRunFromStartGameUntilTheMatchStops) {
    MatchOnlyProbe* probe = world->GetOrCreateSystem<MatchOnlyProbe>();
    // The probe is created by hand after the flow was set up, so it is put into the menu condition
    // explicitly.
    Core::GameManager::ToggleInGameSystems(false);
    FakeHarvester& user = AddPlayer();
    loop->RunFrame();
    EXPECT_FALSE(probe->Enabled); // menus

    // Leaves enough time on the clock for the death below to open the revive offer and not end the
    // match.
    config->RoundTime = 30.0f;
    flow.Ingame->CurrentLevelId = "meadow";
    gm->StartGame();
    EXPECT_TRUE(probe->Enabled); // from the play button on
    ASSERT_TRUE(RunUntil(GameState::GamePlay));
    EXPECT_TRUE(probe->Enabled);
    Explode(user);
    EXPECT_FALSE(probe->Enabled); // the user died
    ASSERT_TRUE(RunUntil(GameState::Revive));
    gm->RevivePlayer();
    EXPECT_TRUE(probe->Enabled); // back in play
    gm->ForceTimeout();
    // Gives the forced timeout a frame to take effect.
    loop->RunFrame();
    EXPECT_EQ(gm->CurrentState(), GameState::GameOver);
    EXPECT_FALSE(probe->Enabled);
}

TEST_F(GameManagerTest, MenuAndMatchLightsTakeTurns) {
    Engine::SceneObject* ingame = scene->Find("IngameLight");
    Engine::SceneObject* ui = scene->Find("UILight");
    loop->RunFrame();
    EXPECT_TRUE(ui->ActiveSelf());
    EXPECT_FALSE(ingame->ActiveSelf());
    gm->StartGame();
    // The lights change within StartGame itself, with no frame in between.
    EXPECT_FALSE(ui->ActiveSelf());
    EXPECT_TRUE(ingame->ActiveSelf());
}

TEST_F(GameManagerTest, MainMenuParksTheUsersHarvesterAboveTheField) {
    // Has to be added before the first frame, because that frame enters the main menu and moves
    // the harvester.
    FakeHarvester& user = AddPlayer();
    loop->RunFrame();
    EXPECT_EQ(user.MachineTransform().Position(), Core::GameManager::MenuParkingPosition());
}

TEST_F(GameManagerTest, BonusPlantOfferWaitsItsTimeoutAfterStart) {
    loop->RunFrame();
    EXPECT_FALSE(gm->IsBonusPlantTimeoutEnd());
    RunSeconds(gm->bonusPlantTimeout);
    // Covers the small margin by which RunSeconds may stop early.
    loop->RunFrame();
    EXPECT_TRUE(gm->IsBonusPlantTimeoutEnd());
    // Starting the wait again withdraws the offer at once.
    gm->StartBonusPlantTimeout();
    EXPECT_FALSE(gm->IsBonusPlantTimeoutEnd());
}

// ---- frame-rate guard

struct FpsCase {
    const char* name;
    float fps;
    int levelInPlay; // after 20 s of play at fps
};

class QualityGuardTest : public GameFlowFixture, public ::testing::WithParamInterface<FpsCase> {};

TEST_P(QualityGuardTest, LowAverageDropsToLevelZeroUntilRestart) {
    const FpsCase& c = GetParam();
    // Each frame advances time by a fixed step, so the average does not depend on the machine:
    // 14.9 fps gives steps of about 0.067 s.
    loop->Time().VirtualFrameTime = 1.0f / c.fps;
    loop->RunFrame();
    ASSERT_EQ(loop->Quality().Level(), 1);
    // Long enough that the match is still running when the averaging time is over.
    config->RoundTime = 100.0f;
    flow.Ingame->CurrentLevelId = "meadow";
    gm->StartGame();
    ASSERT_TRUE(RunUntil(GameState::GamePlay));
    // One second more than the averaging time, so a full average has been judged.
    RunSeconds(gm->averageFpsTime + 1.0);
    EXPECT_EQ(loop->Quality().Level(), c.levelInPlay);
    EXPECT_EQ(gm->IsShadowsOff(), c.levelInPlay == 0);

    // Game over: the menus get level 1 either way.
    gm->ForceTimeout();
    ASSERT_TRUE(RunUntil(GameState::GameOver));
    EXPECT_EQ(loop->Quality().Level(), 1);

    // The next match goes straight back to level 0 once the guard fired.
    gm->ShowRateUs();
    gm->ShowMainMenu();
    RunSeconds(1.0);
    gm->StartGame();
    ASSERT_TRUE(RunUntil(GameState::GamePlay));
    // Checked as soon as play begins, without another averaging period: the earlier verdict is
    // remembered across the menus.
    EXPECT_EQ(loop->Quality().Level(), c.levelInPlay);
    // A guard that has fired stops measuring. One that has not goes on in the new match.
    EXPECT_EQ(gm->IsCheckingFpsLimit(), c.levelInPlay == 1);
}

// The first two rates lie close on either side of the limit, so a small shift of it makes one of
// them fail.
INSTANTIATE_TEST_SUITE_P(Cases, QualityGuardTest,
                         ::testing::Values(FpsCase{"JustBelowTheLimit", 14.9f, 0},
                                           FpsCase{"JustAboveTheLimit", 15.5f, 1},
                                           FpsCase{"Smooth", 60.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, SetupLowQualityPicksTheShadowLevel) {
    // The argument asks for shadows: false selects level 0 without them, true selects level 1.
    gm->SetupLowQuality(false);
    EXPECT_EQ(loop->Quality().Level(), 0);
    EXPECT_TRUE(gm->IsShadowsOff());
    gm->SetupLowQuality(true);
    EXPECT_EQ(loop->Quality().Level(), 1);
    EXPECT_EQ(loop->App().VSyncCount, 0);
}

// ---- save triggers

struct SaveCase {
    const char* name;
    // F: focus lost, f: focus back, P: system pause, p: resumed, '|': a frame runs.
    const char* events;
    int saves;
};

class SaveTriggerTest : public GameFlowFixture, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTriggerTest, SavesOnFocusLossOrPauseAtMostOncePerFrame) {
    // Lets the manager start before the first event is raised.
    loop->RunFrame();
    int saves = 0;
    Core::Hub::PrepareSave.Subscribe([&] { ++saves; }).AddTo(subs);
    // Plays the script character by character. Time moves only at '|', so the events between two
    // bars fall into the same frame.
    for (const char* e = GetParam().events; *e; ++e) {
        switch (*e) {
        case 'F':
            loop->App().RaiseFocus(false);
            break;
        case 'f':
            loop->App().RaiseFocus(true);
            break;
        case 'P':
            loop->App().RaisePause(true);
            break;
        case 'p':
            loop->App().RaisePause(false);
            break;
        case '|':
            loop->RunFrame();
            break;
        }
    }
    EXPECT_EQ(saves, GetParam().saves);
}

// "FP" has two triggers in one frame and saves once. "F|F|P" has one trigger in each of three
// frames and saves three times. Gaining focus and resuming never save.
INSTANTIATE_TEST_SUITE_P(Cases, SaveTriggerTest,
                         ::testing::Values(SaveCase{"FocusLost", "F", 1}, SaveCase{"SystemPause", "P", 1},
                                           SaveCase{"BothInOneFrame", "FP", 1},
                                           SaveCase{"OnePerFrame", "F|F|P", 3},
                                           SaveCase{"RegainAndResumeDoNotSave", "fp|f", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, SavedRecordCarriesTheSessionCount) {
    loop->RunFrame();
    config->RoundTime = 5.0f;
    flow.Ingame->CurrentLevelId = "meadow";
    gm->StartGame();
    ASSERT_TRUE(RunUntil(GameState::GamePlay));
    EXPECT_FALSE(prefs->HasKey(Progress::GameData::StorageKey)); // nothing writes before a trigger
    // The save happens within this call, so the store can be read right after it without running a
    // frame.
    loop->App().RaiseFocus(false);
    const auto saved = nlohmann::json::parse(prefs->GetString(Progress::GameData::StorageKey));
    EXPECT_EQ(saved.at("TotalSessionsPlayed"), 1);
}

} // namespace
