/*
 * Records what the base class passes to its hooks: a pass is stored as given, a draw becomes one
 * RecordedDraw that points back to its pass by index. Passes and draws build up until the next
 * frame begins. The public calls in RenderDevice have already dropped null meshes and empty
 * instance lists, and the code here relies on that.
 */
#include "engine/render/NullRenderDevice.h"

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace Engine {

NullRenderDevice::NullRenderDevice(int width, int height) {
    _caps.Backend = "null";
    SetBackBufferSize(width, height);
}

bool NullRenderDevice::ReadBackBuffer(std::vector<std::uint8_t>&, int&, int&) {
    // The output arguments stay untouched; SaveScreenshot turns this result into an exception.
    return false;
}

void NullRenderDevice::OnBeginFrame() {
    // Cleared at the start, not the end, of a frame so the finished frame can still be inspected.
    _draws.clear();
    _passes.clear();
}

void NullRenderDevice::OnBeginPass(const PassDesc& pass) {
    _passes.push_back(pass);
}

RecordedDraw NullRenderDevice::FromState(RecordedDrawKind kind, const MeshDrawState& state,
                                         const glm::mat4& first, int count) const {
    RecordedDraw d;
    d.Kind = kind;
    d.Target = CurrentTarget();
    // Index of the latest pass begun, or -1 when a draw comes before any pass.
    d.Pass = static_cast<int>(_passes.size()) - 1;
    d.MeshId = state.DrawMesh->Id();
    d.SubMesh = state.SubMesh;
    d.Instances = count;
    // Widened to 64 bits before multiplying: 12 triangles times 1000 instances records 12000.
    d.Triangles = std::uint64_t(state.DrawMesh->TriangleCount(state.SubMesh)) * count;
    d.Shader = state.Shader;
    d.Blend = state.Blend;
    d.ReceiveShadows = state.ReceiveShadows;
    d.Color = state.Color;
    d.TextureId = state.MainTexture ? state.MainTexture->Id() : 0;
    // Matrices are column-major, so column 3 holds the translation.
    d.FirstTranslation = glm::vec3(first[3]);
    return d;
}

void NullRenderDevice::OnDrawMesh(const MeshDrawState& state, const glm::mat4& model) {
    _draws.push_back(FromState(RecordedDrawKind::Mesh, state, model, 1));
}

void NullRenderDevice::OnDrawMeshInstanced(const MeshDrawState& state, const glm::mat4* models, int count) {
    _draws.push_back(FromState(RecordedDrawKind::Instanced, state, models[0], count));
}

void NullRenderDevice::OnDrawDynamic(const DynamicDraw& draw) {
    RecordedDraw d;
    d.Kind = RecordedDrawKind::Dynamic;
    d.Target = CurrentTarget();
    d.Pass = static_cast<int>(_passes.size()) - 1;
    d.Instances = 1;
    d.Triangles = static_cast<std::uint64_t>(draw.IndexCount / 3);
    d.Shader = ShaderKind::Unlit;
    d.Blend = BlendMode::Transparent;
    d.TextureId = draw.MainTexture ? draw.MainTexture->Id() : 0;
    d.Mode = draw.Mode;
    if (draw.VertexCount > 0) {
        const auto& c = draw.Vertices[0].Color;
        // Only the first vertex's colour is kept, scaled from bytes to 0..1: 255 becomes 1.0, 51
        // becomes 0.2.
        d.Color = glm::vec4(c[0], c[1], c[2], c[3]) / 255.0f;
    }
    _draws.push_back(d);
}

} // namespace Engine
