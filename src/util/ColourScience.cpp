/*
 * Measures how far apart two sRGB colours look under a given colour vision. Each colour is turned
 * into linear light, passed through a vision matrix, converted to Lab and compared by CIEDE2000;
 * WorstDifference keeps the smallest result. The order matters, because the matrices and the Lab
 * conversion both expect linear values.
 */
#include "util/ColourScience.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Util {

namespace {

// Rows of the full-severity simulation matrices (linear RGB in, linear RGB out).
constexpr float Protan[3][3] = {{0.152286f, 1.052583f, -0.204868f},
                                {0.114503f, 0.786281f, 0.099216f},
                                {-0.003882f, -0.048116f, 1.051998f}};
constexpr float Deutan[3][3] = {{0.367322f, 0.860646f, -0.227968f},
                                {0.280085f, 0.672501f, 0.047413f},
                                {-0.011820f, 0.042940f, 0.968881f}};
constexpr float Tritan[3][3] = {{1.255528f, -0.076749f, -0.178779f},
                                {-0.078411f, 0.930809f, 0.147602f},
                                {0.004733f, 0.691367f, 0.303900f}};

// Each row of the three matrices sums to about 1, so a grey with equal channels comes out
// unchanged apart from rounding.
glm::vec3 Apply(const float (&m)[3][3], const glm::vec3& c) {
    glm::vec3 out;
    for (int r = 0; r < 3; ++r)
        out[r] = m[r][0] * c.r + m[r][1] * c.g + m[r][2] * c.b;
    return out;
}

double Rad(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}
double Deg(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

// Hue angle in degrees, [0, 360); 0 for a neutral colour.
double Hue(double a, double b) {
    if (a == 0.0 && b == 0.0) return 0.0;
    const double h = Deg(std::atan2(b, a));
    return h < 0.0 ? h + 360.0 : h;
}

// Rises from 0 for greys towards 1 for vivid colours; at a chroma of 25 it is the square root of
// one half, about 0.707.
double Pow7Ratio(double c) {
    const double c7 = std::pow(c, 7.0);
    return std::sqrt(c7 / (c7 + 6103515625.0)); // 25^7
}

} // namespace

float ColourScience::SrgbToLinear(float c) {
    // The straight piece near black also takes negative input, so pow never gets a negative base.
    // An input of 0.5 gives about 0.214.
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float ColourScience::LinearToSrgb(float c) {
    return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

glm::vec3 ColourScience::SrgbToLinear(const glm::vec3& s) {
    return {SrgbToLinear(s.r), SrgbToLinear(s.g), SrgbToLinear(s.b)};
}

glm::vec3 ColourScience::LinearToSrgb(const glm::vec3& l) {
    return {LinearToSrgb(l.r), LinearToSrgb(l.g), LinearToSrgb(l.b)};
}

glm::vec3 ColourScience::Simulate(const glm::vec3& linear, ColourVision vision) {
    glm::vec3 out = linear;
    switch (vision) {
    case ColourVision::Normal:
        break;
    case ColourVision::Protanopia:
        out = Apply(Protan, linear);
        break;
    case ColourVision::Deuteranopia:
        out = Apply(Deutan, linear);
        break;
    case ColourVision::Tritanopia:
        out = Apply(Tritan, linear);
        break;
    }
    // The matrices can leave the range: pure red through Protan gets a blue of -0.003882, which
    // becomes 0 here. Normal vision is clamped too.
    return glm::clamp(out, glm::vec3(0.0f), glm::vec3(1.0f));
}

glm::vec3 ColourScience::LinearToLab(const glm::vec3& c) {
    // Linear sRGB to XYZ, then relative to the D65 white.
    const double x = (0.4124564 * c.r + 0.3575761 * c.g + 0.1804375 * c.b) / 0.95047;
    const double y = 0.2126729 * c.r + 0.7151522 * c.g + 0.0721750 * c.b;
    const double z = (0.0193339 * c.r + 0.1191920 * c.g + 0.9503041 * c.b) / 1.08883;
    constexpr double Delta = 6.0 / 29.0;
    const auto f = [](double t) {
        // The straight piece replaces the cube root near zero, where its slope would grow without
        // limit. Both pieces give 6/29 at the joint, and black gives 4/29, which makes L exactly
        // 116 * 4/29 - 16 = 0.
        return t > Delta * Delta * Delta ? std::cbrt(t) : t / (3.0 * Delta * Delta) + 4.0 / 29.0;
    };
    const double fx = f(x), fy = f(y), fz = f(z);
    return {static_cast<float>(116.0 * fy - 16.0), static_cast<float>(500.0 * (fx - fy)),
            static_cast<float>(200.0 * (fy - fz))};
}

double ColourScience::Ciede2000(const glm::dvec3& lab1, const glm::dvec3& lab2) {
    const double L1 = lab1.x, a1 = lab1.y, b1 = lab1.z;
    const double L2 = lab2.x, a2 = lab2.y, b2 = lab2.z;
    // a* is stretched for low-chroma colours before chroma and hue are taken.
    const double cMean = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2.0;
    // Falls from 0.5 for greys towards 0 for vivid colours, so a* grows by up to half.
    const double g = 0.5 * (1.0 - Pow7Ratio(cMean));
    const double a1p = (1.0 + g) * a1, a2p = (1.0 + g) * a2;
    const double c1p = std::hypot(a1p, b1), c2p = std::hypot(a2p, b2);
    const double h1p = Hue(a1p, b1), h2p = Hue(a2p, b2);

    const double dLp = L2 - L1;
    const double dCp = c2p - c1p;
    double dhp = 0.0;
    // A neutral colour has no hue, so its hue difference stays 0. Otherwise the shorter arc is
    // taken: hues 350 and 10 give -340, which becomes 20.
    if (c1p * c2p != 0.0) {
        dhp = h2p - h1p;
        if (dhp > 180.0)
            dhp -= 360.0;
        else if (dhp < -180.0)
            dhp += 360.0;
    }
    const double dHp = 2.0 * std::sqrt(c1p * c2p) * std::sin(Rad(dhp / 2.0));

    const double lMean = (L1 + L2) / 2.0;
    const double cpMean = (c1p + c2p) / 2.0;
    // Mean hue, going the short way round the circle.
    double hMean = h1p + h2p;
    // Hues 350 and 10 average to 0, not 180. When one colour is neutral its hue is 0, so the plain
    // sum is already the other colour's hue.
    if (c1p * c2p != 0.0) {
        if (std::abs(h1p - h2p) <= 180.0)
            hMean = (h1p + h2p) / 2.0;
        else if (h1p + h2p < 360.0)
            hMean = (h1p + h2p + 360.0) / 2.0;
        else
            hMean = (h1p + h2p - 360.0) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(Rad(hMean - 30.0)) + 0.24 * std::cos(Rad(2.0 * hMean)) +
                     0.32 * std::cos(Rad(3.0 * hMean + 6.0)) - 0.20 * std::cos(Rad(4.0 * hMean - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
    const double rc = 2.0 * Pow7Ratio(cpMean);
    const double l50 = (lMean - 50.0) * (lMean - 50.0);
    const double sl = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sc = 1.0 + 0.045 * cpMean;
    const double sh = 1.0 + 0.015 * cpMean * t;
    const double rt = -std::sin(Rad(2.0 * dTheta)) * rc;
    const double l = dLp / sl, c = dCp / sc, h = dHp / sh;
    // The last term couples chroma and hue, mostly for mean hues near 275, and can be negative.
    // The root stays real because dTheta is at most 30 and rc below 2, which keeps the size of rt
    // under 1.74, short of the 2 needed to outweigh c * c + h * h.
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

double ColourScience::Difference(const glm::vec3& srgb1, const glm::vec3& srgb2, ColourVision vision) {
    const glm::vec3 lab1 = LinearToLab(Simulate(SrgbToLinear(srgb1), vision));
    const glm::vec3 lab2 = LinearToLab(Simulate(SrgbToLinear(srgb2), vision));
    return Ciede2000(glm::dvec3(lab1), glm::dvec3(lab2));
}

double ColourScience::WorstDifference(const glm::vec3& srgb1, const glm::vec3& srgb2) {
    double worst = Difference(srgb1, srgb2, ColourVision::Normal);
    for (ColourVision v : AllVisions)
        worst = std::min(worst, Difference(srgb1, srgb2, v));
    return worst;
}

} // namespace Util
