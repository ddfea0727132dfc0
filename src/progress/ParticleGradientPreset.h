#pragma once
// A named colour gradient for particles (the destruction colours of a skin):
// designer colour stops, read back as a particle colour gradient.
#include "engine/particles/ParticleGradient.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace Progress {

class ParticleGradientPreset {
public:
    ParticleGradientPreset() = default;
    ParticleGradientPreset(std::string name, const std::vector<glm::vec4>& colors)
        : _name(std::move(name)), _colors(colors),
          _gradient(Engine::Particles::ColorGradient::FromColors(colors)) {}

    const std::string& Name() const { return _name; }
    const std::vector<glm::vec4>& Colors() const { return _colors; }
    // The stops evenly spread from 0 to 1.
    const Engine::Particles::ColorGradient& Gradient() const { return _gradient; }

private:
    std::string _name;
    std::vector<glm::vec4> _colors;
    Engine::Particles::ColorGradient _gradient;
};

} // namespace Progress
