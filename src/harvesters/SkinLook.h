#pragma once
// What a harvester wears: its body, reel and truck models, colour, wheel flag
// and skin id. A harvester without a skin wears its template's default look.
#include <glm/vec4.hpp>

#include <string>

namespace Progress {
class ParticleGradientPreset;
}

namespace Harvesters {

struct SkinLook {
    // Skin id (SkinIdData on the entity).
    std::string Id;
    // Model of the body, by model-library name.
    std::string Model;
    // Model of the reel, by model-library name; empty: the template's reel.
    std::string ReelModel;
    // Template of its trucks' body model; empty: the template's truck body.
    std::string TruckModel;
    // Tint shared by body, reel and trucks ("_Color").
    glm::vec4 Color{1.0f};
    // Whether the break-apart model shows wheel debris.
    bool HasWheels = true;
    // Colours of the wreck's fire and debris; nullptr: the emitters' own.
    const Progress::ParticleGradientPreset* DestructionGradient = nullptr;
};

} // namespace Harvesters
