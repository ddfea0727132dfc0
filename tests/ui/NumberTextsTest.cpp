// The number texts of the HUD: the percentage rule shared by plates, labels
// and the share bar, the clock's two-digit rule, and the plate's name cut.
#include "ui/NumberTexts.h"
#include "ui/RankPlateUI.h"

#include <gtest/gtest.h>

namespace {

using UI::NumberTexts;

TEST(NumberTextsTest, PercentageTextFollowsTheShareRule) {
    struct Case {
        double Share;
        const char* Text;
    };
    for (const Case c : {Case{12.3, "12.3%"}, Case{7.0, "7.0%"}, Case{0.0, "0.0%"}, Case{99.9, "99.9%"},
                         Case{100.0, "100%"}, Case{134.5, "100%"}, Case{0.05, "0.05%"},
                         // Seven significant digits, never an exponent.
                         Case{12.3456789, "12.34568%"}, Case{0.0000123, "0.0000123%"}}) {
        EXPECT_EQ(NumberTexts::FormatPercentage(c.Share), c.Text) << c.Share;
        EXPECT_EQ(NumberTexts::Percentage(c.Share), c.Text) << c.Share;
    }
    // One text per value: asking again gives the same cached string.
    EXPECT_EQ(&NumberTexts::Percentage(42.5), &NumberTexts::Percentage(42.5));
    EXPECT_EQ(&NumberTexts::Percentage(100.0), &NumberTexts::Percentage(250.0));
}

TEST(NumberTextsTest, ClockNumbersHaveTwoDigits) {
    struct Case {
        int Value;
        const char* Text;
    };
    for (const Case c : {Case{0, "00"}, Case{5, "05"}, Case{9, "09"}, Case{10, "10"}, Case{59, "59"},
                         Case{120, "120"}, Case{-5, "-05"}, Case{-10, "-10"}}) {
        EXPECT_EQ(NumberTexts::FormatTwoDigits(c.Value), c.Text) << c.Value;
        EXPECT_EQ(NumberTexts::TwoDigits(c.Value), c.Text) << c.Value;
    }
}

TEST(NumberTextsTest, PlateNamesLongerThanNineCharactersAreCut) {
    struct Case {
        const char* Name;
        const char* Shown;
    };
    for (const Case c : {Case{"Harvester", "Harvester"}, Case{"Harvesters", "Harvester..."},
                         Case{"Prairie Dog", "Prairie D..."}, Case{"", ""},
                         // Characters, not bytes: nine Cyrillic letters stay whole, ten are cut.
                         Case{"Комбайнер", "Комбайнер"}, Case{"Комбайнеры", "Комбайнер..."},
                         Case{"金色的麦田收割者之王", "金色的麦田收割者之..."}}) {
        EXPECT_EQ(UI::RankPlateUI::ShortName(c.Name), c.Shown) << c.Name;
    }
}

} // namespace
