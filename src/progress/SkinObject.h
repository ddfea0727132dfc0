#pragma once
// A skin's harvester model as a pooled scene object, for every place that
// shows a skin on its own (the main menu's harvester, skin previews): the
// model's renderers and their three looks (own, see-through, locked), where
// a first truck would hook on, and an optional pooled accessory.
#include "engine/scene/Behaviour.h"
#include "engine/scene/IGenericPoolElement.h"
#include "progress/SkinRenderers.h"

#include <string>
#include <vector>

namespace Engine {
class Material;
class MaterialPropertyBlock;
class Renderer;
class Transform;
} // namespace Engine

namespace Progress {

class EngineAnimation;
class SkinAccessory;

class SkinObject : public Engine::Behaviour, public Engine::IGenericPoolElement {
public:
    // ---- designer fields
    // Template of the accessory (a SkinAccessory); empty: none.
    std::string _skinAccessoryPrefab;
    // The see-through twin of the model's materials.
    const Engine::Material* _transparentMat = nullptr;
    Engine::Transform* _trailAnchor = nullptr;
    Engine::Transform* _accessoryAttachment = nullptr;
    std::vector<Engine::Renderer*> _renderers;
    // Wheel spinners: switched, never driven, from here.
    std::vector<Engine::Behaviour*> _wheelRotator;
    // The bobbing engine part, started and stopped with the engine.
    EngineAnimation* _engineAnimation = nullptr;
    // Renderers of parts fitted onto the body (the engine part): locked and restored with it,
    // never tinted with the body's colour.
    std::vector<Engine::Renderer*> _partRenderers;
    bool _canAttachAccessory = false;

    Engine::Transform& TrailAnchor() const;
    SkinAccessory* GetSkinAccessory() const { return _skinAccessory; }
    const SkinRenderers& Looks() const { return _looks; }

    // Shows or hides the model.
    void Toggle(bool state);
    // Parents it under parent with zero local position, no rotation and unit scale.
    void AttachTo(Engine::Transform& parent);
    // Block on every renderer (and the accessory); alpha >= 1: own materials, below: see-through.
    void SetAlpha(const Engine::MaterialPropertyBlock& block, float alpha);
    void RestoreRenderers();
    void SetRenderersToTransparent();
    void SetRenderersToLocked(const Engine::Material* mat);
    void StopWheelRotators();
    void StartEngine();
    void StopEngine();
    bool EngineRunning() const { return _engineRunning; }

    bool IsAvailable() const override { return false; }
    // Takes the accessory (when it may have one), restores the own look and shows the model.
    void Commission() override;
    // Gives the accessory back, hides the model and returns to the pool.
    void Decommission() override;

protected:
    void Awake() override;

private:
    SkinRenderers _looks;
    SkinRenderers _partLooks;
    SkinAccessory* _skinAccessory = nullptr;
    bool _engineRunning = false;
};

} // namespace Progress
