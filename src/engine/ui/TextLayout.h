#pragma once
// Lays out a UTF-8 string in a rectangle: line breaks at spaces (and between
// CJK characters, which have no spaces), '\n' always breaks, nine-way
// alignment, optional shrink-to-fit. Coordinates are canvas units from the
// rectangle's bottom-left corner, y up.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string_view>
#include <vector>

namespace Engine {

class FontAtlas;
struct Glyph;

enum class HorizontalAlign : unsigned char { Left, Center, Right };
enum class VerticalAlign : unsigned char { Top, Middle, Bottom };

struct TextSettings {
    float FontSize = 48.0f; // em size in canvas units
    HorizontalAlign Horizontal = HorizontalAlign::Center;
    VerticalAlign Vertical = VerticalAlign::Middle;
    bool WordWrap = true;
    float LineSpacing = 1.0f; // multiple of the font's line height
    // Shrink (never grow) the size down to MinSize until the text fits the rectangle.
    bool AutoSize = false;
    float MinSize = 12.0f;
    // The atlas's font selection the glyphs come from (an icon font); one the
    // atlas lacks falls back to the text faces.
    int FontSelection = 0;
};

// One glyph quad. 32 bytes.
struct PlacedGlyph {
    glm::vec2 Min{0.0f}, Max{0.0f};
    glm::vec4 Uv{0.0f};
};

class TextLayout {
public:
    // Lays out text in a rectangle of the given size (glyphs are rendered into
    // the atlas as needed). Reuses its buffers: no allocation once warmed up.
    void Layout(FontAtlas& font, std::string_view text, const TextSettings& settings, glm::vec2 rectSize);

    const std::vector<PlacedGlyph>& Glyphs() const { return _placed; }
    int LineCount() const { return static_cast<int>(_lines.size()); }
    // Width of the widest line and height of all lines.
    glm::vec2 ContentSize() const { return _content; }
    // The font size used (smaller than asked for when AutoSize shrank it).
    float UsedFontSize() const { return _usedSize; }
    // Pen position after the last character, on its baseline (where a caret goes).
    glm::vec2 EndPosition() const { return _end; }
    // Baseline height above the line's bottom and the line's full height, at the used size.
    float LineHeight() const { return _lineHeight; }

private:
    struct Line {
        int First, Last; // [First, Last) into _codes
        float Width;
    };
    void Measure(FontAtlas& font, float size, bool wrap, float maxWidth);
    void Place(FontAtlas& font, const TextSettings& s, glm::vec2 rect);

    std::vector<char32_t> _codes;
    std::vector<const Glyph*> _glyphRefs;
    std::vector<Line> _lines;
    std::vector<PlacedGlyph> _placed;
    glm::vec2 _content{0.0f};
    glm::vec2 _end{0.0f};
    float _usedSize = 0.0f;
    float _lineHeight = 0.0f;
};

} // namespace Engine
