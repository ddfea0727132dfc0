#pragma once
// The crop model shown on a truck: a pooled object whose renderers can be
// tinted with a property block, faded out through transparent materials and
// restored to their initial looks when the prop goes back to its pool.
#include "engine/scene/Behaviour.h"
#include "engine/scene/IGenericPoolElement.h"

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <vector>

namespace Engine {
class Material;
class MaterialPropertyBlock;
class ModelLibrary;
class Renderer;
class SceneObject;
class TemplateRegistry;
class Transform;
} // namespace Engine

namespace Field {

// A renderer of a prop with the looks it starts from.
struct RenderData {
    Engine::Renderer* Renderer = nullptr;
    const Engine::Material* Material = nullptr; // the renderer's initial shared material
    bool HasColor = false;                      // the renderer is tinted by a property block
};

class Prop : public Engine::Behaviour, public Engine::IGenericPoolElement {
public:
    // Template kind registered by RegisterTemplateKind.
    static constexpr const char* TemplateKind = "Prop";

    // Parents the prop to parent with a zero local pose (position zero, identity rotation, unit scale).
    void AttachTo(Engine::Transform& parent);
    // Sets the local position.
    void SetOffset(const glm::vec3& offset);
    // Applies block to every material slot of every renderer, at once.
    void SetMatPropBlock(const Engine::MaterialPropertyBlock& block);
    // Fades: tinted renderers take transparentColorMat, the others transparentMat.
    void SetRenderersToTransparent(const Engine::Material* transparentColorMat,
                                   const Engine::Material* transparentMat);
    // Back to the initial looks: untinted renderers lose their block, every renderer its initial material.
    void RestoreRenderers();

    // Authoring: adds a renderer of the prop, remembering its current shared material as the initial one.
    void AddRenderer(Engine::Renderer& renderer, bool hasColor);
    const std::vector<RenderData>& InitialRenderData() const { return _initialRenderData; }

    // Pool element: activates the object.
    void Commission() override;
    // Restores the renderers, deactivates the object and gives it back to its pool.
    void Decommission() override;
    // A prop is given back by its truck, never by the auto-return check.
    bool IsAvailable() const override { return false; }

    // Registers the template kind "Prop": a record {"model": name, "hasColor": bool}
    // builds an object drawing that model of models, with a Prop over its renderer.
    static void RegisterTemplateKind(Engine::TemplateRegistry& templates, const Engine::ModelLibrary& models);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::SceneObject* _gameObject = nullptr;
    Engine::Transform* _transform = nullptr;
    std::vector<Engine::Renderer*> _renderers;
    std::vector<RenderData> _initialRenderData;
};

} // namespace Field
