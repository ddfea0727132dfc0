#pragma once
// Glyphs of a list of font faces, rendered on demand as signed distance
// fields into one Alpha8 texture. The first face that has a glyph for a code
// point draws it (DejaVu Sans for Latin and Cyrillic, WenQuanYi Micro Hei for
// CJK); a code point no face has shows as U+FFFD or '?'. Further faces can be
// loaded as font selections of their own (an icon font): they draw only when
// asked for by their selection, since their code points are often mapped by the
// text faces too (DejaVu Sans maps U+F000-F003). The atlas also holds a solid
// white block so shapes and text share one texture (one draw call).
#include "engine/render/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

// One rendered glyph; sizes in atlas pixels at RasterSize, y down from the baseline.
struct Glyph {
    glm::vec4 Uv{0.0f};     // u0, v0, u1, v1
    glm::vec2 Size{0.0f};   // bitmap size (0 for blanks)
    glm::vec2 Offset{0.0f}; // top-left of the bitmap from the pen position
    float Advance = 0.0f;
    int Face = -1;
    int GlyphIndex = 0;
};

class FontAtlas {
public:
    // Em size the glyphs are rendered at; text of any size scales from it.
    static constexpr float RasterSize = 48.0f;
    // Distance-field reach in atlas pixels around each glyph.
    static constexpr int Padding = 6;

    // The faces our text uses on this system.
    static std::vector<std::string> DefaultFontFiles();
    // The icon font on this system (Font Awesome 4, Debian's fonts-font-awesome).
    static std::string DefaultIconFontFile();
    // The selection of the faces given to the constructor: what text draws with.
    static constexpr int TextSelection = 0;

    // Loads the font files in order of preference (a .ttc uses its first face).
    // Throws std::runtime_error naming a file that is missing or not a font.
    explicit FontAtlas(const std::vector<std::string>& files, int width = 1024, int height = 1024);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Loads file as the only face of a new selection and returns the selection.
    // Throws std::runtime_error as the constructor does.
    int AddSelection(const std::string& file);
    int SelectionCount() const { return static_cast<int>(_selections.size()); }

    int FaceCount() const { return static_cast<int>(_faces.size()); }
    // Index of the first face of the selection with a glyph for cp, or -1 when none has one.
    int FaceFor(char32_t cp, int selection = TextSelection) const;
    // The glyph of cp in the selection, rendered into the atlas on first use. A
    // code point the selection lacks shows as the text's replacement glyph.
    // Throws std::out_of_range for a selection that does not exist.
    const Glyph& GetGlyph(char32_t cp, int selection = TextSelection);
    // Renders every code point of the UTF-8 text that is not in the atlas yet
    // (growing the texture as needed), so laying the text out later renders
    // nothing; a line break counts as the space it is laid out as. Returns the
    // number of glyphs rendered now.
    int PreRender(std::string_view text, int selection = TextSelection);
    // Extra advance between two glyphs of the same face, in atlas pixels.
    float Kerning(const Glyph& left, const Glyph& right) const;

    // Line metrics of the first face at RasterSize (ascent above, descent below the baseline).
    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }
    float LineHeight() const { return _lineHeight; }

    Texture& AtlasTexture() { return *_texture; }
    const Texture& AtlasTexture() const { return *_texture; }
    // Uv of a texel inside the solid block.
    glm::vec2 WhiteUv() const;
    // Distance-field threshold that grows a glyph by `outline` atlas pixels (0..Padding).
    static float EdgeForOutline(float outline);
    // Glyphs that did not fit in the atlas (shown as blanks).
    int DroppedGlyphs() const { return _dropped; }
    // Glyphs rasterised since the atlas was made (each code point at most once).
    int Rasterisations() const { return _rasterisations; }

private:
    struct Face;
    static std::unique_ptr<Face> LoadFace(const std::string& file);
    bool Pack(int w, int h, int& x, int& y);
    Glyph Render(char32_t cp, int selection);

    std::vector<std::unique_ptr<Face>> _faces;
    // Face indices of each selection, in order of preference.
    std::vector<std::vector<int>> _selections;
    std::unique_ptr<Texture> _texture;
    // Keyed by selection (high 32 bits) and code point.
    std::unordered_map<std::uint64_t, Glyph> _glyphs;
    float _ascent = 0, _descent = 0, _lineHeight = 0;
    // Shelf packer state.
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    int _dropped = 0;
    int _rasterisations = 0;
};

} // namespace Engine
