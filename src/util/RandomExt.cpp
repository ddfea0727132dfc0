#include "util/RandomExt.h"

#include "engine/app/Random.h"

#include <algorithm>
#include <cmath>

namespace Util {

glm::vec3 RandomExt::OnUnitSphere() {
    // Uniform height and longitude give a uniform point (Archimedes' hat-box theorem).
    const float z = Engine::Random::Range(-1.0f, 1.0f);
    const float phi = Engine::Random::Range(0.0f, 6.2831855f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

} // namespace Util
