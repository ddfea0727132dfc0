#pragma once
// Reads a screenshot and sorts its pixels into named reference colours by
// chromaticity (colour with brightness divided out), so lit and shaded faces
// of one material land in the same class.
#include <glm/vec3.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace WindowTests {

struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<unsigned char> Rgb; // top row first

    // Throws std::runtime_error naming the file when it cannot be read.
    static Picture Load(const std::filesystem::path& png);
    glm::vec3 At(int x, int y) const; // 0..1
};

struct ReferenceColour {
    std::string Class;
    glm::vec3 Colour; // 0..1
};

// "#RRGGBB" to 0..1.
glm::vec3 ParseHex(const std::string& hex);

class PixelClassifier {
public:
    void Add(std::string className, glm::vec3 colour) { _refs.push_back({std::move(className), colour}); }
    // The class of the nearest reference by chromaticity, or "other" when none is
    // within maxDistance or the pixel is too dark to have a reliable colour.
    std::string Classify(glm::vec3 pixel) const;
    // Pixels of each class inside the rectangle [x0, x1) x [y0, y1) (rows from the top).
    std::map<std::string, int> Count(const Picture& picture, int x0, int y0, int x1, int y1) const;
    // Distinct colours (quantised to 5 bits per channel) in the picture.
    static int DistinctColours(const Picture& picture);

    float MaxDistance = 0.035f;
    float MinBrightness = 0.12f;

private:
    std::vector<ReferenceColour> _refs;
};

} // namespace WindowTests
