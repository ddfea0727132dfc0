#pragma once
// One headless match played to its end and its result: the chosen level is
// started from the main menu as the play button does it, the user's harvester
// either gets no input or (autopilot) thinks with the rivals' tree, and when
// the state machine reaches GameOver (or the run's duration or frame limit is
// reached) the result is written as one JSON object. A seeded run with the
// same options writes the same bytes.
#include "core/signals/GameOverData.h"
#include "engine/rx/CompositeDisposable.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Core {
class GameFlow;
}
namespace Engine {
class AppLoop;
}

namespace App {

class MatchScene;

class MatchRunner {
public:
    struct Options {
        std::string Level;
        std::uint64_t Seed = 0;
        bool Autopilot = false;
        // Game seconds (<= 0: until game over) and frames (0: no limit).
        double Duration = 0.0;
        std::uint64_t Frames = 0;
        // A file path, "-" for standard output, or nothing.
        std::optional<std::string> ResultJson;
        // Matches played one after another in this process (--matches): after each game
        // over the end screens are left as a player leaves them (LeaveEndScreens), back to
        // the main menu, and the next match starts from there. The result is the last one's.
        std::uint64_t Matches = 1;
        // One JSON line per match back in the menu (--match-stats): see docs/test-hooks.md.
        std::optional<std::string> MatchStats;
        // Called once a frame between a game over and the main menu: taps whatever
        // leaves the screen shown. Needed when Matches > 1.
        std::function<void()> LeaveEndScreens;
        // True while the main menu takes no taps yet; the next match waits for it.
        std::function<bool()> MenuBusy;
        // The figures of the scene and the world that must return to their baseline
        // in the menu, as JSON object members (objects, pools); filled by the app.
        std::function<void(nlohmann::ordered_json&)> SceneFigures;
    };

    MatchRunner(Engine::AppLoop& loop, const Core::GameFlow& flow, MatchScene& scene);
    ~MatchRunner();
    MatchRunner(const MatchRunner&) = delete;
    MatchRunner& operator=(const MatchRunner&) = delete;

    // Plays the match and writes the result. Returns the process exit code:
    // 0, or 1 when the result could not be written (the reason on standard error).
    int Run(const Options& options);
    // The result as a few lines of text: the match, then one line per place.
    static std::string FormatLeaderboard(const nlohmann::ordered_json& result);

    // The result of the last Run: level, seed, reason ("timeout" or
    // "collision"), time (game seconds since the match started), frames,
    // plantsTotalCost, plantsGatheredCost, and players in leaderboard order
    // (name, isPlayer, share, kills, trucks, level, alive, boosters: [{id, time}]), and deaths in
    // order (time, victim, isPlayer, visible: whether the game camera saw it explode).
    const nlohmann::ordered_json& Result() const { return _result; }

private:
    // Runs frames until the main menu is back (false when a quit or the time-out came first).
    bool ReturnToMenu(const Options& options);
    // Runs frames until the menu takes taps again (false when a quit or the time-out came first).
    bool WaitForMenu(const Options& options);
    void WriteMatchStats(const Options& options, std::uint64_t match, std::uint64_t frames, double cpuSeconds,
                         double mainCpuSeconds) const;
    nlohmann::ordered_json BuildResult(const Options& options) const;
    static int Write(const std::string& target, const std::string& text);

    Engine::AppLoop& _loop;
    const Core::GameFlow& _flow;
    MatchScene& _scene;
    Rx::CompositeDisposable _subscriptions;
    double _startTime = -1.0;
    std::optional<Core::GameOverReason> _reason;
    struct Death {
        double GameTime;
        std::string Victim;
        bool IsPlayer;
        bool Visible;
    };
    std::vector<Death> _deaths;
    nlohmann::ordered_json _result;
};

} // namespace App
