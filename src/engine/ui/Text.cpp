/*
 * Lays a label out and turns its glyphs into mesh quads. Populate resolves the colour, runs
 * LayoutNow at the canvas's text scale, then emits the same placed glyphs up to three times:
 * shadow, outline, letters. The passes differ only in colour, distance field edge and offset, and
 * their order puts the letters on top.
 */
#include "engine/ui/Text.h"

#include "engine/ui/FontAtlas.h"

#include <algorithm>
#include <cmath>

namespace Engine {

TextSettings Text::Scaled(const TextSettings& designed, float textScale) {
    if (textScale <= 1.0f) return designed;
    TextSettings s = designed;
    s.FontSize = designed.FontSize * textScale;
    // A fixed size of 40 at scale 1.5 becomes 60 with a minimum of 40; with AutoSize and MinSize
    // 20 the minimum stays 20.
    s.MinSize = designed.AutoSize ? std::min(designed.MinSize, designed.FontSize) : designed.FontSize;
    s.AutoSize = true;
    return s;
}

const TextLayout& Text::LayoutNow(FontAtlas& font, glm::vec2 rectSize, float textScale) {
    _layout.Layout(font, _text, Scaled(Settings, textScale), rectSize);
    return _layout;
}

void Text::Populate(const GraphicContext& c) {
    if (!c.Font || _text.empty()) return;
    const glm::vec4 color = FinalColor(c.Alpha);
    // Returning here or above skips the layout, so LastLayout keeps its earlier result.
    if (color.a <= 0.0f) return;
    LayoutNow(*c.Font, c.Local.Size, c.TextScale);
    const Texture* atlas = &c.Font->AtlasTexture();

    auto emit = [&](const glm::vec4& col, std::uint8_t edge, glm::vec2 offset) {
        for (const PlacedGlyph& g : _layout.Glyphs()) {
            const glm::vec2 lo = c.Local.Min + g.Min, hi = c.Local.Min + g.Max;
            const glm::vec2 corners[4] = {glm::vec2(c.ToCanvas * glm::vec3(lo, 1.0f)) + offset,
                                          glm::vec2(c.ToCanvas * glm::vec3(hi.x, lo.y, 1.0f)) + offset,
                                          glm::vec2(c.ToCanvas * glm::vec3(hi, 1.0f)) + offset,
                                          glm::vec2(c.ToCanvas * glm::vec3(lo.x, hi.y, 1.0f)) + offset};
            c.Mesh->AddQuad(corners, g.Uv, col, atlas, TextureMode::DistanceField, edge);
        }
    };
    // Divided by the size the layout settled on, so the outline keeps its canvas width when the
    // text shrinks.
    const bool outlined = OutlineWidth > 0.0f && OutlineColor.a > 0.0f;
    std::uint8_t outlineEdge = 128;
    if (outlined) {
        // Outline width in atlas pixels at the size used.
        const float atlasPixels =
            OutlineWidth * FontAtlas::RasterSize / std::max(_layout.UsedFontSize(), 1.0f);
        outlineEdge = static_cast<std::uint8_t>(std::lround(FontAtlas::EdgeForOutline(atlasPixels) * 255.0f));
    }
    // Multiplying by the letters' final alpha makes shadow and outline fade together with them.
    if (ShadowColor.a > 0.0f) emit(ShadowColor * glm::vec4(1, 1, 1, color.a), outlineEdge, ShadowOffset);
    if (outlined) emit(OutlineColor * glm::vec4(1, 1, 1, color.a), outlineEdge, glm::vec2(0.0f));
    emit(color, 128, glm::vec2(0.0f));
}

} // namespace Engine
