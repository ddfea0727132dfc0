/*
 * Loads a picture as 8-bit RGB and names each pixel after the closest reference colour, comparing
 * colour ratios rather than brightness. Counts over a rectangle are built on that per-pixel
 * answer. The macros place the image decoder in this source file with internal linkage.
 */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>

#include "ScreenshotAnalysis.h"

#include <glm/geometric.hpp>

#include <memory>
#include <set>
#include <stdexcept>

namespace WindowTests {

namespace {
// (0.2, 0.4, 0.2) and (0.1, 0.2, 0.1) both give (0.25, 0.5, 0.25). Black would divide by zero, so
// it counts as neutral grey.
glm::vec3 Chroma(glm::vec3 c) {
    const float sum = c.r + c.g + c.b;
    return sum > 0.0f ? c / sum : glm::vec3(1.0f / 3.0f);
}
} // namespace

Picture Picture::Load(const std::filesystem::path& png) {
    int w = 0, h = 0, channels = 0;
    // Asking for 3 channels fixes the buffer at w x h x 3 bytes whatever the file holds.
    std::unique_ptr<unsigned char, void (*)(void*)> data(stbi_load(png.c_str(), &w, &h, &channels, 3),
                                                         stbi_image_free);
    if (!data) throw std::runtime_error(png.string() + ": cannot read the picture: " + stbi_failure_reason());
    Picture p;
    p.Width = w;
    p.Height = h;
    p.Rgb.assign(data.get(), data.get() + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    return p;
}

// There is no range check; callers must keep x and y inside the picture.
glm::vec3 Picture::At(int x, int y) const {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 3;
    return glm::vec3(Rgb[i], Rgb[i + 1], Rgb[i + 2]) / 255.0f;
}

glm::vec3 ParseHex(const std::string& hex) {
    const std::string digits = hex.substr(hex.size() >= 7 && hex[0] == '#' ? 1 : 0, 6);
    const unsigned long v = std::stoul(digits, nullptr, 16);
    return glm::vec3((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF) / 255.0f;
}

std::string PixelClassifier::Classify(glm::vec3 pixel) const {
    if (pixel.r + pixel.g + pixel.b < MinBrightness * 3.0f) return "other";
    const glm::vec3 c = Chroma(pixel);
    const ReferenceColour* best = nullptr;
    // Starting at the limit with a strict comparison rejects references at or beyond it; on a tie
    // the one added first wins.
    float bestDistance = MaxDistance;
    for (const ReferenceColour& r : _refs) {
        const float d = glm::length(Chroma(r.Colour) - c);
        if (d < bestDistance) {
            bestDistance = d;
            best = &r;
        }
    }
    return best ? best->Class : "other";
}

std::map<std::string, int> PixelClassifier::Count(const Picture& picture, int x0, int y0, int x1,
                                                  int y1) const {
    std::map<std::string, int> counts;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            ++counts[Classify(picture.At(x, y))];
    return counts;
}

int PixelClassifier::DistinctColours(const Picture& picture) {
    std::set<int> seen;
    // Dropping 3 bits merges near shades: 200 and 207 both become 25.
    for (std::size_t i = 0; i + 2 < picture.Rgb.size(); i += 3)
        seen.insert((picture.Rgb[i] >> 3) << 10 | (picture.Rgb[i + 1] >> 3) << 5 | (picture.Rgb[i + 2] >> 3));
    return static_cast<int>(seen.size());
}

} // namespace WindowTests
