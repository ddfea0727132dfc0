// The books of a harvester's life, without a world: loads, units, cuts, spills, share and level.
#include "harvesters/HarvestLedger.h"
#include "progress/PlantData.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Harvesters::HarvestLedger;

// Checks the bookkeeping behind gathering on a bare ledger, with no harvester or frames. SetTuning
// supplies the level thresholds and the base load; Gather books a value under its kind and reports
// the trucks and units it filled. Unload and SpillPartLoads take harvest back out, and Share,
// LevelFor and GoalsFor turn the total into progress. Kinds are passed by pointer and spills hand
// the same objects back, so these two outlive every ledger here.
const Progress::PlantData Wheat("wheat");
const Progress::PlantData Corn("corn");

TEST(HarvestLedgerTest, GatheringTurnsFullLoadsIntoTrucksAndCountsUnitsAtTheBaseLoadSize) {
    struct Case {
        const char* name;
        std::int64_t loadSize;
        int multiplier;
        std::vector<std::int64_t> gathers;
        int trucks, units; // of the last gather
        // Two remainders of the same harvest: with multiplier 0 no truck can fill, so all 800
        // waits for one, yet 750 of it became a unit and 50 is left.
        std::int64_t notInATruck, notAUnit;
        bool loaded;
    };
    const Case cases[] = {
        {"two loads at once", 750, 1, {1600}, 2, 2, 100, 100, true},
        {"a load filled over two gathers", 750, 1, {700, 100}, 1, 1, 50, 50, true},
        {"a doubled truck is worth two units", 750, 2, {1600}, 1, 2, 100, 100, true},
        {"no truck without a positive multiplier", 750, 0, {800}, 0, 1, 800, 50, true},
        {"no load size: booked, never loaded", 0, 1, {800}, 0, 0, 800, 800, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HarvestLedger ledger;
        ledger.SetTuning({}, c.loadSize);
        ledger.SetAmountPerTruckMultiplier(c.multiplier);
        HarvestLedger::Booked booked;
        std::int64_t total = 0;
        for (const std::int64_t value : c.gathers) {
            // Overwritten by each gather: for 700 then 100 only the second result is checked,
            // where 800 fills one load and leaves 50.
            booked = ledger.Gather(&Wheat, value);
            total += value;
        }
        EXPECT_EQ(booked.Trucks, c.trucks);
        EXPECT_EQ(booked.Units, c.units);
        EXPECT_EQ(booked.Loaded, c.loaded);
        EXPECT_EQ(ledger.TotalHarvested(), total);
        ASSERT_NE(ledger.Of(&Wheat), nullptr);
        EXPECT_EQ(ledger.Of(&Wheat)->ModifiedValue, c.notInATruck);
        EXPECT_EQ(ledger.Of(&Wheat)->Value, c.notAUnit);
        // A kind never gathered has no tally at all, rather than one of zero.
        EXPECT_EQ(ledger.Of(&Corn), nullptr);
    }
}

TEST(HarvestLedgerTest, CuttingATruckTakesItsLoadOffTheTotalAndTheTalliesNeverBelowZero) {
    HarvestLedger ledger;
    ledger.SetTuning({}, 750);
    ledger.SetAmountPerTruckMultiplier(2);
    ledger.Gather(&Wheat, 1600); // one truck of 1500, 100 left over
    // Takes off a whole truck load of 2 x 750: the total falls from 1600 to 100, while the
    // tallies, at 100 each, stop at 0 instead of going to -1400.
    ledger.Unload(&Wheat);
    EXPECT_EQ(ledger.TotalHarvested(), 100);
    EXPECT_EQ(ledger.Of(&Wheat)->ModifiedValue, 0);
    EXPECT_EQ(ledger.Of(&Wheat)->Value, 0);
}

TEST(HarvestLedgerTest, SpillTakesEachKindsPartLoadOnceInTheOrderFirstGathered) {
    HarvestLedger ledger;
    ledger.SetTuning({}, 750);
    ledger.Gather(&Corn, 900);
    ledger.Gather(&Wheat, 300);
    ledger.Gather(&Corn, 600); // corn: two trucks, nothing left over
    // Wheat stands at 300 + 760 = 1060, one truck and 310 left.
    ledger.Gather(&Wheat, 760);
    std::vector<std::pair<const Progress::PlantData*, std::int64_t>> spilled;
    const auto spill = [&](const Progress::PlantData& kind, std::int64_t rest) {
        spilled.emplace_back(&kind, rest);
    };
    ledger.SpillPartLoads(spill);
    ledger.Gather(&Corn, 10);
    // The first spill emptied wheat, so only the 10 of corn gathered since comes out.
    ledger.SpillPartLoads(spill);
    const std::vector<std::pair<const Progress::PlantData*, std::int64_t>> expected{{&Wheat, 310},
                                                                                    {&Corn, 10}};
    EXPECT_EQ(spilled, expected);
}

TEST(HarvestLedgerTest, ShareEarnsTheLevelOfEveryThresholdItReaches) {
    struct Case {
        std::int64_t gathered, fieldTotal;
        double share;
        int level;
        float next, prev;
    };
    // Thresholds in percent of the field; goals are the thresholds around the level reached.
    const Case cases[] = {
        {0, 0, 0.0, 0, 5.0f, 5.0f},           {0, 1000, 0.0, 0, 5.0f, 5.0f},
        {50, 1000, 5.0, 1, 15.0f, 5.0f},      {1, 3, 33.3, 2, 50.0f, 15.0f},
        {499, 1000, 49.9, 2, 50.0f, 15.0f},   {500, 1000, 50.0, 3, 50.0f, 50.0f},
        {2000, 1000, 200.0, 3, 50.0f, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gathered << " of " << c.fieldTotal);
        HarvestLedger ledger;
        ledger.SetTuning({5.0f, 15.0f, 50.0f}, 750);
        ledger.Gather(&Wheat, c.gathered);
        EXPECT_DOUBLE_EQ(ledger.Share(c.fieldTotal), c.share);
        EXPECT_EQ(ledger.LevelFor(ledger.Share(c.fieldTotal)), c.level);
        // Started at -1, which no goal can be, so an output left unwritten shows up.
        float next = -1.0f, prev = -1.0f;
        ASSERT_TRUE(ledger.GoalsFor(c.level, next, prev));
        EXPECT_FLOAT_EQ(next, c.next);
        EXPECT_FLOAT_EQ(prev, c.prev);
    }
    HarvestLedger none;
    float next = -1.0f, prev = -1.0f;
    // Without thresholds there are no goals: the call reports false and leaves next as it was.
    EXPECT_FALSE(none.GoalsFor(2, next, prev));
    EXPECT_EQ(next, -1.0f);
}

} // namespace
