// One whole headless frame of a running match: input, fixed steps with
// physics, behaviours, the entity world's simulation group (detection and
// harvest of tens of thousands of plants), the late phase and the null
// renderer. The match is started the way a headless run starts it (the play
// button on the main menu), so the field's plants stand when measuring begins.
//
// BM_MatchFrame/<level> plays the largest default level with its own rival
// count on one core; the _2x and _4x variants double and quadruple the rivals
// to show how the cost grows with harvesters; the _no_boosters variants play
// the same matches with the level's booster groups switched off, so the share
// of the frame that boosters cost can be read side by side. sim_speed is game seconds
// simulated per wall second (the goal: at least 100 at 4x rivals, 300 with the
// level's own), harvested the value mowed while measured (a run that mows
// nothing measured an empty field and fails).
//
// BM_MatchFrameWorkers/<n> plays the same level with n threads running jobs
// (0: all the machine has), timed by the wall clock with the CPU time of the
// whole process beside it, so more workers can be seen to cost more than
// they save.
//
// The user's harvester drives on autopilot and cannot be killed, so the
// measured frames cover whole 120-second matches, trails growing as in play;
// a match that ends is started again outside the timing.
#include "app/GameApp.h"
#include "app/MatchScene.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/HeadlessMatch.h"
#include "core/IngameManager.h"
#include "core/ResourcesSystem.h"
#include "engine/app/AppLoop.h"
#include "engine/ecs/JobScheduler.h"
#include "field/PlayField.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/HarvesterSpawner.h"
#include "harvesters/components/Invulnerable_Tag.h"
#include "progress/GameContent.h"
#include "progress/LevelData.h"
#include "progress/LevelsSettings.h"
#include "world/EntityContainer.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* LargestLevel = "golden_prairie";

// User plus system CPU seconds of the whole process, every thread included.
double ProcessCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A started match of level with rivalFactor times its rivals.
class RunningMatch {
public:
    // boosters false: the level offers no booster groups, so no pick-up is ever placed.
    RunningMatch(const std::string& level, int rivalFactor, bool boosters = true)
        : _level(level), _factor(rivalFactor) {
        _dataDir = fs::temp_directory_path() / ("cropchain-match-bench-" + std::to_string(::getpid()));
        App::CommandLine options;
        options.Headless = true;
        options.Level = level;
        options.Seed = 1;
        options.Autopilot = true;
        options.DataDir = _dataDir.string();
        _app = std::make_unique<App::GameApp>(options);
        _app->StartUp();
        if (!boosters) {
            Progress::LevelsSettings& levels = _app->Content().Levels;
            for (Progress::LevelData& l : levels._levels)
                if (l._levelId == level) {
                    l._boosterSettings.clear();
                    l._maxBoosterGroupsToSelect = 0;
                }
            levels.Invalidate();
        }
        _app->Match().EnableAutopilot();
        Start();
    }
    ~RunningMatch() {
        _app.reset();
        std::error_code ec;
        fs::remove_all(_dataDir, ec);
    }

    // One frame; a match that ended is started again outside the timing.
    void Frame(benchmark::State& state) {
        _app->Loop().RunFrame();
        if (Manager().CurrentState() != Core::GameState::GamePlay) {
            state.PauseTiming();
            Start();
            state.ResumeTiming();
        }
    }
    float FrameTime() const { return _app->Loop().Time().VirtualFrameTime; }
    int Harvesters() const { return static_cast<int>(_app->Match().Spawner()->SpawnedHarvesters().Size()); }
    // Matches started so far (more than one when a match ended while measured).
    int Matches() const { return _matches; }
    // Value mowed by every harvester since measuring began (the menu clears
    // the match's total, so finished matches are added up here).
    std::int64_t Harvested() const {
        return _harvestedBefore + Core::ResourcesSystem::TotalGatheredCost() - _harvestedAtStart;
    }
    // Restarts the count of Harvested (the warm-up mows too).
    void ResetHarvested() {
        _harvestedBefore = 0;
        _harvestedAtStart = Core::ResourcesSystem::TotalGatheredCost();
    }

private:
    Core::GameManager& Manager() const { return *_app->Flow().Manager; }

    void Start() {
        Engine::AppLoop& loop = _app->Loop();
        _harvestedBefore += Core::ResourcesSystem::TotalGatheredCost() - _harvestedAtStart;
        // Back to the menu first when a match is over. The user can still be
        // wrecked (an invulnerability booster that ends takes the tag with it):
        // its revive offer runs out as it would for a player who lets it.
        for (int i = 0; i < 2000; ++i) {
            const std::optional<Core::GameState> now = Manager().CurrentState();
            if (now == Core::GameState::GameOver)
                Manager().ShowMainMenu();
            else if (now != Core::GameState::Revive)
                break;
            loop.RunFrame();
        }
        // Then the play button, as a headless run presses it: the menu's own
        // frames (and the field's reset) come before the match starts.
        Core::HeadlessMatch play(loop, Manager(), *_app->Flow().Ingame);
        for (int i = 0; i < 2000 && Manager().CurrentState() != Core::GameState::GamePlay; ++i)
            play.Run(_level, 0.0, 1);
        if (Manager().CurrentState() != Core::GameState::GamePlay)
            throw std::runtime_error("match_bench: the match did not start");
        ++_matches;
        auto* field = dynamic_cast<Field::PlayField*>(_app->Flow().Ingame->PlayField());
        if (field == nullptr) throw std::runtime_error("match_bench: no play field");
        if (_baseRivals < 0) _baseRivals = field->AICount();
        field->SetAICount(_baseRivals * _factor);
        _app->Match().Spawner()->RespawnAllBots();
        _app->Match().User()->GetSettings().EntityContainer->Add<Harvesters::Invulnerable_Tag>();
        // Warm up: pools, buffers and indexes reach their working size.
        for (int i = 0; i < 120; ++i)
            loop.RunFrame();
        _harvestedAtStart = Core::ResourcesSystem::TotalGatheredCost();
    }

    std::string _level;
    int _factor = 1;
    int _baseRivals = -1;
    int _matches = 0;
    std::int64_t _harvestedBefore = 0;
    std::int64_t _harvestedAtStart = 0;
    fs::path _dataDir;
    std::unique_ptr<App::GameApp> _app;
};

// Plays frames while the benchmark runs and reports the match counters; false
// (and the benchmark failed) when nothing was harvested.
bool PlayFrames(benchmark::State& state, RunningMatch& match) {
    match.ResetHarvested();
    for (auto _ : state)
        match.Frame(state);
    state.counters["harvesters"] = match.Harvesters();
    state.counters["matches"] = match.Matches();
    state.counters["harvested"] = static_cast<double>(match.Harvested());
    state.counters["sim_speed"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * match.FrameTime(), benchmark::Counter::kIsRate);
    if (match.Harvested() > 0) return true;
    state.SkipWithError("nothing was harvested: the field was empty");
    return false;
}

void BM_MatchFrame(benchmark::State& state, int rivalFactor, bool boosters = true) {
    RunningMatch match(LargestLevel, rivalFactor, boosters);
    PlayFrames(state, match);
}

// Worker counts side by side: the job system must not cost more wall time or
// much more CPU time with more threads than with one.
void BM_MatchFrameWorkers(benchmark::State& state) {
    const int workers = static_cast<int>(state.range(0));
    ECS::Jobs::SetWorkerCount(workers);
    {
        RunningMatch match(LargestLevel, 1);
        const double cpuStart = ProcessCpuSeconds();
        if (PlayFrames(state, match))
            state.counters["process_cpu_us"] = benchmark::Counter((ProcessCpuSeconds() - cpuStart) * 1e6 /
                                                                  static_cast<double>(state.iterations()));
        state.counters["workers"] = ECS::Jobs::WorkerCount();
    }
    ECS::Jobs::SetWorkerCount(1);
}

} // namespace

// Every case plays the same frames of the same seeded matches (two 120-second
// matches at 60 frames a second), so the figures compare like with like and
// the harvested value is the same for every worker count.
constexpr int MeasuredFrames = 2 * 120 * 60;

BENCHMARK_CAPTURE(BM_MatchFrame, golden_prairie, 1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MeasuredFrames);
BENCHMARK_CAPTURE(BM_MatchFrame, golden_prairie_2x_rivals, 2)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MeasuredFrames);
BENCHMARK_CAPTURE(BM_MatchFrame, golden_prairie_4x_rivals, 4)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MeasuredFrames);
BENCHMARK_CAPTURE(BM_MatchFrame, golden_prairie_no_boosters, 1, false)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MeasuredFrames);
BENCHMARK_CAPTURE(BM_MatchFrame, golden_prairie_4x_rivals_no_boosters, 4, false)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MeasuredFrames);
BENCHMARK(BM_MatchFrameWorkers)
    ->ArgName("workers")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(0)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MeasuredFrames);

int main(int argc, char** argv) {
    // "On one core": the job system keeps to the main thread unless told otherwise.
    ECS::Jobs::SetWorkerCount(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
