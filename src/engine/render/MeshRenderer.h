#pragma once
// Draws a mesh at its object's transform: sub-mesh i with shared material i.
#include "engine/render/Renderer.h"

namespace Engine {

class Mesh;
class Model;

class MeshRenderer : public Renderer {
public:
    void SetMesh(const Mesh* mesh) { _mesh = mesh; }
    const Mesh* GetMesh() const { return _mesh; }
    // The model's mesh with its default material in every slot.
    void SetModel(const Model& model);

    BoundingSphere WorldBounds() const override;
    void SubmitDraws(Graphics& graphics) override;

private:
    const Mesh* _mesh = nullptr;
};

} // namespace Engine
