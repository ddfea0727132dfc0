/*
 * Plays matches headless, one after another, and turns each into a JSON result, with a text
 * leaderboard as the other form of output. Signal handlers set up in the constructor collect the
 * start time, the end reason and the deaths while frames run; Run clears these before each match
 * and BuildResult combines them with the leaderboard as soon as the match stops. When the run goes
 * back to the menu, the order is result, return to menu, statistics line, wait for taps, since
 * each step relies on the state the one before it left.
 */
#include "app/MatchRunner.h"

#include "app/MatchScene.h"
#include "app/SavedProgress.h"
#include "boosters/BoosterReactions.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/HeadlessMatch.h"
#include "core/Matchmaker.h"
#include "core/ResourcesSystem.h"
#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/ecs/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/AtomicFile.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/HarvesterSpawner.h"
#include "harvesters/PlayerData.h"
#include "progress/SkinData.h"
#include "progress/SkinGroup.h"
#include "progress/SkinSystem.h"

#include <cstdio>
#include <ctime>

#include <iostream>
#include <malloc.h>
#include <unistd.h>

namespace App {

// The handlers capture this and write to members, so their subscriptions are kept in
// _subscriptions and end with the runner. They live across all matches of a run, which is why Run
// has to reset what they fill.
MatchRunner::MatchRunner(Engine::AppLoop& loop, const Core::GameFlow& flow, MatchScene& scene)
    : _loop(loop), _flow(flow), _scene(scene) {
    // A negative _startTime means no match has started. The first signal sets it and a later one
    // in the same match leaves it alone, so all times in the result count from the first start.
    Core::Hub::GameStarted
        .Subscribe([this] {
            if (_startTime < 0.0) _startTime = _loop.Time().GameTime;
        })
        .AddTo(_subscriptions);
    Core::Hub::GameOver.Subscribe([this](const Core::GameOverData& d) { _reason = d.Reason; })
        .AddTo(_subscriptions);
    Core::Hub::HarvesterExploded
        .Subscribe([this](Harvesters::HarvesterMachine* h) {
            if (h == nullptr) return;
            // The name now: a rival comes back under another.
            _deaths.push_back({_loop.Time().GameTime, Harvesters::HarvesterSpawner::GetPlayerName(*h),
                               h->IsPlayer(), h->IsVisible()});
        })
        .AddTo(_subscriptions);
}

MatchRunner::~MatchRunner() = default;

namespace {

// CPU seconds of the whole process (every job thread) and of the calling thread.
double CpuSeconds(clockid_t clock) {
    // Zeroed first, so a failed clock call reads as 0 seconds.
    timespec t{};
    ::clock_gettime(clock, &t);
    // For example, 2 s and 500000000 ns give 2.5.
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Resident memory in KiB, from /proc/self/statm (0 where there is none).
std::uint64_t ResidentKiB() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long long size = 0, resident = 0;
    // The first two fields are the total and the resident size, both in pages; the first is read
    // just to reach the second.
    const int n = std::fscanf(f, "%llu %llu", &size, &resident);
    std::fclose(f);
    if (n != 2) return 0;
    // Multiplied before dividing, so no page is rounded away: 5000 pages of 4096 bytes give 20000
    // KiB.
    return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) / 1024;
}

// Game seconds the end screens may take before the run counts as stuck.
constexpr double EndScreensTimeout = 120.0;
// Frames run in the menu before the figures are taken: pooled objects go back a frame
// after the cleanup, destroyed objects at the end of that frame. The figures come before
// the menu credits the match: what its own animations take from the pools (an unlocked
// field's gift) goes back at the next match's cleanup and shows in the next figures.
constexpr int MenuSettleFrames = 30;

} // namespace

// Needs _flow.Manager and _flow.Ingame to be set, as both are dereferenced. Besides a failed
// write, a match that cannot get back to a ready menu also returns 1, and then no result is
// written.
int MatchRunner::Run(const Options& options) {
    if (options.Autopilot) _scene.EnableAutopilot();
    for (std::uint64_t m = 1; m <= options.Matches; ++m) {
        // Must go back below zero, or the GameStarted handler would keep the previous match's
        // start.
        _startTime = -1.0;
        _reason.reset();
        _deaths.clear();
        // Baselines for the differences taken right after the match, so frames and CPU time spent
        // later in the end screens and the menu stay out of the figures.
        const std::uint64_t firstFrame = _loop.Time().FrameCount;
        const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double mainCpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        Core::HeadlessMatch match(_loop, *_flow.Manager, *_flow.Ingame);
        const Core::HeadlessMatch::Outcome outcome =
            match.Run(options.Level, options.Duration, options.Frames);
        const std::uint64_t frames = _loop.Time().FrameCount - firstFrame;
        const double cpuUsed = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu;
        const double mainCpuUsed = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainCpu;
        // Built before the outcome is looked at, so a match cut short still has a result, and
        // before ReturnToMenu runs the frames in which the match is cleaned up.
        _result = BuildResult(options);
        // A match that did not reach game over ends the whole run: no statistics line, no further
        // matches, but the result is still written below.
        if (outcome != Core::HeadlessMatch::Outcome::GameOver) break;
        // A single match without statistics has no reason to visit the menu. With MatchStats even
        // a single match goes back, as its figures are taken there.
        if (options.Matches == 1 && !options.MatchStats) break;
        if (!ReturnToMenu(options)) return 1;
        WriteMatchStats(options, m, frames, cpuUsed, mainCpuUsed);
        if (!WaitForMenu(options)) return 1;
    }
    if (!options.ResultJson) return Write("-", FormatLeaderboard(_result));
    return Write(*options.ResultJson, _result.dump(2) + "\n");
}

// The limit is in game seconds, not wall time, and is checked before each frame. If
// LeaveEndScreens is not set, frames simply run until the menu comes by itself or the time is up.
bool MatchRunner::ReturnToMenu(const Options& options) {
    const double until = _loop.Time().GameTime + EndScreensTimeout;
    while (_flow.Manager->CurrentState() != Core::GameState::MainMenu) {
        if (_loop.QuitRequested()) return false;
        if (_loop.Time().GameTime > until) {
            std::cerr << "cropchain: --matches: the end screens did not lead back to the main menu within "
                      << EndScreensTimeout << " game seconds\n";
            return false;
        }
        if (options.LeaveEndScreens) options.LeaveEndScreens();
        _loop.RunFrame();
    }
    // A quit cuts the settling short but still counts as success, because the menu has been
    // reached.
    for (int i = 0; i < MenuSettleFrames && !_loop.QuitRequested(); ++i)
        _loop.RunFrame();
    return true;
}

// Returns true at once when MenuBusy is not set. The time-out starts afresh here, so time spent in
// the end screens does not count against it.
bool MatchRunner::WaitForMenu(const Options& options) {
    const double until = _loop.Time().GameTime + EndScreensTimeout;
    while (options.MenuBusy && options.MenuBusy()) {
        if (_loop.QuitRequested()) return false;
        if (_loop.Time().GameTime > until) {
            std::cerr << "cropchain: --matches: the main menu still took no taps after " << EndScreensTimeout
                      << " game seconds\n";
            return false;
        }
        _loop.RunFrame();
    }
    return true;
}

void MatchRunner::WriteMatchStats(const Options& options, std::uint64_t match, std::uint64_t frames,
                                  double cpuSeconds, double mainCpuSeconds) const {
    if (!options.MatchStats) return;
    nlohmann::ordered_json line;
    line["match"] = match;
    // Taken from _result, so BuildResult must have run for this same match.
    line["reason"] = _result["reason"];
    line["time"] = _result["time"];
    line["frames"] = frames;
    // 1.5 CPU seconds over 600 frames give 2.5 ms; no frames give 0 instead of a division by zero.
    // This figure sums all threads, so it can exceed the real time a frame took.
    line["cpuMsPerFrame"] = frames ? cpuSeconds * 1000.0 / static_cast<double>(frames) : 0.0;
    line["mainCpuMsPerFrame"] = frames ? mainCpuSeconds * 1000.0 / static_cast<double>(frames) : 0.0;
    line["rssKiB"] = ResidentKiB();
    line["heapKiB"] = mallinfo2().uordblks / 1024;
    if (ECS::World* world = ECS::World::DefaultGameObjectInjectionWorld)
        line["entities"] = world->GetEntityManager().EntityCount();
    // The members added here follow those above, as ordered_json keeps insertion order.
    if (options.SceneFigures) options.SceneFigures(line);
    // A failed append is reported but does not stop the run or change its exit code.
    if (!AppendLine(*options.MatchStats, line.dump()))
        std::cerr << "cropchain: --match-stats " << *options.MatchStats << ": cannot be written\n";
}

namespace {
// Columns a text takes in a terminal: East Asian wide characters take two.
int DisplayWidth(const std::string& utf8) {
    int width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence length, and the mask below keeps its payload bits. For
        // E4 B8 AD the length is 3 and the mask 0x0F, leaving 4; the two following bytes add six
        // bits each, giving 0x4E2D, which is in a wide range and takes two columns.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // The size check keeps a sequence cut off at the end of the text from being read past it.
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<std::size_t>(length);
        const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                          (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                          (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                          (cp >= 0xFFE0 && cp <= 0xFFE6) || cp >= 0x20000;
        width += wide ? 2 : 1;
    }
    return width;
}

// text padded with spaces to columns (never cut).
std::string PadToColumns(std::string text, int columns) {
    // Each space is one column wide, so the width is measured once and then counted up.
    for (int w = DisplayWidth(text); w < columns; ++w)
        text += ' ';
    return text;
}
} // namespace

// Reads back what BuildResult wrote, so key names and value types must be changed in both; get
// throws on a value of the wrong type.
std::string MatchRunner::FormatLeaderboard(const nlohmann::ordered_json& result) {
    char line[256];
    std::string text;
    std::snprintf(line, sizeof line, "Match on %s (seed %llu): %s after %.1f s, %lld of %lld harvested\n",
                  result["level"].get<std::string>().c_str(),
                  static_cast<unsigned long long>(result["seed"].get<std::uint64_t>()),
                  result["reason"] == "collision" ? "wrecked" : "time up", result["time"].get<double>(),
                  static_cast<long long>(result["plantsGatheredCost"].get<std::int64_t>()),
                  static_cast<long long>(result["plantsTotalCost"].get<std::int64_t>()));
    text += line;
    int place = 0;
    for (const auto& p : result["players"]) {
        // The suffix is added before padding, so it counts towards the 24 columns: a name 10 wide
        // becomes 16 and gets 8 spaces.
        const std::string name = p["name"].get<std::string>() + (p["isPlayer"].get<bool>() ? " (you)" : "");
        // Padded by columns, not bytes, so names in any script line up.
        std::snprintf(line, sizeof line, "%3d. %s share %6.1f  kills %3d  trucks %3d  level %d  %s\n",
                      ++place, PadToColumns(name, 24).c_str(), p["share"].get<double>(),
                      p["kills"].get<int>(), p["trucks"].get<int>(), p["level"].get<int>(),
                      p["alive"].get<bool>() ? "running" : "wrecked");
        text += line;
    }
    return text;
}

nlohmann::ordered_json MatchRunner::BuildResult(const Options& options) const {
    Core::Matchmaker* board = _flow.Leaderboard;
    // The last ranking may be older than the end (taken when the user's death
    // left play, or a frame before the run was cut short): rank them as they stand.
    if (board && _startTime >= 0.0) board->UpdateLeaderboard();

    nlohmann::ordered_json result;
    result["level"] = options.Level;
    result["seed"] = options.Seed;
    // A run stopped by --duration or --frames ran out of time as well.
    result["reason"] = _reason == Core::GameOverReason::Collision ? "collision" : "timeout";
    // Stays 0 when the match never started.
    result["time"] = _startTime >= 0.0 ? _loop.Time().GameTime - _startTime : 0.0;
    // The loop's running count, not the per-match difference Run takes, so in a longer run it
    // includes earlier matches and menu frames.
    result["frames"] = _loop.Time().FrameCount;
    result["plantsTotalCost"] = Core::ResourcesSystem::TotalPlantCost();
    result["plantsGatheredCost"] = Core::ResourcesSystem::TotalGatheredCost();
    nlohmann::ordered_json players = nlohmann::ordered_json::array();
    // Without a leaderboard or a start, players is still written, as an empty array.
    if (board && _startTime >= 0.0) {
        for (const Harvesters::PlayerData* p : board->Leaderboard()) {
            if (p == nullptr || p->Machine == nullptr) continue;
            const Harvesters::HarvesterMachine& m = *p->Machine;
            nlohmann::ordered_json entry;
            // The name as it stands now; an earlier death of the same rival may be listed under a
            // different one.
            entry["name"] = p->Name;
            entry["isPlayer"] = p->IsPlayer();
            entry["share"] = m.HarvestedAmount();
            entry["kills"] = m.TotalKills();
            entry["trucks"] = m.TrailCount();
            entry["level"] = m.HarvesterLevel();
            entry["alive"] = !m.IsDead();
            // The group and the variant's index in it; null for a harvester in its template's own look.
            if (const Progress::SkinData* skin = Progress::SkinSystem::GetSkinDataById(p->Skin.Id);
                skin && skin->Group())
                entry["skin"] = {{"group", skin->Group()->IdText()}, {"variant", skin->IndexInGroup()}};
            else
                entry["skin"] = nullptr;
            // The boosters it activated in this match, in order, at game seconds since the start.
            nlohmann::ordered_json boosters = nlohmann::ordered_json::array();
            if (const auto* reactions = m.Object().GetComponent<Boosters::BoosterReactions>())
                for (const Boosters::BoosterReactions::Activation& a : reactions->Activations()) {
                    nlohmann::ordered_json used;
                    used["id"] = a.Id.ToString();
                    // A start at 12.5 and an activation at 20.0 give 7.5. The start is known here,
                    // as the enclosing condition requires it.
                    used["time"] = a.GameTime - _startTime;
                    boosters.push_back(std::move(used));
                }
            entry["boosters"] = std::move(boosters);
            players.push_back(std::move(entry));
        }
    }
    result["players"] = std::move(players);
    nlohmann::ordered_json deaths = nlohmann::ordered_json::array();
    for (const Death& d : _deaths) {
        nlohmann::ordered_json entry;
        // With no start to count from, the plain game time is kept.
        entry["time"] = _startTime >= 0.0 ? d.GameTime - _startTime : d.GameTime;
        entry["victim"] = d.Victim;
        entry["isPlayer"] = d.IsPlayer;
        entry["visible"] = d.Visible;
        deaths.push_back(std::move(entry));
    }
    result["deaths"] = std::move(deaths);
    return result;
}

int MatchRunner::Write(const std::string& target, const std::string& text) {
    if (target == "-") {
        std::cout << text << std::flush;
        // The flush above pushes the text out first, so the stream's state also reflects an output
        // error.
        return std::cout ? 0 : 1;
    }
    std::string error;
    if (Engine::WriteFileAtomically(target, text, error)) return 0;
    std::cerr << "cropchain: cannot write the match result: " << error << "\n";
    return 1;
}

} // namespace App
