#pragma once
#include "engine/app/Random.h"

namespace Field {

// The engine's shared generator in the shape the designer-data draw helpers
// take (an object with Range members), so their draws stay on the one seeded sequence.
struct SharedRandom {
    int Range(int min, int max) { return Engine::Random::Range(min, max); }
    float Range(float min, float max) { return Engine::Random::Range(min, max); }
};

} // namespace Field
