/*
 * Links a mesh and its materials to the object's transform, and turns them into one draw per
 * sub-mesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Graphics.h"
#include "engine/render/Model.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// Keeps pointers into the model, so the model must outlive its use here. Materials are gathered in
// slot order, which is also sub-mesh order.
void MeshRenderer::SetModel(const Model& model) {
    _mesh = &model.GetMesh();
    std::vector<const Material*> materials;
    for (int i = 0; i < static_cast<int>(model.Slots().size()); ++i)
        materials.push_back(&model.DefaultMaterial(i));
    SetSharedMaterials(std::move(materials));
}

BoundingSphere MeshRenderer::WorldBounds() const {
    if (!_mesh) return {GetTransform().Position(), 0.0f};
    const glm::mat4 m = GetTransform().LocalToWorldMatrix();
    // A sphere cannot stretch unevenly, so the largest scale is used: (1, -3, 2) triples the
    // radius.
    const glm::vec3 s = glm::abs(GetTransform().LossyScale());
    return {glm::vec3(m * glm::vec4(_mesh->Bounds().Center, 1.0f)),
            _mesh->Bounds().Radius * std::max(s.x, std::max(s.y, s.z))};
}

void MeshRenderer::SubmitDraws(Graphics& graphics) {
    if (!_mesh) return;
    const glm::mat4 m = GetTransform().LocalToWorldMatrix();
    // Sub-meshes beyond the last material are not drawn, nor are those whose material is null.
    const int n = std::min(_mesh->SubMeshCount(), MaterialCount());
    for (int i = 0; i < n; ++i) {
        const Material* mat = SharedMaterial(i);
        if (mat)
            graphics.DrawMesh(*_mesh, m, *mat, Layer, nullptr, i, BlockFor(i), CastShadows, ReceiveShadows);
    }
}

} // namespace Engine
