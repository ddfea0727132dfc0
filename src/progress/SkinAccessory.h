#pragma once
// An optional extra on a skin's model (a beacon, a flag): pooled, hung at
// the model's accessory attachment, and wearing the model's look.
#include "engine/scene/Behaviour.h"
#include "engine/scene/IGenericPoolElement.h"
#include "progress/SkinRenderers.h"

#include <vector>

namespace Engine {
class Material;
class MaterialPropertyBlock;
class Renderer;
class Transform;
} // namespace Engine

namespace Progress {

class SkinAccessory : public Engine::Behaviour, public Engine::IGenericPoolElement {
public:
    // ---- designer fields
    std::vector<Engine::Renderer*> _renderers;

    // Parents it under parent with zero local position, no rotation and unit scale.
    void AttachTo(Engine::Transform& parent);
    // Every renderer onto mat; null: their own materials.
    void SetRenderersTo(const Engine::Material* mat);
    void SetMatPropBlock(const Engine::MaterialPropertyBlock& block);
    // The model it hangs on switches these with its own.
    SkinRenderers& Looks() { return _looks; }
    const SkinRenderers& Looks() const { return _looks; }

    bool IsAvailable() const override { return false; }
    void Commission() override;
    void Decommission() override;

protected:
    void Awake() override;

private:
    SkinRenderers _looks;
};

} // namespace Progress
