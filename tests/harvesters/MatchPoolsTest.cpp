// How many of each pooled object a match is prepared with.
#include "harvesters/MatchPools.h"

#include <gtest/gtest.h>

namespace {

using Harvesters::MatchPools;

TEST(MatchPoolsTest, SizesCoverEveryFullLoadTheFieldHoldsPlusOnePerHarvester) {
    struct Case {
        int rivals;
        std::int64_t fieldValue, amountPerTruck;
        std::size_t rivalsOut, trucks, sheaves;
    };
    const Case cases[] = {
        {7, 120000, 6000, 7, 20 + 8, 28 + 16}, // an exact number of loads
        {7, 120001, 6000, 7, 21 + 8, 29 + 16}, // a part-load rounds up
        {0, 5999, 6000, 0, 1 + 1, 2 + 2},      // alone, less than a load
        {3, 0, 6000, 3, 4, 4 + 8},             // an empty field: one truck each still
        {-2, 9000, 0, 0, 1, 1 + 2},            // broken data: no rivals, no loads
        {2, -50, 750, 2, 3, 3 + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.rivals << " rivals, field " << c.fieldValue << ", load " << c.amountPerTruck);
        const MatchPools::Sizes s = MatchPools::For(c.rivals, c.fieldValue, c.amountPerTruck);
        EXPECT_EQ(s.Rivals, c.rivalsOut);
        EXPECT_EQ(s.Trucks, c.trucks);
        EXPECT_EQ(s.SheavesPerKind, c.sheaves);
    }
}

} // namespace
