#pragma once
// Random shapes the engine's generator lacks, drawn from it (main thread only).
#include <glm/vec3.hpp>

namespace Util {

struct RandomExt {
    // A uniform point on the unit sphere (two draws).
    static glm::vec3 OnUnitSphere();
};

} // namespace Util
