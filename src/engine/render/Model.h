#pragma once
// A procedural model: one mesh with a sub-mesh per colour slot, plus a default
// opaque material per slot. Renderers may swap or recolour the materials.
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A named colour slot: sub-mesh i of the model's mesh is drawn with slot i's material.
struct ModelSlot {
    std::string Name;
    glm::vec4 Color{1.0f};
};

class Model {
public:
    Model(std::string name, std::vector<ModelSlot> slots, MeshData data, bool doubleSided, bool unlit);

    const std::string& Name() const { return _name; }
    const Mesh& GetMesh() const { return *_mesh; }
    const std::vector<ModelSlot>& Slots() const { return _slots; }
    // Sub-mesh index of a slot; -1 when the model has no slot of that name.
    int SlotIndex(const std::string& slot) const;
    // The default material of slot i (opaque, the slot's colour).
    const Material& DefaultMaterial(int slot) const { return *_materials.at(slot); }
    std::uint32_t TriangleCount() const { return _mesh->TriangleCount(); }

private:
    std::string _name;
    std::vector<ModelSlot> _slots;
    std::unique_ptr<Mesh> _mesh;
    std::vector<std::unique_ptr<Material>> _materials;
};

} // namespace Engine
