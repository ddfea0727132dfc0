/*
 * Sorts a curve's keys by time once, on construction, so Evaluate can blend neighbours; keys with
 * equal times keep the order given.
 */
#include "engine/particles/ParticleCurve.h"

#include "engine/particles/KeyedLerp.h"

#include <algorithm>

namespace Engine::Particles {

Curve::Curve(std::vector<Key> keys) : _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.Time < b.Time; });
}

float Curve::Evaluate(float t) const {
    return LerpKeys(_keys, t, 1.0f, [](const Key& k) { return k.Value; });
}

} // namespace Engine::Particles
