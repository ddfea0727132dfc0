// The balancing summary: each target counts the matches it should, medians of
// survival treat a user alive at the end as a lower bound, failed matches are
// reported and left out, and a run with nothing to measure meets nothing.
#include "BalanceSummary.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Json = nlohmann::ordered_json;

struct Death {
    double Time;
    bool IsPlayer;
};

// A record with only the keys the summary reads.
Json Record(const std::string& level, const std::string& mode, std::optional<double> userDeath, int place,
            std::vector<Death> deaths = {}, double mowed = 50.0, int highestLevel = 1) {
    Json r;
    r["level"] = level;
    r["mode"] = mode;
    r["endTime"] = userDeath ? *userDeath + 5.0 : 120.0;
    r["reason"] = userDeath ? "collision" : "timeout";
    r["mowed"] = mowed;
    r["user"] = {{"deathTime", userDeath ? Json(*userDeath) : Json(nullptr)}, {"place", place}};
    if (userDeath) deaths.push_back({*userDeath, true});
    r["deaths"] = Json::array();
    for (const Death& d : deaths)
        r["deaths"].push_back({{"time", d.Time}, {"isPlayer", d.IsPlayer}});
    r["levelUps"] = Json::array();
    if (highestLevel > 1) r["levelUps"].push_back({{"time", 30.0}, {"level", highestLevel}});
    r["result"]["players"] = Json::array({{{"level", 1}}});
    return r;
}

const Balance::TargetResult& Target(const Balance::Summary& s, const std::string& start) {
    for (const auto& t : s.Targets)
        if (t.Name.rfind(start, 0) == 0) return t;
    throw std::runtime_error("no target " + start);
}

TEST(BalanceSummaryTest, EachTargetCountsItsMatches) {
    const std::vector<Json> records = {
        // An early user death on level a, which also reaches level 3 there.
        Record("a", "autopilot", 4.9, 5, {}, 10.0, 3),
        // A rival dies at exactly 5 s: not early. The user lives; the clock runs out.
        Record("a", "autopilot", std::nullopt, 1, {{5.0, false}}, 40.0),
        Record("b", "autopilot", 70.0, 2),
        Record("b", "autopilot", 80.0, 4, {}, 50.0, 2),
        Record("a", "no-input", std::nullopt, 1, {}, 50.0),
        Record("a", "no-input", 30.0, 2),
        Record("b", "no-input", 40.0, 3),
        Record("b", "no-input", 50.0, 1),
        {{"level", "b"}, {"seed", 9}, {"mode", "autopilot"}, {"error", "exit code 1"}},
    };
    const Balance::Summary s = Balance::Summarize(records, {"a", "b"});
    EXPECT_EQ(s.Matches, 9);
    EXPECT_EQ(s.Failed, 1);

    struct Case {
        const char* Target;
        const char* Figure;
        bool Met;
    };
    const Case cases[] = {
        {"no harvester dies", "87.5 % (7 of 8)", false},
        // Survival 4.9, 70, 80 and 120 alive: the middle two are deaths.
        {"autopilot: median survival", "75.0 s", true},
        {"autopilot: clock runs out", "25.0 % (1 of 4)", true},
        {"autopilot: top-3", "50.0 % (2 of 4)", false},
        {"no input: finishes first", "50.0 % (2 of 4)", false},
        {"every level: a harvester reaches level 3", "1 of 2 levels", false},
        // Level a's timeout matches mowed 40 and 50 %; level b had none.
        {"every level: >= 40 % mowed", "1 of 2 levels", false},
    };
    ASSERT_EQ(s.Targets.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Target);
        const auto& t = Target(s, c.Target);
        EXPECT_EQ(t.Figure, c.Figure);
        EXPECT_EQ(t.Met, c.Met);
    }
    EXPECT_FALSE(s.AllMet());

    ASSERT_EQ(s.Levels.size(), 2u);
    EXPECT_EQ(s.Levels[0].Level, "a");
    EXPECT_EQ(s.Levels[0].HighestLevel, 3);
    EXPECT_EQ(s.Levels[0].TimeoutMatches, 2);
    EXPECT_DOUBLE_EQ(s.Levels[0].MedianMowed, 45.0);
    EXPECT_EQ(s.Levels[1].TimeoutMatches, 0);

    const std::string text = s.Format();
    EXPECT_NE(text.find("1 FAILED"), std::string::npos) << text;
    EXPECT_NE(text.find("no timeout match"), std::string::npos) << text;
    EXPECT_NE(text.find("2 of 7 targets met"), std::string::npos) << text;
    const Json j = s.ToJson();
    EXPECT_EQ(j["failed"], 1);
    EXPECT_TRUE(j["levels"][1]["medianMowed"].is_null());
    EXPECT_EQ(j["targets"].size(), 7u);
}

TEST(BalanceSummaryTest, MedianSurvivalIsALowerBoundWhenItFallsOnAUserAliveAtTheEnd) {
    struct Case {
        std::vector<std::optional<double>> Deaths; // nullopt: alive at the end (120 s)
        const char* Figure;
        bool Met;
    };
    const Case cases[] = {
        {{10.0, std::nullopt, std::nullopt}, ">= 120.0 s", true},
        {{10.0, 20.0, std::nullopt}, "20.0 s", false},
        {{10.0, 61.0}, "35.5 s", false},
        {{59.0, std::nullopt}, ">= 89.5 s", true},
        {{61.0}, "61.0 s", true},
    };
    for (const Case& c : cases) {
        std::vector<Json> records;
        for (const auto& d : c.Deaths)
            records.push_back(Record("a", "autopilot", d, 1));
        const Balance::Summary s = Balance::Summarize(records, {"a"});
        const auto& t = Target(s, "autopilot: median survival");
        EXPECT_EQ(t.Figure, c.Figure);
        EXPECT_EQ(t.Met, c.Met) << c.Figure;
    }
}

TEST(BalanceSummaryTest, NothingMeasuredMeetsNothing) {
    for (const auto& records :
         {std::vector<Json>{}, std::vector<Json>{{{"level", "a"}, {"mode", "no-input"}, {"error", "x"}}}}) {
        const Balance::Summary s = Balance::Summarize(records, {"a"});
        for (const auto& t : s.Targets)
            EXPECT_FALSE(t.Met) << t.Name << ": " << t.Figure;
        EXPECT_NE(s.Format().find("0 of 7 targets met"), std::string::npos);
    }
}

} // namespace
