#pragma once
// How a harvester looks: the body model it wears, the colour and alpha block
// shared by body, reel and trucks, and the switch of its renderers to
// see-through materials and back.
#include "engine/render/MaterialPropertyBlock.h"

#include <glm/vec4.hpp>

#include <span>
#include <string>

namespace Engine {
class MeshRenderer;
class ModelLibrary;
} // namespace Engine

namespace Harvesters {

class HarvesterReel;
class TruckPart;
class TruckTrail;

class HarvesterLooks {
public:
    // The parts it dresses: the body (its captured renderers), the renderer of the
    // body model with the models it can wear (both optional), and the reel.
    void Configure(TruckPart& body, Engine::MeshRenderer* skinRenderer, const Engine::ModelLibrary* models,
                   HarvesterReel& reel);

    // Wears the body model of that name; an empty name, or the one worn, changes nothing.
    void SetModel(const std::string& model);
    // Tints body, reel and trucks.
    void SetColor(const glm::vec4& color, std::span<TruckTrail* const> trucks);
    // Alpha of body, reel and trucks; below 1 they switch to see-through materials.
    void SetAlpha(float alpha, std::span<TruckTrail* const> trucks);
    // A new truck takes the block, fully opaque.
    void Dress(TruckTrail& truck) const;

    const glm::vec4& Color() const { return _color; }
    const Engine::MaterialPropertyBlock& ColorBlock() const { return _colorBlock; }
    // The body model worn; empty until SetModel changed it.
    const std::string& Model() const { return _model; }

private:
    void ApplyBodyBlock();

    TruckPart* _body = nullptr;
    Engine::MeshRenderer* _skinRenderer = nullptr;
    const Engine::ModelLibrary* _models = nullptr;
    HarvesterReel* _reel = nullptr;
    Engine::MaterialPropertyBlock _colorBlock;
    glm::vec4 _color{0.0f};
    std::string _model;
};

} // namespace Harvesters
