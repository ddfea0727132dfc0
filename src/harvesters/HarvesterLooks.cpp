/*
 * Holds one property block with colour and alpha and hands it to body, reel and trucks. Configure
 * comes first, since the other methods work through the pointers it stores. The trucks are not
 * remembered: callers pass the current ones with each change, and Dress brings a newly added truck
 * up to date.
 */
#include "harvesters/HarvesterLooks.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "harvesters/HarvesterReel.h"
#include "harvesters/TruckPart.h"
#include "harvesters/TruckTrail.h"

namespace Harvesters {

namespace {

const Engine::ShaderPropertyId AlphaId = Engine::PropertyToId("_Alpha");

} // namespace

void HarvesterLooks::Configure(TruckPart& body, Engine::MeshRenderer* skinRenderer,
                               const Engine::ModelLibrary* models, HarvesterReel& reel) {
    _body = &body;
    _skinRenderer = skinRenderer;
    _models = models;
    _reel = &reel;
}

void HarvesterLooks::SetModel(const std::string& model) {
    if (!_skinRenderer || !_models || model.empty() || model == _model) return;
    _skinRenderer->SetModel(_models->Get(model));
    _model = model;
    // Restoring after a see-through spell goes back to the new model's materials.
    for (PartRenderData& d : _body->RenderData())
        if (d.Renderer == _skinRenderer) d.Materials = _skinRenderer->SharedMaterials();
}

void HarvesterLooks::SetColor(const glm::vec4& color, std::span<TruckTrail* const> trucks) {
    _color = color;
    _colorBlock.SetColor(Engine::ShaderIds::Color, color);
    // Renderers copy blocks in: every change is handed out again.
    ApplyBodyBlock();
    float alpha = 1.0f;
    // Leaves the 1 in place while no alpha has been set, so tinting before the first SetAlpha
    // keeps the reel opaque, and tinting later keeps its current alpha.
    _colorBlock.TryGetFloat(AlphaId, alpha);
    _reel->SetAlpha(_colorBlock, alpha);
    for (TruckTrail* truck : trucks)
        truck->SetMatBlock(&_colorBlock);
}

void HarvesterLooks::SetAlpha(float alpha, std::span<TruckTrail* const> trucks) {
    _colorBlock.SetFloat(AlphaId, alpha);
    // Any value below 1, even 0.99, needs the see-through materials; 1 or more puts the captured
    // ones back.
    if (alpha < 1.0f)
        _body->SetRenderersToTransparent();
    else
        _body->RestoreRenderers();
    ApplyBodyBlock();
    _reel->SetAlpha(_colorBlock, alpha);
    for (TruckTrail* truck : trucks)
        truck->SetAlpha(_colorBlock, alpha);
}

void HarvesterLooks::Dress(TruckTrail& truck) const {
    truck.SetMatBlock(&_colorBlock);
    truck.SetAlpha(_colorBlock, 1.0f);
}

void HarvesterLooks::ApplyBodyBlock() {
    for (const PartRenderData& d : _body->RenderData()) {
        if (!d.HasColor) continue;
        // A slot of 0 or more limits the tint to that material slot; a negative one tints the
        // whole renderer.
        if (_body->ColorSlot() >= 0)
            d.Renderer->SetPropertyBlock(_colorBlock, _body->ColorSlot());
        else
            d.Renderer->SetPropertyBlock(_colorBlock);
    }
}

} // namespace Harvesters
