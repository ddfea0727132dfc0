/*
 * Turns match records into a fixed list of targets, each with a measured figure and a verdict,
 * plus one line per level. Summarize makes one pass over the records to gather counts, survival
 * times and per-level data, then derives the figures from them. Failed records are counted but
 * take no part in any figure. Format and ToJson only present the finished Summary, as text for
 * people and as JSON for tools.
 */
#include "BalanceSummary.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace Balance {

namespace {

// The targets themselves: designer values, measured, never asserted by a test.
constexpr double NoEarlyDeathShare = 95.0; // % of matches with no death in the first seconds
// The comparison is strict, so a death at exactly 5.0 seconds does not count as early.
constexpr double EarlyDeathSeconds = 5.0;
constexpr double MedianSurvivalSeconds = 60.0; // autopilot user
constexpr double ClockOutAliveShare = 25.0;    // % autopilot matches
constexpr double TopThreeShare = 60.0;         // % autopilot matches
// The one upper limit here: a share above it misses the target, while the other shares must reach
// theirs.
constexpr double IdleFirstShare = 15.0;        // % no-input matches, at most
constexpr int LevelToReach = 3;
constexpr double MowedShare = 40.0; // % of the field by the end of a timeout match

// Shows the counts next to the share, so 272 of 280 reads "97.1 % (272 of 280)". With no matches
// it gives a text instead of dividing by zero.
std::string Percent(int count, int of) {
    char text[64];
    if (of == 0) return "no matches";
    std::snprintf(text, sizeof text, "%.1f %% (%d of %d)", 100.0 * count / of, count, of);
    return text;
}

// Returns 0 for an empty group, which would pass an "at most" target. Callers therefore also test
// that the group has matches.
double Share(int count, int of) {
    return of == 0 ? 0.0 : 100.0 * count / of;
}

// %g drops trailing zeros, so 95.0 with the unit "%" becomes ">= 95 %". The unit goes in as an
// argument, so its percent sign needs no escaping.
std::string AtLeast(double v, const char* unit) {
    char text[32];
    std::snprintf(text, sizeof text, ">= %g %s", v, unit);
    return text;
}

// A record without a mode compares as an empty string and so belongs to neither user group.
bool IsUser(const nlohmann::ordered_json& r, const char* mode) {
    return r.value("mode", "") == mode;
}

} // namespace

// Sorts the caller's vector in place. For 4, 1, 3, 2 the middle pair is 2 and 3, giving 2.5. An
// empty vector gives 0.
double Median(std::vector<double>& values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// An empty target list counts as met, but Summarize fills in its targets even when there are no
// records.
bool Summary::AllMet() const {
    return std::all_of(Targets.begin(), Targets.end(), [](const TargetResult& t) { return t.Met; });
}

Summary Summarize(const std::vector<nlohmann::ordered_json>& records,
                  const std::vector<std::string>& levels) {
    Summary s;
    int calm = 0, all = 0;
    // Autopilot user: (time, lived to the end) per match.
    std::vector<std::pair<double, bool>> survival;
    int clockOut = 0, topThree = 0, autopilot = 0;
    int idleFirst = 0, idle = 0;
    std::map<std::string, LevelResult> perLevel;
    // Holds timeout matches only, as a match that ended sooner says nothing about a full round's
    // mowing.
    std::map<std::string, std::vector<double>> mowed;
    // Creates an entry for each listed level up front. Those that get no match keep Matches at 0
    // and are left out of the targets and the level lines.
    for (const std::string& l : levels)
        perLevel[l].Level = l;

    for (const auto& r : records) {
        ++s.Matches;
        if (r.contains("error")) {
            ++s.Failed;
            continue;
        }
        // Counts the matches without an error, and is the base for the early death share.
        // s.Matches includes the failed ones.
        ++all;
        bool early = false;
        // The records are const, so operator[] cannot add a missing key: a record without an error
        // must have deaths, user, level, levelUps, result and reason.
        for (const auto& d : r["deaths"])
            early = early || d["time"].get<double>() < EarlyDeathSeconds;
        calm += early ? 0 : 1;

        const auto& user = r["user"];
        // A missing place becomes 0, which is neither first nor in the top three.
        const int place = user.value("place", 0);
        if (IsUser(r, "autopilot")) {
            ++autopilot;
            // A null death time means the user was alive at the end. The match's end time then
            // stands in as a lower bound for its survival.
            const bool lived = user["deathTime"].is_null();
            survival.emplace_back(lived ? r["endTime"].get<double>() : user["deathTime"].get<double>(),
                                  lived);
            if (lived && r["reason"] == "timeout") ++clockOut;
            if (place >= 1 && place <= 3) ++topThree;
        } else if (IsUser(r, "no-input")) {
            ++idle;
            if (place == 1) ++idleFirst;
        }

        // A level that was not listed gets its entry here, and the last loop of this function
        // appends it to the output.
        LevelResult& l = perLevel[r["level"].get<std::string>()];
        l.Level = r["level"].get<std::string>();
        ++l.Matches;
        for (const auto& e : r["levelUps"])
            l.HighestLevel = std::max(l.HighestLevel, e["level"].get<int>());
        // The final standings are read as well as the level-up events, and the highest level from
        // either source wins.
        for (const auto& p : r["result"]["players"])
            l.HighestLevel = std::max(l.HighestLevel, p["level"].get<int>());
        if (r["reason"] == "timeout") {
            ++l.TimeoutMatches;
            mowed[l.Level].push_back(r["mowed"].get<double>());
        }
    }

    char text[96];
    std::snprintf(text, sizeof text, "no harvester dies in the first %g s", EarlyDeathSeconds);
    // The text is copied into the result's strings, so the buffer can be used again for the next
    // target.
    s.Targets.push_back({text, Percent(calm, all), AtLeast(NoEarlyDeathShare, "%"),
                         all > 0 && Share(calm, all) >= NoEarlyDeathShare});

    // Median survival: a user alive at the end only says it lived at least that long.
    std::sort(survival.begin(), survival.end());
    TargetResult median{"autopilot: median survival", "no matches", AtLeast(MedianSurvivalSeconds, "s"),
                        false};
    if (!survival.empty()) {
        const std::size_t n = survival.size();
        // For 5 matches both indices are 2; for 4 they are 1 and 2. A death at 50 s and a survivor
        // at 70 s give 60, shown as ">= 60.0 s" because one of them was still alive.
        const auto& lo = survival[(n - 1) / 2];
        const auto& hi = survival[n / 2];
        const double m = 0.5 * (lo.first + hi.first);
        const bool censored = lo.second || hi.second;
        std::snprintf(text, sizeof text, "%s%.1f s", censored ? ">= " : "", m);
        median.Figure = text;
        // Compares the unrounded median, so 59.96 is printed as 60.0 s and still misses a target
        // of 60.
        median.Met = m >= MedianSurvivalSeconds;
    }
    s.Targets.push_back(median);
    s.Targets.push_back({"autopilot: clock runs out, user alive", Percent(clockOut, autopilot),
                         AtLeast(ClockOutAliveShare, "%"),
                         autopilot > 0 && Share(clockOut, autopilot) >= ClockOutAliveShare});
    s.Targets.push_back({"autopilot: top-3 finish", Percent(topThree, autopilot), AtLeast(TopThreeShare, "%"),
                         autopilot > 0 && Share(topThree, autopilot) >= TopThreeShare});
    std::snprintf(text, sizeof text, "<= %g %%", IdleFirstShare);
    // An idle group without matches fails the target, although its share of 0 would be under the
    // limit.
    s.Targets.push_back({"no input: finishes first", Percent(idleFirst, idle), text,
                         idle > 0 && Share(idleFirst, idle) <= IdleFirstShare});

    int reached = 0, mowedEnough = 0, played = 0;
    for (auto& [name, l] : perLevel) {
        if (l.Matches == 0) continue;
        ++played;
        // A level without a timeout match keeps its median at -1 and so cannot count as mowed
        // enough, which leaves the target for all levels unmet.
        if (auto it = mowed.find(name); it != mowed.end()) l.MedianMowed = Median(it->second);
        reached += l.HighestLevel >= LevelToReach ? 1 : 0;
        mowedEnough += l.MedianMowed >= MowedShare ? 1 : 0;
    }
    std::snprintf(text, sizeof text, "every level: a harvester reaches level %d", LevelToReach);
    s.Targets.push_back({text, std::to_string(reached) + " of " + std::to_string(played) + " levels", "all",
                         played > 0 && reached == played});
    std::snprintf(text, sizeof text, "every level: >= %g %% mowed by a timeout end", MowedShare);
    s.Targets.push_back({text, std::to_string(mowedEnough) + " of " + std::to_string(played) + " levels",
                         "all (median)", played > 0 && mowedEnough == played});

    // Level lines in the order given, then any level the list did not name.
    for (const std::string& l : levels)
        if (perLevel[l].Matches > 0) s.Levels.push_back(perLevel[l]);
    // The map is sorted by name, so unlisted levels follow in alphabetical order. Listed ones are
    // skipped because they were added above.
    for (const auto& [name, l] : perLevel)
        if (l.Matches > 0 && std::find(levels.begin(), levels.end(), name) == levels.end())
            s.Levels.push_back(l);
    return s;
}

std::string Summary::Format() const {
    std::string text;
    // Each line is built here and cut off by snprintf if it would be longer, so long names cannot
    // overrun the buffer.
    char line[192];
    std::snprintf(line, sizeof line, "Balance over %d matches%s\n", Matches,
                  Failed > 0 ? (", " + std::to_string(Failed) + " FAILED (not counted)").c_str() : "");
    text += line;
    // Uses the same column widths as the target rows below, so change both formats together.
    std::snprintf(line, sizeof line, "  %-46s %-22s %-14s %s\n", "target", "figure", "wanted", "");
    text += line;
    int met = 0;
    for (const TargetResult& t : Targets) {
        met += t.Met ? 1 : 0;
        std::snprintf(line, sizeof line, "  %-46s %-22s %-14s %s\n", t.Name.c_str(), t.Figure.c_str(),
                      t.Target.c_str(), t.Met ? "met" : "NOT MET");
        text += line;
    }
    text += "  per level: highest harvester level reached, field mowed at a timeout end\n";
    for (const LevelResult& l : Levels) {
        char mowedText[48] = "no timeout match";
        if (l.TimeoutMatches > 0)
            std::snprintf(mowedText, sizeof mowedText, "%.1f %% median of %d", l.MedianMowed,
                          l.TimeoutMatches);
        std::snprintf(line, sizeof line, "    %-18s %3d matches  level %d  %s\n", l.Level.c_str(), l.Matches,
                      l.HighestLevel, mowedText);
        text += line;
    }
    std::snprintf(line, sizeof line, "%d of %zu targets met\n", met, Targets.size());
    text += line;
    return text;
}

// The ordered type keeps keys in the order they are assigned, so the order of these statements is
// the order in the output.
nlohmann::ordered_json Summary::ToJson() const {
    nlohmann::ordered_json j;
    j["matches"] = Matches;
    j["failed"] = Failed;
    j["allMet"] = AllMet();
    j["targets"] = nlohmann::ordered_json::array();
    for (const TargetResult& t : Targets)
        j["targets"].push_back(
            {{"name", t.Name}, {"figure", t.Figure}, {"target", t.Target}, {"met", t.Met}});
    j["levels"] = nlohmann::ordered_json::array();
    for (const LevelResult& l : Levels) {
        nlohmann::ordered_json e;
        e["level"] = l.Level;
        e["matches"] = l.Matches;
        e["highestLevel"] = l.HighestLevel;
        e["timeoutMatches"] = l.TimeoutMatches;
        // Written as null when no match ran out of time, so readers of the JSON don't meet the
        // internal -1.
        e["medianMowed"] = l.TimeoutMatches > 0 ? nlohmann::ordered_json(l.MedianMowed) : nullptr;
        j["levels"].push_back(std::move(e));
    }
    return j;
}

} // namespace Balance
