#pragma once
// Reading a value between time-ordered keys: the first key's value before the
// first, the last key's after the last, a straight line in between. Curves and
// colour gradients over a particle's life share it.
#include <cstddef>
#include <vector>

namespace Engine::Particles {

// keys sorted by their Time; valueOf(key) gives a key's value; empty when there are no keys.
template <class Key, class Value, class ValueOf>
Value LerpKeys(const std::vector<Key>& keys, float t, const Value& empty, ValueOf valueOf) {
    if (keys.empty()) return empty;
    if (t <= keys.front().Time) return valueOf(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& b = keys[i];
        if (t > b.Time) continue;
        const Key& a = keys[i - 1];
        const float span = b.Time - a.Time;
        const float f = span > 0.0f ? (t - a.Time) / span : 1.0f;
        return valueOf(a) + (valueOf(b) - valueOf(a)) * f;
    }
    return valueOf(keys.back());
}

} // namespace Engine::Particles
