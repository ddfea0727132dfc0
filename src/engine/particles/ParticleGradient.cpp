/*
 * Builds colour gradients whose keys are sorted by time at construction, keeping the given order
 * for equal times, and blends them on request.
 */
#include "engine/particles/ParticleGradient.h"

#include "engine/particles/KeyedLerp.h"

#include <algorithm>

namespace Engine::Particles {

ColorGradient::ColorGradient(std::vector<Key> keys) : _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.Time < b.Time; });
}

ColorGradient ColorGradient::FromColors(const std::vector<glm::vec4>& colors) {
    std::vector<Key> keys;
    keys.reserve(colors.size());
    // Three colours land at 0, 0.5 and 1; a lone colour divides by 1 instead of 0, so its key sits
    // at time 0.
    const float last = colors.size() > 1 ? static_cast<float>(colors.size() - 1) : 1.0f;
    for (std::size_t i = 0; i < colors.size(); ++i)
        keys.push_back({static_cast<float>(i) / last, colors[i]});
    return ColorGradient(std::move(keys));
}

glm::vec4 ColorGradient::Evaluate(float t) const {
    return LerpKeys(_keys, t, glm::vec4(1.0f), [](const Key& k) { return k.Color; });
}

} // namespace Engine::Particles
