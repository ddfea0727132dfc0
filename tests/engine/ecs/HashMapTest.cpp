/*
 * Checks the entity containers by comparing them with known answers. The map is driven in step
 * with a std::map through random edits, then tested for iteration order and for reuse of its
 * storage after Clear. The multi-map and the set get short scripted runs with entity keys.
 */
#include "engine/ecs/HashMap.h"
#include "engine/ecs/HashSet.h"
#include "engine/ecs/MultiHashMap.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

using namespace ECS;

namespace {

TEST(HashMapTest, AgreesWithStdMapUnderRandomEdits) {
    HashMap<int, int> map(4);
    std::map<int, int> reference;
    std::mt19937 rng(7);
    for (int step = 0; step < 20000; ++step) {
        // 300 keys over 20000 steps revisit a key about 67 times on average, so sets, adds and
        // removes meet both present and missing keys. The fixed seed above makes the sequence
        // repeatable.
        const int key = static_cast<int>(rng() % 300);
        switch (rng() % 3) {
        case 0:
            map.Set(key, step);
            reference[key] = step;
            break;
        case 1:
            EXPECT_EQ(map.TryAdd(key, step), reference.emplace(key, step).second);
            break;
        default:
            EXPECT_EQ(map.Remove(key), reference.erase(key) == 1);
            break;
        }
    }
    ASSERT_EQ(map.Count(), static_cast<int>(reference.size()));
    for (const auto& [k, v] : reference) {
        int got = -1;
        ASSERT_TRUE(map.TryGetValue(k, got));
        EXPECT_EQ(got, v);
    }
    EXPECT_FALSE(map.ContainsKey(1000));
}

TEST(HashMapTest, IterationFollowsInsertionAndClearKeepsStorage) {
    HashMap<Entity, int> map;
    for (int i = 1; i <= 50; ++i)
        map.Set(Entity{i * 7, 1}, i);
    int expected = 1;
    for (const auto& e : map)
        EXPECT_EQ(e.Value, expected++);
    map.Clear();
    // Counting starts only after the first fill and Clear, so the refill with 50 other keys has to
    // fit in the storage already held.
    TestSupport::AllocationScope scope;
    for (int i = 1; i <= 50; ++i)
        map.Set(Entity{i * 3, 2}, i);
    EXPECT_EQ(scope.Count(), 0u);
}

TEST(HashMapTest, MultiMapKeepsValueOrderPerKey) {
    MultiHashMap<Entity, int> hits(4);
    const Entity a{1, 1}, b{2, 1};
    for (int i = 0; i < 5; ++i) {
        hits.Add(a, i);
        hits.Add(b, 10 + i);
    }
    std::vector<int> values;
    hits.ForEachValue(a, [&](int v) { values.push_back(v); });
    EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(hits.CountValuesForKey(b), 5);
    EXPECT_EQ(hits.CountValuesForKey(Entity{3, 1}), 0);
    std::vector<Entity> keys;
    hits.ForEachKey([&](Entity k) { keys.push_back(k); });
    EXPECT_EQ(keys, (std::vector<Entity>{a, b}));

    HashSet<Entity> used(4);
    EXPECT_TRUE(used.Add(a));
    EXPECT_FALSE(used.Add(a));
    EXPECT_TRUE(used.Contains(a));
    EXPECT_TRUE(used.Remove(a));
    EXPECT_TRUE(used.IsEmpty());
}

} // namespace
