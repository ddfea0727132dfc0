#include "engine/render/Model.h"

namespace Engine {

Model::Model(std::string name, std::vector<ModelSlot> slots, MeshData data, bool doubleSided, bool unlit)
    : _name(std::move(name)), _slots(std::move(slots)) {
    // Every slot gets its sub-mesh even when no primitive uses it, so slot index
    // and sub-mesh index always agree.
    while (data.SubMeshes.size() < _slots.size())
        data.SubMeshes.push_back({static_cast<std::uint32_t>(data.Indices.size()), 0});
    _mesh = std::make_unique<Mesh>(_name, std::move(data));
    for (const ModelSlot& s : _slots) {
        auto m = std::make_unique<Material>(_name + "/" + s.Name, unlit ? ShaderKind::Unlit : ShaderKind::Lit,
                                            BlendMode::Opaque, s.Color);
        m->DoubleSided = doubleSided;
        _materials.push_back(std::move(m));
    }
}

int Model::SlotIndex(const std::string& slot) const {
    for (std::size_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].Name == slot) return static_cast<int>(i);
    return -1;
}

} // namespace Engine
