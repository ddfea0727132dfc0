/*
 * Checks the font atlas and the text layout that reads it: which font face supplies a character,
 * how glyphs survive the atlas growing, when glyphs are rendered, and how lines break, align and
 * shrink. Glyphs are rendered on first request and looked up afterwards, so the order of requests
 * matters wherever a test counts renderings. Such tests, and the one that forces growth, make
 * their own atlas, while those indifferent to earlier glyphs share one through Fonts().
 */
#include "engine/ui/FontAtlas.h"
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Built on first use and kept for the whole run, so it holds glyphs from earlier tests. Nothing
// using it may rely on its size or rendering count.
FontAtlas& Fonts() {
    static FontAtlas atlas(FontAtlas::DefaultFontFiles());
    return atlas;
}
// The atlas value under a glyph's uv centre.
std::uint8_t CentreTexel(const FontAtlas& f, const Glyph& g) {
    // Uv holds the minimum corner in x, y and the maximum in z, w. The average is scaled to pixels
    // by the current texture size, so a glyph's Uv has to match the atlas as it is now.
    const Texture& t = f.AtlasTexture();
    const int x = static_cast<int>((g.Uv.x + g.Uv.z) * 0.5f * t.Width());
    const int y = static_cast<int>((g.Uv.y + g.Uv.w) * 0.5f * t.Height());
    return t.Pixels()[std::size_t(y) * t.Width() + x];
}
} // namespace

TEST(FontAtlas, PicksTheFirstFaceThatHasTheGlyph) {
    FontAtlas& f = Fonts();
    ASSERT_EQ(f.FaceCount(), 3);
    struct Case {
        char32_t Cp;
        int Face;
    };
    // Faces are tried in order and the first with the character wins: U+F000 exists in the icon
    // font too, yet face 0 answers. -1 means no face has it.
    for (const Case c :
         {Case{U'A', 0}, Case{0x416 /* Cyrillic Zhe */, 0}, Case{0x73A9 /* CJK */, 1}, Case{0x5BB6, 1},
          Case{0xF013 /* the icon font's gear */, 2}, Case{0xF000 /* DejaVu's own, before the icons */, 0},
          Case{0x10FFFD /* private use: nobody */, -1}})
        EXPECT_EQ(f.FaceFor(c.Cp), c.Face) << std::hex << static_cast<unsigned>(c.Cp);

    const Glyph& latin = f.GetGlyph(U'A');
    const Glyph& cjk = f.GetGlyph(0x73A9);
    EXPECT_EQ(latin.Face, 0);
    EXPECT_EQ(cjk.Face, 1);
    EXPECT_GT(cjk.Size.x, 0.0f);
    // The middle of 'l' is on its stroke: inside reads above the edge value 128,
    // the middle of 'o' is its hole: outside, below it.
    EXPECT_GT(CentreTexel(f, f.GetGlyph(U'l')), 128);
    EXPECT_LT(CentreTexel(f, f.GetGlyph(U'o')), 128);

    // FaceFor reports -1 for this character, but GetGlyph still hands out something drawable, so
    // callers need no check for a missing glyph.
    const Glyph& missing = f.GetGlyph(0x10FFFD);
    EXPECT_GE(missing.Face, 0) << "shown as a replacement, not dropped";
    EXPECT_GT(missing.Size.x, 0.0f);

    const Glyph& space = f.GetGlyph(U' ');
    // Nothing to draw, but the pen still has to move on.
    EXPECT_EQ(space.Size.x, 0.0f);
    EXPECT_GT(space.Advance, 0.0f);
}

TEST(FontAtlas, GrowingKeepsEarlierGlyphsPointingAtTheirPixels) {
    // Starts only 64 pixels high, so that forty CJK glyphs cannot fit without growth.
    FontAtlas small(FontAtlas::DefaultFontFiles(), 256, 64);
    const Glyph& first = small.GetGlyph(U'W');
    const std::uint8_t before = CentreTexel(small, first);
    // A copy, because growth rewrites the Uv inside the glyph that the reference points to.
    const glm::vec4 uvBefore = first.Uv;
    for (char32_t cp = 0x4E00; cp < 0x4E00 + 40; ++cp)
        small.GetGlyph(cp); // forces growth
    EXPECT_GT(small.AtlasTexture().Height(), 64);
    // Pixels stay put while the height grows, so v shrinks: row 32 of 64 is 0.5, but of 128 it is
    // 0.25. The reference taken before the growth must stay valid and show the new value.
    EXPECT_LT(first.Uv.w, uvBefore.w); // rescaled to the taller texture
    EXPECT_EQ(CentreTexel(small, first), before);
    EXPECT_EQ(small.DroppedGlyphs(), 0);
    // The solid block stays solid.
    const Texture& t = small.AtlasTexture();
    // Asked for after the growth, since its v coordinate depends on the height as well.
    const glm::vec2 w = small.WhiteUv();
    EXPECT_EQ(t.Pixels()[std::size_t(w.y * t.Height()) * t.Width() + std::size_t(w.x * t.Width())], 255);
}

TEST(FontAtlas, PreRenderedTextLaysOutWithoutRenderingAndOthersStillRender) {
    // A small atlas, so pre-rendering has to grow it.
    FontAtlas f(FontAtlas::DefaultFontFiles(), 256, 64);
    const std::string set = "Score: 0123456789%/+-.,!?\n"
                            "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0\xD1\x82\xD1\x8C " // Cyrillic
                            "\xE7\x8E\xA9\xE5\xAE\xB6"                          // CJK
                            "\xFF";                                             // malformed byte
    const int rendered = f.PreRender(set);
    // The return value counts new renderings, and on a fresh atlas that is the whole total.
    EXPECT_EQ(rendered, f.Rasterisations());
    EXPECT_GT(f.AtlasTexture().Height(), 64);
    EXPECT_EQ(f.DroppedGlyphs(), 0);
    EXPECT_EQ(f.PreRender(set), 0) << "a second pass renders nothing";

    TextLayout l;
    TextSettings s;
    s.FontSize = 40.0f;
    s.AutoSize = true;
    s.MinSize = 8.0f;
    // These texts use only characters from the set, including malformed bytes and an empty string.
    // Auto-sizing in a 120 x 80 box may try smaller sizes, and even that must reuse the stored
    // glyphs instead of rendering them per size.
    for (const char* text : {"Score: 42%", "0\n1\n2", "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0 7/10",
                             "\xE7\x8E\xA9\xE5\xAE\xB6 +1", "core \xFF\xFF 9", ""}) {
        l.Layout(f, text, s, {120.0f, 80.0f});
        EXPECT_EQ(f.Rasterisations(), rendered) << text;
    }

    // Characters outside the set render when first shown, once each.
    l.Layout(f, "Zz", s, {400.0f, 80.0f});
    EXPECT_EQ(f.Rasterisations(), rendered + 2);
    EXPECT_GT(f.GetGlyph(U'Z').Size.x, 0.0f);
    // The same two letters in another order: the count stays, as glyphs are kept by character and
    // not by string.
    l.Layout(f, "zZ", s, {400.0f, 80.0f});
    EXPECT_EQ(f.Rasterisations(), rendered + 2);
}

TEST(FontAtlas, AnIconSelectionDrawsItsOwnGlyphsWhereTheTextFacesMapTheSameCodePoints) {
    FontAtlas f(FontAtlas::DefaultFontFiles(), 256, 256);
    // The call returns the number to pass to the lookups; leaving it out, as the plain calls here
    // do, means the text faces.
    const int icons = f.AddSelection(FontAtlas::DefaultIconFontFile());
    ASSERT_EQ(icons, 1);
    const int iconFace = f.FaceCount() - 1;
    // U+F000 is in both DejaVu Sans and the icon font: text keeps drawing DejaVu's.
    EXPECT_EQ(f.FaceFor(0xF000), 0);
    EXPECT_EQ(f.FaceFor(0xF000, icons), iconFace);
    const Glyph& text = f.GetGlyph(0xF000);
    const Glyph& icon = f.GetGlyph(0xF000, icons);
    EXPECT_EQ(text.Face, 0);
    EXPECT_EQ(icon.Face, iconFace);
    EXPECT_NE(text.Uv, icon.Uv) << "two glyphs, two places in the atlas";
    // A code point the icon font lacks shows as the text's replacement glyph.
    EXPECT_EQ(f.FaceFor(U'\u00e9', icons), -1);
    // An icon lookup that finds nothing still yields a drawable glyph, although FaceFor says -1
    // for the selection.
    EXPECT_GE(f.GetGlyph(U'\u00e9', icons).Face, 0);
    // Pre-rendering an icon string renders each icon once, then nothing.
    EXPECT_EQ(f.PreRender("\xEF\x80\x93\xEF\x83\x84", icons), 2); // U+F013, U+F0C4
    EXPECT_EQ(f.PreRender("\xEF\x80\x93\xEF\x83\x84", icons), 0);
    // An unknown selection number is an error by the caller and throws, unlike a missing
    // character, which gets a replacement.
    EXPECT_THROW(f.GetGlyph(U'A', 5), std::out_of_range);
}

TEST(FontAtlas, MissingFontFileIsNamed) {
    try {
        FontAtlas f({"/nonexistent/font.ttf"});
        // Reached only if the constructor accepts the missing path. An exception of a type not
        // caught here fails the test as well.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/font.ttf"), std::string::npos);
    }
}

TEST(TextLayout, WrapsAtSpacesAndBetweenCjkAndAligns) {
    FontAtlas& f = Fonts();
    TextLayout l;
    TextSettings s;
    s.FontSize = 40.0f;
    s.Horizontal = HorizontalAlign::Left;
    s.Vertical = VerticalAlign::Top;

    l.Layout(f, "one two three four", s, {10000.0f, 500.0f});
    EXPECT_EQ(l.LineCount(), 1);
    const float oneLine = l.ContentSize().x;
    // The limit comes from the measured width, so the test does not depend on the font's exact
    // metrics: 60 % is too narrow for one line but enough for two.
    l.Layout(f, "one two three four", s, {oneLine * 0.6f, 500.0f});
    EXPECT_EQ(l.LineCount(), 2);
    EXPECT_LE(l.ContentSize().x, oneLine * 0.6f);

    l.Layout(f, "\xE7\x8E\xA9\xE5\xAE\xB6\xE4\xB8\x80\xE5\x8F\xB7\xE7\x8E\xA9\xE5\xAE\xB6", s,
             {100.0f, 500.0f});
    EXPECT_GE(l.LineCount(), 2) << "CJK breaks without spaces";
    l.Layout(f, "a\nb\n\nc", s, {1000.0f, 500.0f});
    // The empty line between the two breaks counts: a, b, nothing, c.
    EXPECT_EQ(l.LineCount(), 4);

    s.Horizontal = HorizontalAlign::Right;
    l.Layout(f, "right", s, {600.0f, 100.0f});
    float maxX = 0.0f;
    for (const auto& g : l.Glyphs())
        maxX = std::max(maxX, g.Max.x);
    // Wider tolerance than for the end position below, because a glyph's drawn box need not end
    // exactly where the pen stops.
    EXPECT_NEAR(maxX, 600.0f, 6.0f);
    EXPECT_NEAR(l.EndPosition().x, 600.0f, 1.0f);
}

TEST(TextLayout, AutoSizeShrinksToFitButNeverGrows) {
    FontAtlas& f = Fonts();
    TextLayout l;
    TextSettings s;
    s.FontSize = 100.0f;
    // With wrapping off, the label can only fit by getting smaller, not by breaking into lines.
    s.WordWrap = false;
    s.AutoSize = true;
    s.MinSize = 10.0f;
    l.Layout(f, "A rather long label", s, {300.0f, 200.0f});
    EXPECT_LT(l.UsedFontSize(), 100.0f);
    EXPECT_LE(l.ContentSize().x, 300.5f);
    l.Layout(f, "Hi", s, {300.0f, 200.0f});
    // Exactly the set size: FontSize is the upper limit, however much room is left.
    EXPECT_FLOAT_EQ(l.UsedFontSize(), 100.0f);
}
