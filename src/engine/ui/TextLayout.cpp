/*
 * Breaks text into lines and places a quad for each visible glyph. Layout decodes the text into
 * _codes and fetches a matching entry in _glyphRefs for each code, so one index serves both.
 * Measure then splits that index range into _lines at a given size, and with AutoSize it runs
 * again for every size tried. Place comes last, reading the lines and the chosen size to fill
 * _placed, _end and _content.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/FontAtlas.h"
#include "engine/ui/Utf8.h"

#include <algorithm>

namespace Engine {

namespace {
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}
// Scripts written without spaces may break between any two characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}
} // namespace

void TextLayout::Measure(FontAtlas& font, float size, bool wrap, float maxWidth) {
    const float scale = size / FontAtlas::RasterSize;
    _lines.clear();
    const int n = static_cast<int>(_codes.size());
    int lineStart = 0;
    float width = 0.0f;
    int breakAt = -1; // index of the first character of the next line if we break at the last opportunity
    // Holds the width of spaces back until another character follows, so "ab " measures as "ab"
    // and a line of spaces alone as 0. Alignment therefore ignores trailing spaces.
    auto trimmedWidth = [&](int first, int last) {
        float w = 0.0f, trailing = 0.0f;
        for (int i = first; i < last; ++i) {
            float adv = _glyphRefs[i]->Advance * scale;
            if (i + 1 < last) adv += font.Kerning(*_glyphRefs[i], *_glyphRefs[i + 1]) * scale;
            if (IsSpace(_codes[i])) {
                trailing += adv;
            } else {
                w += trailing + adv;
                trailing = 0.0f;
            }
        }
        return w;
    };
    for (int i = 0; i < n; ++i) {
        const char32_t c = _codes[i];
        if (c == U'\n') {
            // The newline itself belongs to neither line. Since the last line is pushed after the
            // loop, "a\n" gives two lines and empty text gives one.
            _lines.push_back({lineStart, i, trimmedWidth(lineStart, i)});
            lineStart = i + 1;
            width = 0.0f;
            breakAt = -1;
            continue;
        }
        const float adv = _glyphRefs[i]->Advance * scale;
        // A space never forces a break, so it may hang over the edge. Requiring i > lineStart
        // gives every line at least one character, even when the rectangle is narrower than it.
        if (wrap && maxWidth > 0.0f && !IsSpace(c) && width + adv > maxWidth && i > lineStart) {
            int next = breakAt > lineStart ? breakAt : i; // no opportunity: cut the word
            _lines.push_back({lineStart, next, trimmedWidth(lineStart, next)});
            lineStart = next;
            while (lineStart < n && IsSpace(_codes[lineStart]) && lineStart < i)
                ++lineStart;
            width = 0.0f;
            // The characters carried over from the broken word count towards the new line. With
            // glyphs 10 wide and maxWidth 45, "ab cde" overflows at d: the line breaks before c,
            // and width restarts at 10 for c before d is added.
            for (int k = lineStart; k < i; ++k)
                width += _glyphRefs[k]->Advance * scale;
            breakAt = -1;
        }
        width += adv;
        if (IsSpace(c))
            breakAt = i + 1;
        else if (BreaksAnywhere(c))
            breakAt = i + 1;
        // Also allows a break before such a character, as when a Latin word runs straight into
        // one.
        if (i + 1 < n && BreaksAnywhere(_codes[i + 1])) breakAt = i + 1;
    }
    _lines.push_back({lineStart, n, trimmedWidth(lineStart, n)});
}

void TextLayout::Place(FontAtlas& font, const TextSettings& s, glm::vec2 rect) {
    const float size = _usedSize;
    const float scale = size / FontAtlas::RasterSize;
    const float step = font.LineHeight() * scale * s.LineSpacing;
    const float ascent = font.Ascent() * scale, descent = font.Descent() * scale;
    // LineSpacing stretches only the steps between baselines, so a single line is just ascent plus
    // descent high. With y up, a block 40 high centred in a rectangle of 100 has its top at 70.
    const float blockHeight = (static_cast<float>(_lines.size()) - 1.0f) * step + ascent + descent;
    _lineHeight = step;

    float top; // y of the block's top edge
    switch (s.Vertical) {
    case VerticalAlign::Top:
        top = rect.y;
        break;
    case VerticalAlign::Bottom:
        top = blockHeight;
        break;
    default:
        top = (rect.y + blockHeight) * 0.5f;
        break;
    }
    float widest = 0.0f;
    _placed.clear();
    for (std::size_t li = 0; li < _lines.size(); ++li) {
        const Line& line = _lines[li];
        widest = std::max(widest, line.Width);
        float x;
        switch (s.Horizontal) {
        case HorizontalAlign::Left:
            x = 0.0f;
            break;
        case HorizontalAlign::Right:
            x = rect.x - line.Width;
            break;
        default:
            x = (rect.x - line.Width) * 0.5f;
            break;
        }
        const float baseline = top - ascent - step * static_cast<float>(li);
        for (int i = line.First; i < line.Last; ++i) {
            const Glyph& g = *_glyphRefs[i];
            if (g.Size.x > 0.0f) {
                PlacedGlyph p;
                // Glyph offsets count downwards from the baseline while the rectangle is y up, so
                // the glyph's far edge gives Min.y.
                p.Min = {x + g.Offset.x * scale, baseline - (g.Offset.y + g.Size.y) * scale};
                p.Max = {x + (g.Offset.x + g.Size.x) * scale, baseline - g.Offset.y * scale};
                p.Uv = g.Uv;
                _placed.push_back(p);
            }
            // Glyphs without a quad, such as spaces, still move x on.
            x += g.Advance * scale;
            if (i + 1 < line.Last) x += font.Kerning(g, *_glyphRefs[i + 1]) * scale;
        }
        // Overwritten by each line, so it ends as the pen position after the last character,
        // trailing spaces included.
        _end = {x, baseline};
    }
    if (_lines.empty()) _end = {0.0f, top - ascent};
    _content = {widest, blockHeight};
}

void TextLayout::Layout(FontAtlas& font, std::string_view text, const TextSettings& s, glm::vec2 rect) {
    _codes.clear();
    // Utf8::Next moves pos on; the loop has no step of its own.
    for (std::size_t pos = 0; pos < text.size();)
        _codes.push_back(Utf8::Next(text, pos));
    // Glyph references stay valid as the atlas grows (node-based map, uvs updated in place).
    _glyphRefs.clear();
    const int selection = s.FontSelection > 0 && s.FontSelection < font.SelectionCount()
                              ? s.FontSelection
                              : FontAtlas::TextSelection;
    // A newline borrows the space glyph to keep _glyphRefs in step with _codes; Measure leaves it
    // out of every line.
    for (char32_t c : _codes)
        _glyphRefs.push_back(&font.GetGlyph(c == U'\n' ? U' ' : c, selection));

    float size = s.FontSize;
    Measure(font, size, s.WordWrap, rect.x);
    if (s.AutoSize) {
        auto fits = [&](float trial) {
            Measure(font, trial, s.WordWrap, rect.x);
            const float scale = trial / FontAtlas::RasterSize;
            float widest = 0.0f;
            for (const Line& l : _lines)
                widest = std::max(widest, l.Width);
            const float height =
                (static_cast<float>(_lines.size()) - 1.0f) * font.LineHeight() * scale * s.LineSpacing +
                (font.Ascent() + font.Descent()) * scale;
            return widest <= rect.x + 0.01f && height <= rect.y + 0.01f;
        };
        if (!fits(size)) {
            // Halves the range ten times, keeping lo at the largest size found to fit: from 40 to
            // 60 it ends within about 0.02. If nothing tried fits, size becomes MinSize and the
            // text may overflow.
            float lo = std::min(s.MinSize, size), hi = size;
            for (int i = 0; i < 10; ++i) {
                const float mid = (lo + hi) * 0.5f;
                (fits(mid) ? lo : hi) = mid;
            }
            size = lo;
            // The last trial may have been a size that failed, so _lines must be rebuilt for the
            // chosen one before Place reads them.
            Measure(font, size, s.WordWrap, rect.x);
        }
    }
    _usedSize = size;
    Place(font, s, rect);
}

} // namespace Engine
