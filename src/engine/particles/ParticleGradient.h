#pragma once
// A colour gradient over a particle's life (or over any 0..1 parameter): keys of
// time and colour, linearly blended, held flat before the first key and after
// the last. An empty gradient is plain white.
#include <glm/vec4.hpp>

#include <vector>

namespace Engine::Particles {

class ColorGradient {
public:
    // One colour at a time in [0, 1]. 20 bytes.
    struct Key {
        float Time = 0.0f;
        glm::vec4 Color{1.0f};
    };

    ColorGradient() = default;
    explicit ColorGradient(std::vector<Key> keys);
    // Evenly spaced keys from first (time 0) to last (time 1); one colour is a flat gradient.
    static ColorGradient FromColors(const std::vector<glm::vec4>& colors);
    static ColorGradient Constant(const glm::vec4& color) { return ColorGradient({{0.0f, color}}); }

    // Keys sorted by time.
    const std::vector<Key>& Keys() const { return _keys; }
    bool Empty() const { return _keys.empty(); }
    glm::vec4 Evaluate(float t) const;

private:
    std::vector<Key> _keys;
};

} // namespace Engine::Particles
