/*
 * Checks a table that draws elements in proportion to their weights. Each entry's key is the
 * running sum of the weights up to and including its own, so the last key is the total, and a draw
 * picks the first key that reaches the drawn value. The tests cover how adding and removing
 * entries rebuilds those keys, then fixed draws at the boundaries, then random draws.
 */
#include "util/ProbabilityTable.h"

#include "engine/app/Random.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Table = Util::ProbabilityTable<int>;

// Keys and total after a list of additions (weight, element) and removals.
struct KeysCase {
    // Becomes the test's name suffix, so it must be unique and use only letters, digits and
    // underscores.
    std::string Name;
    std::vector<std::pair<float, int>> Added;
    std::vector<int> Removed;
    std::vector<std::pair<float, int>> ExpectedKeys;
    float ExpectedTotal;
};

class ProbabilityTableKeysTest : public ::testing::TestWithParam<KeysCase> {};

TEST_P(ProbabilityTableKeysTest, KeysRunInInsertionOrderAndTotalIsTheLargest) {
    const KeysCase& c = GetParam();
    Table table;
    for (auto [w, e] : c.Added)
        table.Add(w, e);
    // Removals come after all the additions. Taking out 20 from keys 1, 3, 6 must lower the later
    // key by its weight of 2, leaving 1 and 4.
    for (int e : c.Removed)
        table.RemoveElement(e);
    std::vector<std::pair<float, int>> keys;
    for (const Table::Entry& entry : table)
        keys.emplace_back(entry.Key, entry.Element);
    EXPECT_EQ(keys, c.ExpectedKeys);
    EXPECT_FLOAT_EQ(table.SumWeight(), c.ExpectedTotal);
    EXPECT_EQ(table.Count(), static_cast<int>(c.ExpectedKeys.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProbabilityTableKeysTest,
    ::testing::Values(
        KeysCase{"weights_1_2_3", {{1, 10}, {2, 20}, {3, 30}}, {}, {{1, 10}, {3, 20}, {6, 30}}, 6},
        KeysCase{"remove_middle", {{1, 10}, {2, 20}, {3, 30}}, {20}, {{1, 10}, {4, 30}}, 4},
        KeysCase{"remove_first", {{1, 10}, {2, 20}, {3, 30}}, {10}, {{2, 20}, {5, 30}}, 5},
        // The total after removing the last element is the sum of the others, not 0.
        KeysCase{"remove_last", {{1, 10}, {2, 20}, {3, 30}}, {30}, {{1, 10}, {3, 20}}, 3},
        KeysCase{"remove_only", {{2, 10}}, {10}, {}, 0},
        KeysCase{"remove_absent", {{1, 10}, {2, 20}}, {99}, {{1, 10}, {3, 20}}, 3},
        // Zero, negative and NaN weights, and a second add of an element, are refused.
        KeysCase{
            "refused_adds",
            {{1, 10}, {0, 20}, {-1, 30}, {std::numeric_limits<float>::quiet_NaN(), 40}, {5, 10}, {2, 50}},
            {},
            {{1, 10}, {3, 50}},
            3}),
    [](const auto& info) { return info.param.Name; });

TEST(ProbabilityTableTest, DrawsReturnTheFirstKeyAtOrAboveTheValue) {
    Table table;
    table.Add(1, 10);
    table.Add(2, 20);
    table.Add(3, 30);
    // A key belongs to its own element, so 3.0 still draws 20 and 3.5 draws 30. Beyond the total
    // of 6 no key qualifies, and the result is int's default, 0.
    const std::vector<std::pair<float, int>> cases{{0.0f, 10}, {1.0f, 10}, {1.01f, 20}, {3.0f, 20},
                                                   {3.5f, 30}, {6.0f, 30}, {6.5f, 0}};
    for (auto [r, expected] : cases)
        EXPECT_EQ(table.Pick(r), expected) << "r = " << r;
}

TEST(ProbabilityTableTest, EmptyTablesDrawTheEmptyValue) {
    Table empty;
    EXPECT_EQ(empty.RollRandom(), 0);
    Table emptied;
    emptied.Add(4, 7);
    emptied.RemoveElement(7);
    // Repeated because one random draw could miss a leftover entry.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(emptied.RollRandom(), 0);
    Table cleared;
    cleared.Add(1, 1);
    cleared.Add(1, 2);
    cleared.Clear();
    EXPECT_EQ(cleared.RollRandom(), 0);
    EXPECT_FLOAT_EQ(cleared.SumWeight(), 0);
}

TEST(ProbabilityTableTest, SeededDrawsFollowTheWeights) {
    // A fixed seed makes the counts repeatable.
    Engine::Random::InitState(11);
    Table single;
    single.Add(0.25f, 5);
    Table weighted;
    weighted.Add(1, 1);
    weighted.Add(3, 2);
    std::map<int, int> counts;
    for (int i = 0; i < 4000; ++i) {
        EXPECT_EQ(single.RollRandom(), 5);
        ++counts[weighted.RollRandom()];
    }
    // Must come before counts[2], which would insert a missing key. A size of 2 also shows that no
    // draw fell through to 0.
    EXPECT_EQ(counts.size(), 2u);
    // Weight 3 out of 4 gives 0.75; the margin allows 120 draws either side of 3000.
    EXPECT_NEAR(counts[2] / 4000.0, 0.75, 0.03);
}

} // namespace
