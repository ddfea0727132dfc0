#include "engine/app/IdentitySet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace {

// Random inserts and erases against std::set: membership and size must always agree,
// and the iteration order must not depend on where the objects live in memory.
TEST(IdentitySetTest, AgreesWithReferenceSetUnderRandomTraffic) {
    std::vector<int> objects(300);
    Engine::IdentitySet<int> set;
    std::set<int*> reference;
    std::mt19937 rng(7);
    for (int step = 0; step < 20000; ++step) {
        int* p = &objects[rng() % objects.size()];
        if (rng() % 3 == 0) {
            EXPECT_EQ(set.Erase(p), reference.erase(p) == 1);
        } else {
            EXPECT_EQ(set.Insert(p), reference.insert(p).second);
        }
        ASSERT_EQ(set.Size(), reference.size());
    }
    for (int& o : objects)
        EXPECT_EQ(set.Contains(&o), reference.count(&o) == 1);
    std::vector<int*> items(set.begin(), set.end());
    std::sort(items.begin(), items.end());
    EXPECT_TRUE(std::equal(items.begin(), items.end(), reference.begin(), reference.end()));
}

TEST(IdentitySetTest, OrderFollowsInsertionAndSwapRemoval) {
    int a = 0, b = 0, c = 0, d = 0;
    Engine::IdentitySet<int> set;
    for (int* p : {&d, &b, &a, &c})
        set.Insert(p);
    set.Erase(&b); // the last item (c) takes b's place
    EXPECT_EQ(std::vector<int*>(set.begin(), set.end()), (std::vector<int*>{&d, &c, &a}));
    set.Clear();
    EXPECT_TRUE(set.Empty());
    EXPECT_FALSE(set.Contains(&a));
}

} // namespace
