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
