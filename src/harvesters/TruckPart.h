#pragma once
// Base of the harvester and of each truck: a pooled scene behaviour that is
// registered with HarvesterObjSystem while in play, and whose renderers can be
// switched to see-through materials and back.
#include "engine/scene/Behaviour.h"
#include "engine/scene/IGenericPoolElement.h"
#include "harvesters/RenderSwap.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Engine {
class Material;
class Renderer;
class SceneObject;
class Transform;
} // namespace Engine

namespace Harvesters {

class TruckPart : public Engine::Behaviour, public Engine::IGenericPoolElement {
public:
    // World position of the part.
    virtual glm::vec3 Position() const;
    // Moves the part in the world without any further rule.
    void SetWorldPosition(const glm::vec3& position);

    // Hook run before the first frame (empty here).
    virtual void OnFirstFrame() {}
    // Hook run when the part is created (empty here).
    virtual void OnCreated() {}
    // Death of the part, leaving dropValue of harvest behind (empty here).
    virtual void Explode(std::int64_t dropValue) { (void)dropValue; }
    // Clearing away after death (empty here).
    virtual void PostExplode() {}
    // Shows or hides the part (here: the whole scene object).
    virtual void SetActive(bool bActive);

    // Pool element: registers in HarvesterObjSystem and activates the object.
    void Commission() override;
    // Unregisters, deactivates and goes back to the pool.
    void Decommission() override;
    // Parts are given back by their owners, never by the auto-return check.
    bool IsAvailable() const override { return false; }

    // Every captured renderer back on its own material (untinted ones lose their block).
    void RestoreRenderers();
    // Captured renderers on the transparent materials (tinted ones on _transparentColorMat).
    void SetRenderersToTransparent();
    // Authoring: captures a renderer with its current material.
    void AddRenderer(Engine::Renderer& renderer, bool hasColor);
    // The captured renderers with the materials they are restored to.
    std::vector<PartRenderData>& RenderData() { return _initialRenderData; }
    // Material slot a tinted renderer takes the colour block on; -1: every slot.
    int ColorSlot() const { return _colorSlot; }

    Engine::SceneObject& GameObject() const { return *_gameObject; }
    Engine::Transform& CachedTransform() const { return *_transform; }

protected:
    // Set by the derived part's Configure.
    // Material of untinted renderers while transparent.
    const Engine::Material* _transparentMat = nullptr;
    // Material of tinted renderers while transparent.
    const Engine::Material* _transparentColorMat = nullptr;
    // Each renderer's own material, captured for restoring.
    std::vector<PartRenderData> _initialRenderData;
    // Renderers excluded from material swaps.
    std::vector<Engine::Renderer*> _ignoreRenderers;
    int _colorSlot = -1;

    void Awake() override;
    void Start() override { OnFirstFrame(); }
    void OnDestroy() override;

    Engine::SceneObject* _gameObject = nullptr;
    Engine::Transform* _transform = nullptr;
};

} // namespace Harvesters
