/*
 * Checks that UTF-8 text is decoded, appended, measured and shortened by code point. A table of
 * byte strings feeds a parameterised test, where Decode walks each string with Utf8::Next; in
 * these rows every byte outside a valid sequence yields its own Replacement. A second test builds
 * a string with Append and takes it apart again with PopBack.
 */
#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {
std::vector<char32_t> Decode(std::string_view s) {
    std::vector<char32_t> out;
    // Next moves pos forward itself, so the loop ends only if it consumes at least one byte on
    // malformed input too.
    for (std::size_t pos = 0; pos < s.size();)
        out.push_back(Utf8::Next(s, pos));
    return out;
}
constexpr char32_t R = Utf8::Replacement;

struct DecodeCase {
    const char* Name;
    std::string Bytes;
    std::vector<char32_t> Expected;
};
} // namespace

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, GivesTheExpectedCodePoints) {
    EXPECT_EQ(Decode(GetParam().Bytes), GetParam().Expected) << GetParam().Name;
}

// Some literals are split after a hex escape because \x swallows every hex digit that follows:
// unsplit, \x80b would be one escape.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decode,
                         ::testing::Values(DecodeCase{"ascii", "Ab1", {U'A', U'b', U'1'}},
                                           DecodeCase{"cyrillic", "\xD0\x96\xD0\xB0", {0x416, 0x430}},
                                           DecodeCase{"cjk", "\xE7\x8E\xA9\xE5\xAE\xB6", {0x73A9, 0x5BB6}},
                                           DecodeCase{"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
                                           DecodeCase{"stray continuation",
                                                      "a\x80"
                                                      "b",
                                                      {U'a', R, U'b'}},
                                           DecodeCase{"overlong slash", "\xC0\xAF", {R, R}},
                                           DecodeCase{"surrogate", "\xED\xA0\x80", {R, R, R}},
                                           DecodeCase{"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
                                           DecodeCase{"cut off at the end", "a\xE2\x82", {U'a', R, R}},
                                           DecodeCase{"lead byte then ascii",
                                                      "\xE2"
                                                      "ab",
                                                      {R, U'a', U'b'}},
                                           DecodeCase{"invalid lead", "\xF8\xFF", {R, R}}));

TEST(Utf8, AppendRoundTripsAndEditsByCodePoint) {
    std::string s;
    for (char32_t cp : {char32_t(U'x'), char32_t(0x416), char32_t(0x73A9), char32_t(0x1F600)})
        Utf8::Append(s, cp);
    EXPECT_EQ(Decode(s), (std::vector<char32_t>{U'x', 0x416, 0x73A9, 0x1F600}));
    EXPECT_EQ(Utf8::Length(s), 4u);
    // The first two code points take 1 byte (x) and 2 bytes (U+0416), hence 3.
    EXPECT_EQ(Utf8::PrefixBytes(s, 2), 3u);
    Utf8::PopBack(s);
    EXPECT_EQ(Utf8::Length(s), 3u);
    Utf8::PopBack(s);
    Utf8::PopBack(s);
    EXPECT_EQ(s, "x");
    Utf8::PopBack(s);
    Utf8::PopBack(s); // empty: nothing happens
    EXPECT_TRUE(s.empty());

    std::string bad;
    Utf8::Append(bad, 0xD800); // a surrogate is not a code point
    Utf8::Append(bad, 0x110000);
    // Had 0xD800 been encoded as it stands, its three bytes would decode to three replacements, as
    // in the surrogate row.
    EXPECT_EQ(Decode(bad), (std::vector<char32_t>{R, R}));
}
