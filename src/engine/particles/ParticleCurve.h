#pragma once
// A curve of one value over a 0..1 parameter: keys of time and value, linearly
// blended, flat outside the keys. An empty curve is 1 everywhere (a size
// multiplier that changes nothing).
#include <utility>
#include <vector>

namespace Engine::Particles {

class Curve {
public:
    // 8 bytes.
    struct Key {
        float Time = 0.0f;
        float Value = 1.0f;
    };

    Curve() = default;
    explicit Curve(std::vector<Key> keys);
    // The straight line from (0, from) to (1, to).
    static Curve Linear(float from, float to) { return Curve({{0.0f, from}, {1.0f, to}}); }

    const std::vector<Key>& Keys() const { return _keys; }
    bool Empty() const { return _keys.empty(); }
    float Evaluate(float t) const;

private:
    std::vector<Key> _keys;
};

} // namespace Engine::Particles
