#pragma once
// One seeded match played in this process with the game's own start-up, and
// what the balancing report needs of it: the match result as the game writes
// it, every death (game time, victim, cause), every level reached, and the
// players' shares sampled over time. Game time is counted from the match start.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

namespace Balance {

struct MatchSpec {
    std::string Level;
    std::uint64_t Seed = 0;
    bool Autopilot = false;
    // Game seconds; <= 0 plays until the game is over.
    double Duration = 0.0;
    // Without a duration: game seconds after which a match that has not ended
    // by itself is stopped and reported as failed, so no run waits forever.
    double Limit = 600.0;
    std::filesystem::path AssetsDir;
    // Saved progress of this match only, so no match sees what another unlocked.
    std::filesystem::path DataDir;
    // Seconds of match time between two share samples.
    double ShareInterval = 1.0;
};

// "autopilot" or "no-input".
const char* ModeName(bool autopilot);

// Plays the match and returns its record (keys in docs/balancing.md). Throws
// std::runtime_error when the match could not be played or its result read.
nlohmann::ordered_json PlayAndRecord(const MatchSpec& spec);

} // namespace Balance
