// One whole headless frame of a running match: input, fixed steps with
// physics, behaviours, the entity world's simulation group (detection and
// harvest of tens of thousands of plants), the late phase and the null
// renderer. BM_MatchFrame/<level> plays the largest default level with its
// own rival count; the _2x and _4x variants double and quadruple the rivals
// to show how the cost grows with harvesters. The counter sim_speed is game
// seconds simulated per wall second (the goal: at least 100 on one core).
// The user's harvester drives on autopilot and cannot be killed, so the
// measured frames cover whole 120-second matches, trails growing as in play;
// a match that ends is started again outside the timing.
#include "app/GameApp.h"
#include "app/MatchScene.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/IngameManager.h"
#include "engine/app/AppLoop.h"
#include "engine/ecs/JobScheduler.h"
#include "field/PlayField.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/HarvesterSpawner.h"
#include "harvesters/components/Invulnerable_Tag.h"
#include "world/EntityContainer.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* LargestLevel = "golden_prairie";

// A started match of level with rivalFactor times its rivals.
class RunningMatch {
public:
    RunningMatch(const std::string& level, int rivalFactor) : _level(level), _factor(rivalFactor) {
        _dataDir = fs::temp_directory_path() / ("cropchain-match-bench-" + std::to_string(::getpid()));
        App::CommandLine options;
        options.Headless = true;
        options.Level = level;
        options.Seed = 1;
        options.Autopilot = true;
        options.DataDir = _dataDir.string();
        _app = std::make_unique<App::GameApp>(options);
        _app->StartUp();
        _app->Match().EnableAutopilot();
        Start();
    }
    ~RunningMatch() {
        _app.reset();
        std::error_code ec;
        fs::remove_all(_dataDir, ec);
    }

    // One frame; a match that ended (the user died) is started again outside the timing.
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

private:
    Core::GameManager& Manager() const { return *_app->Flow().Manager; }

    void Start() {
        Engine::AppLoop& loop = _app->Loop();
        // Back to the menu first when a match is over.
        for (int i = 0; i < 2000 && Manager().CurrentState() != Core::GameState::MainMenu; ++i) {
            if (Manager().CurrentState() == Core::GameState::GameOver) Manager().ShowMainMenu();
            loop.RunFrame();
        }
        _app->Flow().Ingame->CurrentLevelId = _level;
        ++_matches;
        Manager().StartGame();
        for (int i = 0; i < 600 && Manager().CurrentState() != Core::GameState::GamePlay; ++i)
            loop.RunFrame();
        if (Manager().CurrentState() != Core::GameState::GamePlay)
            throw std::runtime_error("match_bench: the match did not start");
        auto* field = dynamic_cast<Field::PlayField*>(_app->Flow().Ingame->PlayField());
        if (field == nullptr) throw std::runtime_error("match_bench: no play field");
        if (_baseRivals < 0) _baseRivals = field->AICount();
        field->SetAICount(_baseRivals * _factor);
        _app->Match().Spawner()->RespawnAllBots();
        if (auto* container = _app->Match().User()->_entityContainer)
            container->Add<Harvesters::Invulnerable_Tag>();
        // Warm up: pools, buffers and indexes reach their working size.
        for (int i = 0; i < 120; ++i)
            loop.RunFrame();
    }

    std::string _level;
    int _factor = 1;
    int _baseRivals = -1;
    int _matches = 0;
    fs::path _dataDir;
    std::unique_ptr<App::GameApp> _app;
};

void BM_MatchFrame(benchmark::State& state, int rivalFactor) {
    RunningMatch match(LargestLevel, rivalFactor);
    for (auto _ : state)
        match.Frame(state);
    state.counters["harvesters"] = match.Harvesters();
    state.counters["matches"] = match.Matches();
    state.counters["sim_speed"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * match.FrameTime(), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK_CAPTURE(BM_MatchFrame, golden_prairie, 1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_MatchFrame, golden_prairie_2x_rivals, 2)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_MatchFrame, golden_prairie_4x_rivals, 4)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

int main(int argc, char** argv) {
    // "On one core": the job system keeps to the main thread unless told otherwise.
    ECS::Jobs::SetWorkerCount(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
