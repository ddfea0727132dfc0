// The player's name: characters outside the rules are dropped as they are
// typed, and an edit that leaves nothing but blanks keeps the saved name.
#include "ui/MainMenu/NameRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using UI::MainMenu::NameRules;

TEST(NameRulesTest, KeepsAsciiLatinSignsCyrillicPunctuationAndNumbersAndDropsTheRest) {
    struct Case {
        const char* Typed;
        const char* Kept;
    };
    const Case cases[] = {
        {"Farmer_Joe 42", "Farmer_Joe 42"},
        {"a,b.c!?-(x)", "a,b.c!?-(x)"},
        {"Жнец", "Жнец"},           // Cyrillic letters
        {"Ґрунт ї", "Ґрунт ї"},     // beyond U+042F: still the Cyrillic block
        {"«Ace»¿", "«Ace»¿"},       // U+00A0 ... U+00BF
        {"Zoë", "Zo"},              // U+00EB is past the Latin-1 signs
        {"玩家Bob", "Bob"},         // CJK letters are not allowed
        {"Bob、“hi”", "Bob、“hi”"}, // CJK and general punctuation are
        {"Ⅻ٣５", "Ⅻ٣５"},           // numbers of other scripts too
        {"go😀go", "gogo"},          // pictographs are neither
        {"ok\xff", "ok"},           // a malformed byte goes as well
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameRules::Filter(c.Typed), c.Kept) << c.Typed;
        EXPECT_EQ(NameRules::IsValid(c.Typed), std::string(c.Typed) == c.Kept) << c.Typed;
    }
}

TEST(NameRulesTest, ABlankEditKeepsTheSavedName) {
    struct Case {
        const char* Typed;
        const char* Result;
    };
    const Case cases[] = {
        {"", "Saved"}, {"   ", "Saved"}, {"\u3000\u00a0", "Saved"}, {" Ann ", " Ann "}, {"Bo", "Bo"}};
    for (const Case& c : cases)
        EXPECT_EQ(NameRules::FinishEdit(c.Typed, "Saved"), c.Result) << '"' << c.Typed << '"';
}

} // namespace
