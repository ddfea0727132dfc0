#pragma once
// The designer targets of a balancing run, measured over its match records:
// each with the figure, the target and whether it is met, plus one line per
// level for the targets that must hold on every level.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Balance {

struct TargetResult {
    std::string Name;
    std::string Figure; // e.g. "97.1 % of 280"
    std::string Target; // e.g. ">= 95 %"
    bool Met = false;
};

struct LevelResult {
    std::string Level;
    int Matches = 0;
    int HighestLevel = 0;      // highest harvester level any harvester reached
    int TimeoutMatches = 0;    // matches whose clock ran out
    double MedianMowed = -1.0; // percent of the field at the end of those; -1 with none
};

struct Summary {
    int Matches = 0;
    int Failed = 0;
    std::vector<TargetResult> Targets;
    std::vector<LevelResult> Levels;

    bool AllMet() const;
    // One screen of text.
    std::string Format() const;
    nlohmann::ordered_json ToJson() const;
};

// The summary of records (one per match, as the runner writes them; a record
// with an "error" key counts as failed). levels gives the order of the level lines.
Summary Summarize(const std::vector<nlohmann::ordered_json>& records, const std::vector<std::string>& levels);

// The median of values (mean of the middle two for an even count); values is reordered.
double Median(std::vector<double>& values);

} // namespace Balance
