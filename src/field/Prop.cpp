/*
 * Keeps a prop's renderers in two lists that AddRenderer fills together: plain pointers for
 * applying a property block, and records with the starting material and tint flag for swapping
 * materials. A fade overwrites the materials, and RestoreRenderers puts them back from the
 * records. Decommission restores before the pool takes the prop, so the next user gets the initial
 * looks. The registered factory builds a prop with one renderer from a JSON record.
 */
#include "field/Prop.h"

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/scene/Transform.h"
#include "field/MaterialBlockLookup.h"

namespace Field {

void Prop::Awake() {
    _gameObject = &Object();
    _transform = &GetTransform();
}

void Prop::OnDestroy() {
    RemoveFromPool();
}

// Call this before any fade: slot 0 is sampled here, and a transparent material found there would
// become the one restored later.
void Prop::AddRenderer(Engine::Renderer& renderer, bool hasColor) {
    _renderers.push_back(&renderer);
    _initialRenderData.push_back({&renderer, renderer.SharedMaterial(0), hasColor});
}

void Prop::AttachTo(Engine::Transform& parent) {
    Engine::Transform& t = GetTransform();
    t.SetParent(&parent, false);
    t.ResetLocal();
}

// Call this after AttachTo, which resets the local pose and would wipe the offset.
void Prop::SetOffset(const glm::vec3& offset) {
    GetTransform().SetLocalPosition(offset);
}

void Prop::SetMatPropBlock(const Engine::MaterialPropertyBlock& block) {
    MaterialBlockLookup::SetMatPropBlock(_renderers, block);
}

void Prop::SetRenderersToTransparent(const Engine::Material* transparentColorMat,
                                     const Engine::Material* transparentMat) {
    // Only slot 0 is swapped, matching the one slot that AddRenderer remembers and
    // RestoreRenderers writes back.
    for (const RenderData& d : _initialRenderData)
        d.Renderer->SetSharedMaterial(0, d.HasColor ? transparentColorMat : transparentMat);
}

void Prop::RestoreRenderers() {
    for (const RenderData& d : _initialRenderData) {
        // SetMatPropBlock reaches untinted renderers too, so their block is dropped here; tinted
        // ones keep theirs until another is applied.
        if (!d.HasColor) d.Renderer->ClearPropertyBlock();
        d.Renderer->SetSharedMaterial(0, d.Material);
    }
}

void Prop::Commission() {
    Object().SetActive(true);
}

void Prop::Decommission() {
    RestoreRenderers();
    Object().SetActive(false);
    ReturnToPool();
}

void Prop::RegisterTemplateKind(Engine::TemplateRegistry& templates, const Engine::ModelLibrary& models) {
    // The factory holds models by reference, so the library must outlive every use of it.
    templates.RegisterFactory(
        TemplateKind,
        [&models](Engine::Scene& scene, const nlohmann::json& record,
                  Engine::SceneObject* parent) -> Engine::SceneObject& {
            // The record is checked in full before CreateObject, so a bad one throws without
            // leaving a half-built object in the scene.
            const auto model = record.find("model");
            if (model == record.end() || !model->is_string())
                throw Engine::TemplateError("Prop template: \"model\" must name a model, found " +
                                            record.dump());
            const Engine::Model* m = models.Find(model->get<std::string>());
            if (!m) throw Engine::TemplateError("Prop template: no model named " + model->dump());
            const auto hasColor = record.find("hasColor");
            if (hasColor != record.end() && !hasColor->is_boolean())
                throw Engine::TemplateError("Prop template: \"hasColor\" must be true or false, found " +
                                            hasColor->dump());

            Engine::SceneObject& root = scene.CreateObject(m->Name(), parent);
            auto& renderer = root.AddComponent<Engine::MeshRenderer>();
            renderer.SetModel(*m);
            // The model is set first, so the remembered material is the one in place after that. A
            // record without "hasColor" counts as tinted.
            root.AddComponent<Prop>().AddRenderer(renderer,
                                                  hasColor == record.end() || hasColor->get<bool>());
            return root;
        });
}

} // namespace Field
