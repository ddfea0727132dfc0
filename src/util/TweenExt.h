#pragma once
// The game's easing operations by number, as designer data names them.
#include <glm/vec3.hpp>

namespace Util {

enum class TweenType : int {
    MoveTowards = 0, // from moved towards to by at most t
    Lerp = 1,        // straight blend, t clamped to [0, 1]
    InOutBack = 5,   // back ease in-out: overshoots slightly at both ends
};

struct TweenExt {
    // The overshoot of the back ease in-out (1.70158 × 1.525 as a 32-bit float) and that plus 1.
    static constexpr float BackInOutS = 2.5949094f;
    static constexpr float BackInOutS1 = 3.5949094f;

    // One operation at t; an unknown type is an argument error.
    static float DoOperation(TweenType type, float from, float to, float t);
    // The same per component.
    static glm::vec3 DoOperation(TweenType type, const glm::vec3& from, const glm::vec3& to, float t);
};

} // namespace Util
