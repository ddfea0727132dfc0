/*
 * Loads TrueType faces and turns glyphs into signed distance fields, packed in rows (shelves) into
 * one Alpha8 texture. GetGlyph is the way in: on a cache miss Render picks a face, makes the
 * field, gets a place from Pack and copies the bytes there. Pack may double the texture's height,
 * which changes the v coordinates of the glyphs already cached, so a new glyph's own coordinates
 * are worked out after it. Selections are lists of face indices, tried in order.
 */
#include "engine/ui/FontAtlas.h"

#include "engine/ui/Utf8.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Engine {

// Info points into Data rather than copying it, so the bytes must stay in place and unchanged for
// as long as the face is used.
struct FontAtlas::Face {
    std::string File;
    std::vector<unsigned char> Data;
    stbtt_fontinfo Info{};
    float Scale = 1.0f; // font units to atlas pixels at RasterSize
};

namespace {
constexpr int kWhiteSize = 4; // solid block in the top-left corner
// The height grows by doubling, so from 1024 it goes to 2048 and 4096, and a further doubling is
// refused.
constexpr int kMaxHeight = 4096;

// The same code point in two selections gets two entries: U+F001 in selection 1 has the key
// 0x10000F001.
std::uint64_t GlyphKey(char32_t cp, int selection) {
    return (static_cast<std::uint64_t>(selection) << 32) | static_cast<std::uint64_t>(cp);
}
} // namespace

std::vector<std::string> FontAtlas::DefaultFontFiles() {
    // The icon font last: its glyphs sit in the private use area, which the others leave
    // alone (DejaVu maps only U+F000 to U+F003 there).
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
            "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"};
}

std::string FontAtlas::DefaultIconFontFile() {
    return "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";
}

std::unique_ptr<FontAtlas::Face> FontAtlas::LoadFace(const std::string& file) {
    auto face = std::make_unique<Face>();
    face->File = file;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("font " + file + ": cannot open the file");
    face->Data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file shorter than 12 bytes is refused before stb reads its header.
    const int offset = face->Data.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(face->Data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->Info, face->Data.data(), offset))
        throw std::runtime_error("font " + file + ": not a TrueType font");
    // With 2048 font units to the em this is 48 / 2048, so an advance of 1024 units becomes 24
    // atlas pixels.
    face->Scale = stbtt_ScaleForMappingEmToPixels(&face->Info, RasterSize);
    return face;
}

FontAtlas::FontAtlas(const std::vector<std::string>& files, int width, int height) {
    if (files.empty()) throw std::runtime_error("font atlas: no font files given");
    _selections.emplace_back();
    for (const std::string& file : files) {
        _faces.push_back(LoadFace(file));
        _selections.front().push_back(static_cast<int>(_faces.size()) - 1);
    }
    int ascent = 0, descent = 0, gap = 0;
    const Face& primary = *_faces.front();
    stbtt_GetFontVMetrics(&primary.Info, &ascent, &descent, &gap);
    _ascent = ascent * primary.Scale;
    // stb gives the descent as a negative number. At 2048 units to the em, an ascent of 1536, a
    // descent of -512 and no gap give 36, 12 and a line height of 48.
    _descent = -descent * primary.Scale;
    _lineHeight = (ascent - descent + gap) * primary.Scale;

    _texture = std::make_unique<Texture>("font atlas", width, height, TextureFormat::Alpha8);
    std::uint8_t* px = _texture->MutablePixels();
    for (int y = 0; y < kWhiteSize; ++y)
        std::memset(px + std::size_t(y) * width, 255, kWhiteSize);
    // The first shelf starts right of the white block, with one texel left free between them.
    _shelfX = kWhiteSize + 1;
    _texture->MarkChanged();
}

FontAtlas::~FontAtlas() = default;

int FontAtlas::AddSelection(const std::string& file) {
    // LoadFace throws before anything is added, so a bad file leaves the faces and selections as
    // they were.
    _faces.push_back(LoadFace(file));
    _selections.push_back({static_cast<int>(_faces.size()) - 1});
    return static_cast<int>(_selections.size()) - 1;
}

// The middle of the block, where filtering mixes only white texels. It depends on the current
// height, so a value fetched before the atlas grew no longer matches.
glm::vec2 FontAtlas::WhiteUv() const {
    return {kWhiteSize * 0.5f / _texture->Width(), kWhiteSize * 0.5f / _texture->Height()};
}

float FontAtlas::EdgeForOutline(float outline) {
    // The field falls by 128 / Padding per atlas pixel away from the edge (0.5).
    const float edge = 0.5f - std::clamp(outline, 0.0f, float(Padding)) * (128.0f / Padding) / 255.0f;
    // An outline of 3 gives 0.5 - 64 / 255, about 0.25. The full 6 would fall just below 0 and
    // take in texels where the field is empty, hence the floor.
    return std::max(edge, 0.02f);
}

int FontAtlas::FaceFor(char32_t cp, int selection) const {
    // stb answers 0 for a code point the face lacks. A selection that does not exist makes at()
    // throw.
    for (const int face : _selections.at(static_cast<std::size_t>(selection)))
        if (stbtt_FindGlyphIndex(&_faces[face]->Info, static_cast<int>(cp)) != 0) return face;
    return -1;
}

bool FontAtlas::Pack(int w, int h, int& x, int& y) {
    const int width = _texture->Width();
    if (w > width) return false;
    // At width 1024 with 1000 used, a glyph 30 wide goes to a new shelf, which starts one texel
    // below the tallest glyph of the old one.
    if (_shelfX + w > width) { // next shelf
        _shelfY += _shelfHeight + 1;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    while (_shelfY + h > _texture->Height()) {
        if (_texture->Height() * 2 > kMaxHeight) return false;
        // Growing keeps uvs in pixels valid only if rescaled: done by the caller.
        const float oldHeight = static_cast<float>(_texture->Height());
        _texture->Resize(width, _texture->Height() * 2);
        const float k = oldHeight / static_cast<float>(_texture->Height());
        // A glyph at row 512 had v 0.5 of 1024 rows and has 0.25 of 2048. The width is fixed, so u
        // stays. Copies of a Glyph held elsewhere are not updated.
        for (auto& [code, g] : _glyphs) {
            g.Uv.y *= k;
            g.Uv.w *= k;
        }
    }
    x = _shelfX;
    y = _shelfY;
    _shelfX += w + 1;
    _shelfHeight = std::max(_shelfHeight, h);
    return true;
}

Glyph FontAtlas::Render(char32_t cp, int selection) {
    ++_rasterisations;
    int face = FaceFor(cp, selection);
    char32_t shown = cp;
    if (face < 0) {
        // Nobody has it: the text's replacement character, else a question mark.
        shown = (FaceFor(0xFFFD) >= 0) ? 0xFFFD : U'?';
        // If even the question mark is missing, the first face draws its glyph 0, the
        // missing-glyph shape.
        face = std::max(0, FaceFor(shown));
    }
    const Face& f = *_faces[face];
    Glyph g;
    g.Face = face;
    g.GlyphIndex = stbtt_FindGlyphIndex(&f.Info, static_cast<int>(shown));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&f.Info, g.GlyphIndex, &advance, &bearing);
    g.Advance = advance * f.Scale;

    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The field is 128 on the outline and falls to 0 at Padding pixels outside it, the slope
    // EdgeForOutline counts on.
    unsigned char* sdf = stbtt_GetGlyphSDF(&f.Info, f.Scale, g.GlyphIndex, Padding, 128, 128.0f / Padding, &w,
                                           &h, &xoff, &yoff);
    if (!sdf) return g; // a blank (space) has no bitmap
    int x = 0, y = 0;
    if (!Pack(w, h, x, y)) {
        // The blank keeps its advance, and GetGlyph caches it, so it is not tried again.
        ++_dropped;
        stbtt_FreeSDF(sdf, nullptr);
        return g;
    }
    // Size and pixels are read only now, since Pack may have resized the texture.
    const int width = _texture->Width();
    std::uint8_t* px = _texture->MutablePixels();
    for (int row = 0; row < h; ++row)
        std::memcpy(px + std::size_t(y + row) * width + x, sdf + std::size_t(row) * w, w);
    stbtt_FreeSDF(sdf, nullptr);
    _texture->MarkChanged();
    const float tw = static_cast<float>(width), th = static_cast<float>(_texture->Height());
    g.Uv = {x / tw, y / th, (x + w) / tw, (y + h) / th};
    g.Size = {float(w), float(h)};
    g.Offset = {float(xoff), float(yoff)};
    return g;
}

// The reference stays valid as the map grows, though a later growth of the atlas rewrites the Uv
// behind it.
const Glyph& FontAtlas::GetGlyph(char32_t cp, int selection) {
    const std::uint64_t key = GlyphKey(cp, selection);
    auto it = _glyphs.find(key);
    if (it != _glyphs.end()) return it->second;
    if (selection < 0 || selection >= SelectionCount())
        throw std::out_of_range("font atlas: no font selection " + std::to_string(selection));
    Glyph g = Render(cp, selection);
    return _glyphs.emplace(key, g).first->second;
}

int FontAtlas::PreRender(std::string_view text, int selection) {
    const int before = _rasterisations;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = Utf8::Next(text, pos);
        GetGlyph(cp == U'\n' ? U' ' : cp, selection);
    }
    return _rasterisations - before;
}

float FontAtlas::Kerning(const Glyph& left, const Glyph& right) const {
    // Glyph indices mean something only within one face, so a pair from two faces gets no kerning.
    if (left.Face < 0 || left.Face != right.Face) return 0.0f;
    const Face& f = *_faces[left.Face];
    return stbtt_GetGlyphKernAdvance(&f.Info, left.GlyphIndex, right.GlyphIndex) * f.Scale;
}

} // namespace Engine
