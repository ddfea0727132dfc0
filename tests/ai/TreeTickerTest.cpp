#include "ai/TreeTicker.h"
#include "ai/TreeLibrary.h"
#include "engine/app/Random.h"
#include "engine/bt/BehaviourTree.h"
#include "engine/bt/TreeLoadError.h"
#include "support/AssetsDir.h"
#include "support/HarvesterTestWorld.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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
    EXPECT_GT(counts.size(), 1u) << "every rival draws its own intervals";

    tickers[0]->Object().SetActive(false);
    const std::uint64_t before = tickers[0]->Behavior()->TickCount();
    Frames(60);
    EXPECT_EQ(tickers[0]->Behavior()->TickCount(), before) << "a disabled rival does not think";
}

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
