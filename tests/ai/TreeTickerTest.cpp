/*
 * Runs complete rival trees through the frame loop, and checks how often they tick, how long the
 * idle periods last in play and how broken tree documents are reported. A ticker gets its tree
 * from the library at its first frame, then ticks it at random intervals of whole frames. The
 * random generator is seeded before the tickers run, which keeps these statistical checks
 * repeatable.
 */
#include "ai/TreeTicker.h"
#include "ai/TreeLibrary.h"
#include "engine/app/Random.h"
#include "engine/bt/BehaviourTree.h"
#include "engine/bt/TreeLoadError.h"
#include "engine/rx/CompositeDisposable.h"
#include "support/AssetsDir.h"
#include "support/HarvesterTestWorld.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <set>

namespace {

class TreeTickerTest : public TestSupport::HarvesterTestWorld {};

TEST_F(TreeTickerTest, TicksAboutTenTimesASecondOutOfStep) {
    auto library = AI::TreeLibrary::LoadFile(TestSupport::AssetsDir() / AI::TreeLibrary::RivalTreeFile);
    Engine::Random::InitState(5);
    std::vector<AI::TreeTicker*> tickers;
    for (const char* name : {"a", "b", "c"}) {
        Harvesters::HarvesterMachine& h = RunningHarvester(name, glm::vec3(0.0f), 0.0f);
        AI::TreeTicker& t = h.Object().AddComponent<AI::TreeTicker>();
        // Has to be set before the first frame, when the ticker asks for its tree. The library
        // stays owned by the test; the ticker gets a plain pointer.
        t._behaviorManager = library.get();
        tickers.push_back(&t);
    }
    Frames(1);
    ASSERT_NE(tickers[0]->Behavior(), nullptr) << "the tree comes from the manager at the first frame";
    EXPECT_EQ(tickers[0]->Behavior()->Variables().GetObject<Engine::SceneObject>("HarvesterGO"),
              &tickers[0]->Object());

    Frames(600); // ten seconds at 60 frames per second
    std::set<std::uint64_t> counts;
    for (AI::TreeTicker* t : tickers) {
        const std::uint64_t ticks = t->Behavior()->TickCount();
        // Intervals of 0.08 to 0.12 s rounded up to whole frames: 5 to 8 frames.
        EXPECT_GE(ticks, 600u / 8u);
        EXPECT_LE(ticks, 600u / 5u + 1u);
        counts.insert(ticks);
    }
    // Two of the three may tick equally often by chance; only three equal counts would mean they
    // run in step.
    EXPECT_GT(counts.size(), 1u) << "every rival draws its own intervals";

    tickers[0]->Object().SetActive(false);
    const std::uint64_t before = tickers[0]->Behavior()->TickCount();
    // An active ticker would tick at least seven times in 60 frames, so an unchanged count is no
    // accident.
    Frames(60);
    EXPECT_EQ(tickers[0]->Behavior()->TickCount(), before) << "a disabled rival does not think";
}

// The idle wanderer takes one frame time off its period per tick, so in play a
// period value lasts about 6.5 times as long (a tick every 5 to 8 frames, 6.5 on
// average): what the shipped tree's notes say its periods come to.
TEST_F(TreeTickerTest, ShippedIdlePeriodsPlayOutAsTheNotesSay) {
    const std::filesystem::path file = TestSupport::AssetsDir() / AI::TreeLibrary::RivalTreeFile;
    // Depth-first search for the first idle task. It is a std::function so that it can call
    // itself, and the pointer it returns refers into the parsed document, which must stay alive
    // while it is used.
    std::function<const nlohmann::json*(const nlohmann::json&)> idle = [&](const nlohmann::json& node) {
        if (node.value("task", "") == "HarvesterIdle") return &node;
        if (node.contains("children"))
            for (const nlohmann::json& child : node.at("children"))
                if (const nlohmann::json* found = idle(child)) return found;
        // The cast gives this return the same type as the others; a bare nullptr would break the
        // deduction of the lambda's return type.
        return static_cast<const nlohmann::json*>(nullptr);
    };
    std::ifstream in(file);
    const nlohmann::json doc = nlohmann::json::parse(in);
    const nlohmann::json* task = idle(doc["root"]);
    ASSERT_NE(task, nullptr);
    // The periods are read from the shipped file, so retuning them there does not break the test.
    const float minPeriod = (*task)["params"]["MinCourseChangePeriod"].get<float>();
    const float maxPeriod = (*task)["params"]["MaxCourseChangePeriod"].get<float>();

    // Alone on an open field nothing but the wanderer asks for a course.
    auto library = AI::TreeLibrary::LoadFile(file);
    Engine::Random::InitState(11);
    Harvesters::HarvesterMachine& h = RunningHarvester("rival", glm::vec3(0.0f), 0.0f);
    AI::TreeTicker& ticker = h.Object().AddComponent<AI::TreeTicker>();
    ticker._behaviorManager = library.get();
    std::vector<int> changes;
    // Captured by reference and also the loop counter below, so that each course change is stamped
    // with the frame in which it happens.
    int frame = 0;
    Rx::CompositeDisposable subs;
    h.GetSteerer().TargetCourseChanged().Subscribe([&](float) { changes.push_back(frame); }).AddTo(subs);
    for (; frame < 60 * 600; ++frame)
        Frames(1);

    // Ten minutes of play must give enough changes for a meaningful mean; this also keeps the
    // division by size - 1 away from zero.
    ASSERT_GT(changes.size(), 20u);
    double sum = 0.0;
    for (std::size_t i = 1; i < changes.size(); ++i) {
        const double seconds = (changes[i] - changes[i - 1]) / 60.0;
        sum += seconds;
        // A period of 1 s takes 60 ticks, hence 300 frames or 5 s at the fastest and 480 frames or
        // 8 s at the slowest. The upper bound adds one more interval of 8 frames for the tick that
        // finds the period over.
        EXPECT_GE(seconds, 5.0 * minPeriod - 1e-3);
        EXPECT_LE(seconds, 8.0 * maxPeriod + 8.0 / 60.0);
    }
    const double mean = sum / static_cast<double>(changes.size() - 1);
    // Allows ten percent either way: periods of 1 and 3 would have to average 13 s, give or take
    // 1.3.
    EXPECT_NEAR(mean, 6.5 * (minPeriod + maxPeriod) / 2.0, 0.1 * 6.5 * (minPeriod + maxPeriod) / 2.0);
}

// Covers an unknown parameter, a value of the wrong type, an unknown task and a variable declared
// with a type its task cannot use.
TEST_F(TreeTickerTest, BadTreeContentNamesFileKeyAndValue) {
    struct Case {
        const char* document;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"root": {"task": "MayCollide", "params": {"ScanDistanse": 3}}})", "root.params.ScanDistanse"},
        {R"({"root": {"task": "HarvesterIdle", "params": {"MinTurnAngle": "left"}}})", "\"left\""},
        {R"({"root": {"task": "ChaseSheep"}})", "ChaseSheep"},
        {R"({"variables": {"Collisions": "float"}, "root": {"task": "MayCollide"}})", "Collisions"},
    };
    for (const Case& c : cases) {
        try {
            // The name is only passed along for messages; the document comes from memory. Without
            // an exception the next line fails the test, and an exception of another type is not
            // caught here.
            AI::TreeLibrary::FromDocument(nlohmann::json::parse(c.document), "rival_tree.json");
            ADD_FAILURE() << "accepted " << c.document;
        } catch (const Engine::BT::TreeLoadError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("rival_tree.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        }
    }
}

} // namespace
