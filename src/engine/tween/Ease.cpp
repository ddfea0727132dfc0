#include "engine/tween/Ease.h"

#include <cmath>

namespace Engine::Tweening {

namespace {

constexpr float Pi = 3.14159265358979f;

// Four parabolas of equal steepness, each shifted to its own lowest point. The added constants
// make neighbours meet at 1: at t = 1/2.75 the first gives 7.5625 / 7.5625 = 1, and the second
// gives 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Pow(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}

float In(float t, int n) {
    return Pow(t, n);
}
// In turned half a circle about the centre: for t = 0.25 and n = 2 it gives 1 - 0.5625 = 0.4375.
float Out(float t, int n) {
    return 1.0f - Pow(1.0f - t, n);
}
// The factor 2^(n-1) makes the halves meet at 0.5: for n = 3, 4 * 0.125 = 0.5, and the second half
// starts at 1 - 1/2.
float InOut(float t, int n) {
    return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) / 2.0f;
}

} // namespace

float Evaluate(Ease ease, float t) {
    // Returning the ends directly keeps them exact. The InExpo formula alone would give 2^-10,
    // about 0.001, at t = 0.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // c3 is c1 + 1 so that InBack ends at c3 - c1 = 1.
    constexpr float c1 = BackOvershoot, c2 = BackInOutOvershoot, c3 = c1 + 1.0f;
    constexpr float c4 = 2.0f * Pi / 3.0f, c5 = 2.0f * Pi / 4.5f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * Pi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * Pi / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(Pi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
        return In(t, 2);
    case Ease::OutQuad:
        return Out(t, 2);
    case Ease::InOutQuad:
        return InOut(t, 2);
    case Ease::InCubic:
        return In(t, 3);
    case Ease::OutCubic:
        return Out(t, 3);
    case Ease::InOutCubic:
        return InOut(t, 3);
    case Ease::InQuart:
        return In(t, 4);
    case Ease::OutQuart:
        return Out(t, 4);
    case Ease::InOutQuart:
        return InOut(t, 4);
    case Ease::InQuint:
        return In(t, 5);
    case Ease::OutQuint:
        return Out(t, 5);
    case Ease::InOutQuint:
        return InOut(t, 5);
    case Ease::InExpo:
        return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
    case Ease::InElastic:
        return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
    case Ease::OutElastic:
        // A sine wave that fades as t grows and settles on 1. The 0.75 offset is a quarter of the
        // wave's period of 3, so the sine starts at -1 and the curve at -1 + 1 = 0.
        return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
    case Ease::InOutElastic:
        return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f
                        : std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5) / 2.0f + 1.0f;
    case Ease::InBack:
        return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: {
        float u = t - 1.0f;
        return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    case Ease::InOutBack: {
        // u runs from 0 to 2 and w from -1 to 0 in the second half; both formulas give 0.5 at u =
        // 1, whatever the overshoot.
        float u = 2.0f * t;
        if (u < 1.0f) return 0.5f * u * u * ((c2 + 1.0f) * u - c2);
        float w = u - 2.0f;
        return 0.5f * (w * w * ((c2 + 1.0f) * w + c2) + 2.0f);
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        // Each half is a full bounce at double speed and half height, mirrored in the first half.
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    // Count is not a curve; like any value outside the enum, it falls through to the linear
    // result.
    case Ease::Count:
        break;
    }
    return t;
}

static constexpr const char* Names[] = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic",  "OutElastic", "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce"};
// Catches a missing or extra name at compile time, but not two names in the wrong order.
static_assert(sizeof(Names) / sizeof(Names[0]) == static_cast<std::size_t>(Ease::Count));

bool Overshoots(Ease ease) {
    return ease >= Ease::InElastic && ease <= Ease::InOutBounce;
}

const char* ToString(Ease ease) {
    auto i = static_cast<std::size_t>(ease);
    return i < static_cast<std::size_t>(Ease::Count) ? Names[i] : "?";
}

// The match is exact and case-sensitive, and out is left unchanged when no name fits.
bool TryParseEase(std::string_view name, Ease& out) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(Ease::Count); ++i) {
        if (name == Names[i]) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

} // namespace Engine::Tweening
