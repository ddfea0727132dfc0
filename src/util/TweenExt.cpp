/*
 * Evaluates one easing operation at a given t for a float, or for a vector by running the float
 * version on x, y and z separately.
 */
#include "util/TweenExt.h"

#include "util/VectorExt.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Util {

float TweenExt::DoOperation(TweenType type, float from, float to, float t) {
    switch (type) {
    case TweenType::MoveTowards:
        return VectorExt::MoveTowards(from, to, t);
    case TweenType::Lerp:
        return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
    case TweenType::InOutBack: {
        const float u = 2.0f * std::min(t, 1.0f);
        // The first half starts by moving away from the goal: at t = 0.25, u is 0.5 and the factor
        // is 0.125 * (1.797 - 2.595), about -0.1.
        if (u < 1.0f) return from + (to - from) * 0.5f * u * u * (BackInOutS1 * u - BackInOutS);
        const float w = u - 2.0f;
        return from + (to - from) * 0.5f * (w * w * (BackInOutS1 * w + BackInOutS) + 2.0f);
    }
    }
    throw std::invalid_argument("TweenExt::DoOperation: unknown tween type " +
                                std::to_string(static_cast<int>(type)));
}

// With MoveTowards, t therefore limits the step on each axis, not its whole length.
glm::vec3 TweenExt::DoOperation(TweenType type, const glm::vec3& from, const glm::vec3& to, float t) {
    return {DoOperation(type, from.x, to.x, t), DoOperation(type, from.y, to.y, t),
            DoOperation(type, from.z, to.z, t)};
}

} // namespace Util
