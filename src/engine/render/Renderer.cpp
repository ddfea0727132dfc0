#include "engine/render/Renderer.h"

#include "engine/render/Graphics.h"

#include <algorithm>

namespace Engine {

const Material* Renderer::SharedMaterial(int index) const {
    return (index >= 0 && index < MaterialCount()) ? _materials[index] : nullptr;
}

void Renderer::SetSharedMaterial(int index, const Material* material) {
    if (index < 0) return;
    if (index >= MaterialCount()) _materials.resize(index + 1, nullptr);
    _materials[index] = material;
}

void Renderer::SetAllSharedMaterials(const Material* material) {
    std::fill(_materials.begin(), _materials.end(), material);
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    _block = block;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
    if (materialIndex < 0) return;
    if (materialIndex >= static_cast<int>(_slotBlocks.size())) _slotBlocks.resize(materialIndex + 1);
    _slotBlocks[materialIndex] = block;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
    out = _block;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const {
    if (materialIndex >= 0 && materialIndex < static_cast<int>(_slotBlocks.size()))
        out = _slotBlocks[materialIndex];
    else
        out.Clear();
}

bool Renderer::HasPropertyBlock() const {
    if (!_block.IsEmpty()) return true;
    return std::any_of(_slotBlocks.begin(), _slotBlocks.end(), [](const auto& b) { return !b.IsEmpty(); });
}

void Renderer::ClearPropertyBlock() {
    _block.Clear();
    // An empty slot block counts as none; clearing rather than dropping the
    // slots keeps their storage for the next block set on them.
    for (MaterialPropertyBlock& b : _slotBlocks)
        b.Clear();
}

const MaterialPropertyBlock* Renderer::BlockFor(int materialIndex) const {
    if (materialIndex >= 0 && materialIndex < static_cast<int>(_slotBlocks.size()) &&
        !_slotBlocks[materialIndex].IsEmpty())
        return &_slotBlocks[materialIndex];
    return _block.IsEmpty() ? nullptr : &_block;
}

void Renderer::OnEnable() {
    _graphics = Graphics::Current();
    if (_graphics) _graphics->AddSource(this);
}

void Renderer::OnDisable() {
    // Only unregister from the graphics still running: a renderer disabled
    // after its graphics went away (scene torn down later) has nothing to undo.
    if (_graphics && _graphics == Graphics::Current()) _graphics->RemoveSource(this);
    _graphics = nullptr;
}

} // namespace Engine
