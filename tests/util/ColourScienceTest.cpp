// The colour arithmetic behind colour-blind safe mode: CIEDE2000 against the
// published test pairs (Sharma, Wu and Dalal, 2005), the sRGB curve both ways,
// and the dichromat simulations on colours whose fate is known.
#include "util/ColourScience.h"

#include <gtest/gtest.h>

namespace {

using Util::ColourScience;
using Util::ColourVision;

// One row of the table: two Lab colours, with x as lightness, y as a and z as b, and the
// difference expected between them. Rows are brace-initialised by position, so the order of the
// fields matters.
struct SharmaPair {
    glm::dvec3 Lab1, Lab2;
    double Expected;
};

// The 34 pairs with their differences to four decimals: they hit the hue
// wrap-round, the mean-hue branches, neutral colours and very dark ones.
const SharmaPair Sharma[] = {
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

// Some neighbouring rows differ only in the last decimal, to catch a wrong hue branch. In pairs 10
// and 11 the second colour's b goes from 0.0010 to 0.0011, which takes the hue difference past 180
// degrees, and the expected result jumps from 7.1792 to 7.2195.
TEST(ColourScienceTest, Ciede2000MatchesThePublishedPairsBothWaysRound) {
    for (std::size_t i = 0; i < std::size(Sharma); ++i) {
        // Counts from 1, so a failure names the row as the published table numbers it.
        SCOPED_TRACE("pair " + std::to_string(i + 1));
        const SharmaPair& p = Sharma[i];
        // Half a unit in the fourth decimal, the most that rounding can have moved the expected
        // value: 2.0425 accepts about 2.04245 to 2.04255.
        EXPECT_NEAR(ColourScience::Ciede2000(p.Lab1, p.Lab2), p.Expected, 5e-5);
        // Swapping the colours flips the sign of the hue difference, which exposes a branch that
        // handles only one direction of the wrap-round.
        EXPECT_NEAR(ColourScience::Ciede2000(p.Lab2, p.Lab1), p.Expected, 5e-5)
            << "the difference is symmetric";
    }
}

TEST(ColourScienceTest, TheSrgbCurveRoundTripsAndLabAnchorsAtBlackAndWhite) {
    // The values cover both pieces of the curve: 0.02 lies on the straight part near black,
    // 0.04045 is where the pieces join, and those from 0.2 up lie on the power part.
    for (float c : {0.0f, 0.02f, 0.04045f, 0.2f, 0.5f, 0.8f, 1.0f})
        EXPECT_NEAR(ColourScience::LinearToSrgb(ColourScience::SrgbToLinear(c)), c, 1e-5f) << c;
    // A round trip alone would also pass if both functions returned their input unchanged, so one
    // point is fixed: ((0.5 + 0.055) / 1.055) to the power 2.4 is about 0.21404.
    EXPECT_NEAR(ColourScience::SrgbToLinear(0.5f), 0.21404f, 1e-4f);
    // White gives a and b of zero only if the reference white agrees with the RGB to XYZ matrix;
    // changing one without the other tints every neutral colour.
    const glm::vec3 white = ColourScience::LinearToLab(glm::vec3(1.0f));
    EXPECT_NEAR(white.x, 100.0f, 1e-3f);
    EXPECT_NEAR(white.y, 0.0f, 1e-2f);
    EXPECT_NEAR(white.z, 0.0f, 1e-2f);
    // Black falls on the straight piece of the Lab curve, where 116 * (16 / 116) - 16 gives 0; the
    // cube root piece alone would give -16.
    EXPECT_NEAR(ColourScience::LinearToLab(glm::vec3(0.0f)).x, 0.0f, 1e-4f);
    // sRGB red in Lab, as every colour reference lists it.
    const glm::vec3 red = ColourScience::LinearToLab(glm::vec3(1.0f, 0.0f, 0.0f));
    // The reference figures have two decimals and shift slightly with the rounding of the matrix
    // and white point, hence tolerances wider than for white.
    EXPECT_NEAR(red.x, 53.24f, 0.02f);
    EXPECT_NEAR(red.y, 80.09f, 0.05f);
    EXPECT_NEAR(red.z, 67.20f, 0.05f);
}

TEST(ColourScienceTest, DichromatsLoseTheContrastsTheirMissingConesCarry) {
    const glm::vec3 white(1.0f), red(0.85f, 0.2f, 0.15f), green(0.3f, 0.55f, 0.1f), blue(0.1f, 0.3f, 0.9f),
        seaGreen(0.1f, 0.5f, 0.3f);
    for (ColourVision v : ColourScience::AllVisions)
        EXPECT_LT(ColourScience::Difference(white, white, v), 1e-6) << "white and grey stay neutral";
    // Red against green: far apart for normal eyes, close for both red-green dichromats.
    const double normalRG = ColourScience::Difference(red, green, ColourVision::Normal);
    // Keeps the halved limits below meaningful: with a normal difference of 50, a dichromat must
    // see less than 25.
    EXPECT_GT(normalRG, 40.0);
    EXPECT_LT(ColourScience::Difference(red, green, ColourVision::Protanopia), normalRG * 0.5);
    EXPECT_LT(ColourScience::Difference(red, green, ColourVision::Deuteranopia), normalRG * 0.5);
    // Blue against sea green rests on the blue cones: tritanopia merges it, the others keep it.
    const double normalBG = ColourScience::Difference(blue, seaGreen, ColourVision::Normal);
    EXPECT_LT(ColourScience::Difference(blue, seaGreen, ColourVision::Tritanopia), normalBG * 0.5);
    // The limits leave a clear gap between losing a contrast and keeping it: if normal vision
    // gives 50, tritanopia must fall below 25 while the other two stay above 40.
    EXPECT_GT(ColourScience::Difference(blue, seaGreen, ColourVision::Protanopia), normalBG * 0.8);
    EXPECT_GT(ColourScience::Difference(blue, seaGreen, ColourVision::Deuteranopia), normalBG * 0.8);
    // The worst case is the smallest difference over the four visions, normal included, so it
    // can't exceed normalRG.
    EXPECT_DOUBLE_EQ(ColourScience::WorstDifference(red, green),
                     std::min({normalRG, ColourScience::Difference(red, green, ColourVision::Protanopia),
                               ColourScience::Difference(red, green, ColourVision::Deuteranopia),
                               ColourScience::Difference(red, green, ColourVision::Tritanopia)}));
}

} // namespace
