/*
 * Pins down how player names are drawn and loaded. Names are handed out in passes: each comes once
 * per pass, in an order drawn from the global random generator, with the last entry of the list
 * held back to the end. Loading is tried on the shipped list and on broken files, which must raise
 * a ContentError that names the file.
 */
#include "harvesters/PlayerNames.h"
#include "engine/app/Random.h"
#include "progress/ContentError.h"
#include "support/AssetsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>

using Harvesters::PlayerNames;

namespace {

class PlayerNamesTest : public ::testing::Test {
protected:
    // The generator is global state; without the reset the last seed would carry over into later
    // tests.
    void TearDown() override { Engine::Random::ResetForTests(); }
};

TEST_F(PlayerNamesTest, LastEntryIsDrawnOnlyAsTheLastOfItsPass) {
    std::set<std::string> firsts;
    // Fixed seeds keep the run repeatable, and forty of them give both A and B the chance to come
    // first.
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        Engine::Random::InitState(seed);
        PlayerNames names({"A", "B", "C"});
        const std::string a = names.Roll(), b = names.Roll(), c = names.Roll();
        firsts.insert(a);
        EXPECT_EQ(c, "C") << "seed " << seed;
        EXPECT_EQ(std::set<std::string>({a, b, c}), std::set<std::string>({"A", "B", "C"}))
            << "seed " << seed;
        // The next pass starts over with the whole list.
        EXPECT_NE(names.Roll(), "C");
    }
    EXPECT_EQ(firsts, std::set<std::string>({"A", "B"}));
}

TEST_F(PlayerNamesTest, SingleNameAndEmptyList) {
    PlayerNames one({"Solo"});
    EXPECT_EQ(one.Roll(), "Solo");
    // A pass of one name is over after one roll, so the same name is due again.
    EXPECT_EQ(one.Roll(), "Solo");
    PlayerNames none;
    EXPECT_EQ(none.Roll(), "");
}

TEST_F(PlayerNamesTest, ShippedListLoads) {
    const PlayerNames names = PlayerNames::LoadFile(TestSupport::AssetsDir() / PlayerNames::DefaultFile);
    EXPECT_GE(names.Names().size(), 20u);
    // The set drops duplicates, so equal sizes mean that no name occurs twice.
    EXPECT_EQ(std::set<std::string>(names.Names().begin(), names.Names().end()).size(), names.Names().size())
        << "names repeat";
}

TEST_F(PlayerNamesTest, BadFilesNameFileKeyAndValue) {
    TestSupport::TempDir dir;
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"names": []})", "names"},
        {R"({"names": ["A", 7]})", "names[1]"},
        {R"({"names": ["A", ""]})", "names[1]"},
        {R"({"name": ["A"]})", "name"},
        {R"({"maxLength": 0, "names": ["A"]})", "maxLength"},
        {R"({"names": )", "names.json"},
    };
    for (const Case& c : cases) {
        const auto file = dir.Write("names.json", c.text);
        try {
            PlayerNames::LoadFile(file);
            // Reached only when loading did not throw. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const Progress::ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("names.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        }
    }
}

} // namespace
