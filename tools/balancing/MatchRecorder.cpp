/*
 * Plays one headless match in this process and returns a JSON record of it. While the app runs, a
 * Recorder collects deaths, level-ups and share samples from hub signals, timed from the start of
 * the match. After shutdown these are joined with the result file that the app was told to write,
 * and the user's death, place and share are worked out. Unknown levels, bad exit codes and matches
 * that do not end by themselves are reported as exceptions.
 */
#include "MatchRecorder.h"

#include "app/GameApp.h"
#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/ecs/JobScheduler.h"
#include "engine/rx/CompositeDisposable.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/HarvesterSpawner.h"
#include "harvesters/PlayerData.h"
#include "progress/GameContent.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace Balance {

namespace {

using Machine = Harvesters::HarvesterMachine;

// Without a default label, the compiler can warn when a cause is added and not handled. None and
// Other both become "other".
const char* CauseName(Machine::DeathCause cause) {
    switch (cause) {
    case Machine::DeathCause::Body:
        return "body";
    case Machine::DeathCause::Trail:
        return "trail";
    case Machine::DeathCause::OwnTrail:
        return "own-trail";
    case Machine::DeathCause::None:
    case Machine::DeathCause::Other:
        break;
    }
    return "other";
}

// Keeps three decimals: 12.34567 becomes 12.346.
double Round3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Throws here, so that a missing file is reported by name and not as a parse error on empty
    // text.
    if (!in) throw std::runtime_error("cannot read the match result " + file.string());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Listens to the hub for the length of one match.
class Recorder {
public:
    // The handlers capture this, so the object has to stay where it was built until its
    // subscriptions are disposed.
    Recorder(Engine::AppLoop& loop, double shareInterval) : _loop(loop), _interval(shareInterval) {
        Core::Hub::GameStarted
            .Subscribe([this] {
                // Only the first signal sets the start; a later one would shift the times already
                // recorded.
                if (_start < 0.0) _start = _loop.Time().GameTime;
            })
            .AddTo(_subs);
        Core::Hub::HarvesterExploded.Subscribe([this](Machine* h) { OnDeath(*h); }).AddTo(_subs);
        Core::Hub::PlayerLevelUp.Subscribe([this](Machine* h) { OnLevelUp(*h); }).AddTo(_subs);
        Core::Hub::LeaderboardUpdated.Subscribe([this](const Core::HubPlayerList* l) { OnLeaderboard(*l); })
            .AddTo(_subs);
    }
    ~Recorder() { _subs.Dispose(); }

    // Match time in game seconds, or 0 as long as the match has not started.
    double Now() const { return _start < 0.0 ? 0.0 : _loop.Time().GameTime - _start; }
    // The shares of the last ranking as a sample, unless it was sampled already.
    void Finish() {
        // Still negative when no ranking arrived after the start, so there is nothing to sample.
        if (_latestTime < 0.0) return;
        // Stored times are rounded, so the latest time has to be rounded in the same way before
        // comparing.
        if (!_samples.empty() && _samples.back()["time"].get<double>() == Round3(_latestTime)) return;
        Sample(_latestTime);
    }

    nlohmann::ordered_json _deaths = nlohmann::ordered_json::array();
    nlohmann::ordered_json _levelUps = nlohmann::ordered_json::array();
    nlohmann::ordered_json _samples = nlohmann::ordered_json::array();
    // Player indices in the order of the last ranking.
    std::vector<int> _finalOrder;

private:
    void OnDeath(const Machine& h) {
        nlohmann::ordered_json d;
        d["time"] = Round3(Now());
        d["index"] = h.PlayerIndex();
        d["name"] = Harvesters::HarvesterSpawner::GetPlayerName(h);
        d["isPlayer"] = h.IsPlayer();
        d["cause"] = CauseName(h.LastDeathCause());
        d["level"] = h.HarvesterLevel();
        _deaths.push_back(std::move(d));
    }
    void OnLevelUp(const Machine& h) {
        nlohmann::ordered_json e;
        e["time"] = Round3(Now());
        e["index"] = h.PlayerIndex();
        e["isPlayer"] = h.IsPlayer();
        e["level"] = h.HarvesterLevel();
        _levelUps.push_back(std::move(e));
    }
    void OnLeaderboard(const Core::HubPlayerList& ranked) {
        // Rankings from before the start have no match time and are dropped.
        if (_start < 0.0) return;
        _finalOrder.clear();
        // Clears old shares, so a player missing from this ranking is sampled as 0 and not with an
        // outdated value.
        std::fill(_latest.begin(), _latest.end(), 0.0);
        for (const Harvesters::PlayerData* p : ranked) {
            if (p == nullptr || p->Machine == nullptr) continue;
            const int index = p->Machine->PlayerIndex();
            _finalOrder.push_back(index);
            // Grows the list to fit the index: index 5 in a list of 3 makes it 6 long, with zeros
            // in between. Indices must not be negative.
            if (index >= static_cast<int>(_latest.size())) _latest.resize(index + 1, 0.0);
            _latest[index] = Round3(p->Machine->HarvestedAmount());
        }
        _latestTime = Now();
        // The first ranking is always sampled. With an interval of 5, one at 0.2 s sets the next
        // mark to 5, and one at 5.1 s sets it to 10, so lateness does not add up. The small margin
        // absorbs rounding in the time.
        if (_latestTime + 1e-9 < _nextSample) return;
        _nextSample += _interval;
        Sample(_latestTime);
    }
    void Sample(double time) { _samples.push_back({{"time", Round3(time)}, {"shares", _latest}}); }

    Engine::AppLoop& _loop;
    double _interval;
    double _start = -1.0;
    double _nextSample = 0.0;
    // Shares by player index at the last ranking, and its match time.
    std::vector<double> _latest;
    double _latestTime = -1.0;
    Rx::CompositeDisposable _subs;
};

} // namespace

const char* ModeName(bool autopilot) {
    return autopilot ? "autopilot" : "no-input";
}

nlohmann::ordered_json PlayAndRecord(const MatchSpec& spec) {
    // One thread per match: matches run side by side as processes instead.
    ECS::Jobs::SetWorkerCount(1);
    std::filesystem::create_directories(spec.DataDir);
    const std::filesystem::path resultFile = spec.DataDir / "result.json";

    App::CommandLine options;
    options.Headless = true;
    options.Level = spec.Level;
    options.Seed = spec.Seed;
    options.Autopilot = spec.Autopilot;
    // A positive Duration is a wanted cut-off; otherwise Limit is a safety stop, and reaching it
    // without a game over is an error below.
    options.Duration = spec.Duration > 0.0 ? spec.Duration : spec.Limit;
    options.ResultJson = resultFile.string();
    options.DataDir = spec.DataDir.string();
    options.AssetsDir = spec.AssetsDir.string();

    App::GameApp app(options);
    app.StartUp();
    // Asked only after StartUp, and before the match is run.
    if (!app.IsKnownLevel(spec.Level)) throw std::runtime_error("unknown level id '" + spec.Level + "'");
    const double roundTime = app.Content().Config.RoundTime;
    // Declared outside the block below, so the data outlives the recorder it is moved from.
    nlohmann::ordered_json deaths, levelUps, samples;
    std::vector<int> finalOrder;
    double endTime = 0.0;
    {
        // The block ends the recorder's subscriptions before ShutDown, while the loop it refers to
        // still exists.
        Recorder recorder(app.Loop(), spec.ShareInterval);
        bool over = false;
        Rx::CompositeDisposable watch;
        // Tells a match that ended by itself from one that was stopped, as the exit code is 0 in
        // both cases.
        Core::Hub::GameOver.Subscribe([&over](const Core::GameOverData&) { over = true; }).AddTo(watch);
        const int code = app.Run();
        watch.Dispose();
        if (code != 0) throw std::runtime_error("the match ended with exit code " + std::to_string(code));
        if (!over && spec.Duration <= 0.0)
            throw std::runtime_error("the match did not end by itself within " + std::to_string(spec.Limit) +
                                     " game seconds");
        endTime = recorder.Now();
        // Has to come before the samples are moved out, since it may add the closing one.
        recorder.Finish();
        deaths = std::move(recorder._deaths);
        levelUps = std::move(recorder._levelUps);
        samples = std::move(recorder._samples);
        finalOrder = std::move(recorder._finalOrder);
    }
    app.ShutDown();
    nlohmann::ordered_json result = nlohmann::ordered_json::parse(ReadAll(resultFile));

    nlohmann::ordered_json record;
    record["level"] = spec.Level;
    record["seed"] = spec.Seed;
    record["mode"] = ModeName(spec.Autopilot);
    record["roundTime"] = roundTime;
    record["endTime"] = Round3(endTime);
    record["reason"] = result["reason"];
    const double total = result["plantsTotalCost"].get<double>();
    // Measured by plant cost, not by number: 250 gathered out of 1000 gives 25.0. A field without
    // any cost gives 0.
    record["mowed"] = total > 0.0 ? Round3(100.0 * result["plantsGatheredCost"].get<double>() / total) : 0.0;

    // The user: first death (null when it lived to the end), final place and state.
    nlohmann::ordered_json user;
    // Set first so that the key is always there; Summarize reads null as having lived to the end.
    user["deathTime"] = nullptr;
    for (const auto& d : deaths)
        if (d["isPlayer"].get<bool>()) {
            user["deathTime"] = d["time"];
            user["cause"] = d["cause"];
            // Deaths are stored in the order they happened, so the first match is the user's first
            // death.
            break;
        }
    int place = 0;
    for (const auto& p : result["players"]) {
        // The place is the position in the result's player list, counted from 1. It goes up before
        // the check, so the other players count too.
        ++place;
        if (!p["isPlayer"].get<bool>()) continue;
        user["place"] = place;
        user["alive"] = p["alive"];
        user["share"] = p["share"];
        user["level"] = p["level"];
    }
    record["user"] = std::move(user);
    // Read before result is moved into the record below, which leaves it empty.
    record["players"] = result["players"].size();
    record["finalOrder"] = finalOrder;
    record["deaths"] = std::move(deaths);
    record["levelUps"] = std::move(levelUps);
    record["shareSamples"] = std::move(samples);
    record["result"] = std::move(result);
    return record;
}

} // namespace Balance
