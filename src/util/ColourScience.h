#pragma once
// Colour arithmetic for checking that colours stay apart for every player:
// sRGB <-> linear RGB, simulated dichromat vision (the full-severity
// protanopia, deuteranopia and tritanopia matrices of Machado, Oliveira and
// Fernandes, 2009, applied to linear RGB), CIE L*a*b* (D65) and the CIEDE2000
// colour difference. Pure functions: no state, no allocation.
#include <glm/vec3.hpp>

#include <array>

namespace Util {

enum class ColourVision { Normal, Protanopia, Deuteranopia, Tritanopia };

struct ColourScience {
    // Every vision a palette must serve, normal first.
    static constexpr std::array<ColourVision, 4> AllVisions{
        ColourVision::Normal, ColourVision::Protanopia, ColourVision::Deuteranopia, ColourVision::Tritanopia};

    // One sRGB channel in [0, 1] to linear light and back (the piecewise sRGB curve).
    static float SrgbToLinear(float c);
    static float LinearToSrgb(float c);
    static glm::vec3 SrgbToLinear(const glm::vec3& srgb);
    static glm::vec3 LinearToSrgb(const glm::vec3& linear);

    // What a viewer with this vision sees of a linear colour, clamped to [0, 1].
    static glm::vec3 Simulate(const glm::vec3& linear, ColourVision vision);

    // CIE L*a*b* (D65 white) of a linear colour: L in [0, 100].
    static glm::vec3 LinearToLab(const glm::vec3& linear);

    // The CIEDE2000 difference of two Lab colours (kL = kC = kH = 1).
    static double Ciede2000(const glm::dvec3& lab1, const glm::dvec3& lab2);

    // CIEDE2000 between two sRGB colours as a viewer with this vision sees them.
    static double Difference(const glm::vec3& srgb1, const glm::vec3& srgb2, ColourVision vision);
    // The smallest of Difference over AllVisions: how far apart the pair stays for everyone.
    static double WorstDifference(const glm::vec3& srgb1, const glm::vec3& srgb2);
};

} // namespace Util
