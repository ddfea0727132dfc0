/*
 * Checks level lookups, the weighted choice of a level's plant and the choice of a plant's
 * variant, on small data filled in by hand. The random draws are handed in by the tests, so each
 * boundary between two weights can be hit exactly.
 */
#include "progress/LevelsSettings.h"
#include "progress/PlantData.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Progress;

namespace {

// The first level points at the plants held in this same struct, so a copied fixture would still
// point into the original. The weights add up to 100, but the stored sum is a parameter, so that a
// test can make the two disagree.
struct LevelsFixture {
    PlantData a{"a"}, b{"b"}, c{"c"};
    LevelsSettings levels;
    LevelsFixture(float chancesSum) {
        levels._levels.resize(2);
        levels._levels[0]._levelId = "first";
        levels._levels[0]._levelPlants = {{&a, 50}, {&b, 30}, {&c, 20}};
        levels._levels[0]._chancesSum = chancesSum;
        levels._levels[1]._levelId = "second";
    }
};

// Hands out scripted draws and counts them.
struct ScriptedRandom {
    float r;
    int index;
    int floatDraws = 0, intDraws = 0;
    // The argument types select the overload, so the two counters tell float draws from int draws.
    // The bounds are ignored and the scripted value is returned.
    float Range(float, float) { return ++floatDraws, r; }
    int Range(int, int) { return ++intDraws, index; }
};

} // namespace

TEST(LevelsSettings, RandomPlantFollowsTheRunningSumOfWeights) {
    struct Case {
        float chancesSum, r;
        int fallbackIndex;
        const char* expected;
        int intDraws;
    };
    // The running sums are 50, 80 and 100, and the first one not below r wins: 50 gives "a", 50.5
    // gives "b". With a stored sum of 110, r = 105 lies past them all, so a second, whole-number
    // draw picks the plant by index: 1 is "b".
    const Case cases[] = {
        {100, 0, 0, "a", 0},     {100, 50, 0, "a", 0},  {100, 50.5f, 0, "b", 0}, {100, 80, 0, "b", 0},
        {100, 80.5f, 0, "c", 0}, {100, 100, 0, "c", 0}, {110, 105, 1, "b", 1},   {110, 110, 2, "c", 1},
    };
    for (const auto& c : cases) {
        LevelsFixture f(c.chancesSum);
        ScriptedRandom rng{c.r, c.fallbackIndex};
        const PlantData* p = f.levels.GetLevelRandomPlant("first", rng);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Id(), c.expected) << "sum " << c.chancesSum << " r " << c.r;
        EXPECT_EQ(rng.intDraws, c.intDraws) << "the fallback draw is made only when needed";
    }
    LevelsFixture f(100);
    ScriptedRandom rng{0, 0};
    EXPECT_EQ(f.levels.GetLevelRandomPlant("missing", rng), nullptr);
    EXPECT_EQ(f.levels.GetLevelRandomPlant("second", rng), nullptr) << "a level without plants";
}

TEST(LevelsSettings, NumbersAndIds) {
    LevelsFixture f(100);
    auto& l = f.levels;
    // An empty id stands for the first level, while an unknown id gives 0, which is no valid level
    // number.
    EXPECT_EQ(l.GetLevelNumber(""), 1);
    EXPECT_EQ(l.GetLevelNumber("second"), 2);
    EXPECT_EQ(l.GetLevelNumber("nope"), 0);
    // Numbers count from 1, so with two levels both 0 and 3 are out of range and give null.
    EXPECT_EQ(l.GetLevelDataAt(0), nullptr);
    EXPECT_EQ(l.GetLevelDataAt(3), nullptr);
    EXPECT_EQ(l.GetLevelDataAt(2)->LevelId(), "second");
    EXPECT_EQ(l.GetLevelData("first"), &l.Levels()[0]);
    EXPECT_TRUE(l.GetLevelUnlockPlants(7).empty());
    l._levels[0]._levelWorldPrefab = "world_meadow";
    EXPECT_EQ(l.Levels()[0].CombinedName(), "world_meadow_first");
}

TEST(PlantData, VariantFromAPercentDraw) {
    struct Case {
        std::vector<PlantPrefab> variants;
        int draw;
        const char* expected;
    };
    // The same running sum, with whole numbers: for 60 and 40, a draw of 60 still gives "x" and 61
    // gives "y". In the last case 50 plus the largest int would turn negative if it wrapped, and
    // "y" would be passed over.
    const Case cases[] = {
        {{{"x", 0}, {"y", 100}}, 0, "x"},
        {{{"x", 0}, {"y", 100}}, 1, "y"},
        {{{"x", 60}, {"y", 40}}, 60, "x"},
        {{{"x", 60}, {"y", 40}}, 61, "y"},
        {{{"x", 10}, {"y", 10}}, 99, "x"}, // chances short of the draw: the first
        {{{"only", 5}}, 99, "only"},
        // Chances add up beyond int without wrapping round.
        {{{"x", 50}, {"y", std::numeric_limits<int>::max()}, {"z", std::numeric_limits<int>::max()}},
         99,
         "y"},
    };
    for (const auto& c : cases) {
        PlantData p("p");
        p._plantPrefabs = c.variants;
        EXPECT_EQ(p.GetPlantPrefab(c.draw), c.expected) << c.draw;
    }
}
