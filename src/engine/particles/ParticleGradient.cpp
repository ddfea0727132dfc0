#include "engine/particles/ParticleGradient.h"

#include <algorithm>

namespace Engine::Particles {

ColorGradient::ColorGradient(std::vector<Key> keys) : _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.Time < b.Time; });
}

ColorGradient ColorGradient::FromColors(const std::vector<glm::vec4>& colors) {
    std::vector<Key> keys;
    keys.reserve(colors.size());
    const float last = colors.size() > 1 ? static_cast<float>(colors.size() - 1) : 1.0f;
    for (std::size_t i = 0; i < colors.size(); ++i)
        keys.push_back({static_cast<float>(i) / last, colors[i]});
    return ColorGradient(std::move(keys));
}

glm::vec4 ColorGradient::Evaluate(float t) const {
    if (_keys.empty()) return glm::vec4(1.0f);
    if (t <= _keys.front().Time) return _keys.front().Color;
    for (std::size_t i = 1; i < _keys.size(); ++i) {
        const Key& b = _keys[i];
        if (t > b.Time) continue;
        const Key& a = _keys[i - 1];
        const float span = b.Time - a.Time;
        const float f = span > 0.0f ? (t - a.Time) / span : 1.0f;
        return a.Color + (b.Color - a.Color) * f;
    }
    return _keys.back().Color;
}

} // namespace Engine::Particles
