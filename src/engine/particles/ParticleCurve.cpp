#include "engine/particles/ParticleCurve.h"

#include <algorithm>

namespace Engine::Particles {

Curve::Curve(std::vector<Key> keys) : _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.Time < b.Time; });
}

float Curve::Evaluate(float t) const {
    if (_keys.empty()) return 1.0f;
    if (t <= _keys.front().Time) return _keys.front().Value;
    for (std::size_t i = 1; i < _keys.size(); ++i) {
        const Key& b = _keys[i];
        if (t > b.Time) continue;
        const Key& a = _keys[i - 1];
        const float span = b.Time - a.Time;
        const float f = span > 0.0f ? (t - a.Time) / span : 1.0f;
        return a.Value + (b.Value - a.Value) * f;
    }
    return _keys.back().Value;
}

} // namespace Engine::Particles
