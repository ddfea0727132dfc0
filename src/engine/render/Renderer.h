#pragma once
// Base of the components that draw a scene object: shared materials (one per
// sub-mesh), material property blocks (for the whole renderer or one material
// slot), render layer and shadow switches. While enabled and active it hands
// its draws to Graphics::Current() every frame.
#include "engine/render/BoundingSphere.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/RenderLayer.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace Engine {

class Graphics;
class Material;

class Renderer : public Behaviour, public IRenderSource {
public:
    int Layer = RenderLayer::Default;
    bool CastShadows = true;
    bool ReceiveShadows = true;

    // ---- shared materials
    int MaterialCount() const { return static_cast<int>(_materials.size()); }
    // Material of slot index; nullptr when the slot is empty or missing.
    const Material* SharedMaterial(int index = 0) const;
    const std::vector<const Material*>& SharedMaterials() const { return _materials; }
    // Sets slot index, growing the list as needed.
    void SetSharedMaterial(int index, const Material* material);
    void SetSharedMaterial(const Material* material) { SetSharedMaterial(0, material); }
    // Copied into the renderer's own list, whose room is kept (a material swap allocates nothing).
    void SetSharedMaterials(const std::vector<const Material*>& materials) {
        _materials.assign(materials.begin(), materials.end());
    }
    // Puts one material into every existing slot (a fade-out swap).
    void SetAllSharedMaterials(const Material* material);

    // ---- property blocks (copied in; an empty block counts as none)
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
    // Copies the renderer-wide block (or that of a slot) into out; out is cleared when there is none.
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    void GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const;
    bool HasPropertyBlock() const;
    // Removes every block, renderer-wide and per slot (keeping their room for the next ones).
    void ClearPropertyBlock();
    // The block a slot draws with: its own, else the renderer-wide one, else nullptr.
    const MaterialPropertyBlock* BlockFor(int materialIndex) const;

    // Bounds in world space, as of now.
    virtual BoundingSphere WorldBounds() const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Graphics* _graphics = nullptr;
    std::vector<const Material*> _materials;
    MaterialPropertyBlock _block;
    std::vector<MaterialPropertyBlock> _slotBlocks; // empty block: slot has none
};

} // namespace Engine
