#include "app/MatchRunner.h"

#include "app/MatchScene.h"
#include "boosters/BoosterReactions.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/HeadlessMatch.h"
#include "core/Matchmaker.h"
#include "core/ResourcesSystem.h"
#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/AtomicFile.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/HarvesterSpawner.h"
#include "harvesters/PlayerData.h"
#include "progress/SkinData.h"
#include "progress/SkinGroup.h"
#include "progress/SkinSystem.h"

#include <cstdio>
#include <iostream>

namespace App {

MatchRunner::MatchRunner(Engine::AppLoop& loop, const Core::GameFlow& flow, MatchScene& scene)
    : _loop(loop), _flow(flow), _scene(scene) {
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

int MatchRunner::Run(const Options& options) {
    if (options.Autopilot) _scene.EnableAutopilot();
    _startTime = -1.0;
    _reason.reset();
    _deaths.clear();
    Core::HeadlessMatch match(_loop, *_flow.Manager, *_flow.Ingame);
    match.Run(options.Level, options.Duration, options.Frames);
    _result = BuildResult(options);
    if (!options.ResultJson) return Write("-", FormatLeaderboard(_result));
    return Write(*options.ResultJson, _result.dump(2) + "\n");
}

namespace {
// Columns a text takes in a terminal: East Asian wide characters take two.
int DisplayWidth(const std::string& utf8) {
    int width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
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
    for (int w = DisplayWidth(text); w < columns; ++w)
        text += ' ';
    return text;
}
} // namespace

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
    result["time"] = _startTime >= 0.0 ? _loop.Time().GameTime - _startTime : 0.0;
    result["frames"] = _loop.Time().FrameCount;
    result["plantsTotalCost"] = Core::ResourcesSystem::TotalPlantCost();
    result["plantsGatheredCost"] = Core::ResourcesSystem::TotalGatheredCost();
    nlohmann::ordered_json players = nlohmann::ordered_json::array();
    if (board && _startTime >= 0.0) {
        for (const Harvesters::PlayerData* p : board->Leaderboard()) {
            if (p == nullptr || p->Machine == nullptr) continue;
            const Harvesters::HarvesterMachine& m = *p->Machine;
            nlohmann::ordered_json entry;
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
        return std::cout ? 0 : 1;
    }
    std::string error;
    if (Engine::WriteFileAtomically(target, text, error)) return 0;
    std::cerr << "cropchain: cannot write the match result: " << error << "\n";
    return 1;
}

} // namespace App
