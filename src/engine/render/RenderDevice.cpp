/*
 * Checks and counts each draw, then hands it to the backend hook, so the counters mean the same
 * for every backend. BeginFrame zeroes them, and EndFrame publishes them as the last frame's. The
 * target set by BeginPass decides whether a draw counts as a shadow draw, so a pass has to be
 * begun before its draws.
 */
#include "engine/render/RenderDevice.h"

#include "engine/render/Mesh.h"

#include <stdexcept>

namespace Engine {

void RenderDevice::SetBackBufferSize(int width, int height) {
    // At least one pixel each way: 0 x 0 is stored as 1 x 1, so a ratio of the sides never divides
    // by zero.
    _backBuffer = {width > 0 ? width : 1, height > 0 ? height : 1};
}

void RenderDevice::BeginFrame() {
    _stats = {};
    // Keeps a target left over from the previous frame from affecting draws made before the first
    // pass.
    _target = PassTarget::BackBuffer;
    OnBeginFrame();
}

void RenderDevice::BeginPass(const PassDesc& pass) {
    _target = pass.Target;
    ++_stats.Passes;
    OnBeginPass(pass);
}

void RenderDevice::DrawMesh(const MeshDrawState& state, const glm::mat4& model) {
    if (!state.DrawMesh) return;
    ++_stats.DrawCalls;
    if (_target == PassTarget::ShadowMap) ++_stats.ShadowDrawCalls;
    ++_stats.Instances;
    _stats.Triangles += state.DrawMesh->TriangleCount(state.SubMesh);
    OnDrawMesh(state, model);
}

void RenderDevice::DrawMeshInstanced(const MeshDrawState& state, const glm::mat4* models, int count) {
    if (!state.DrawMesh || count <= 0) return;
    // Tested before any counter changes, so a rejected call leaves the statistics as they were.
    if (count > Caps().MaxInstancesPerDraw)
        throw std::invalid_argument("DrawMeshInstanced: " + std::to_string(count) + " instances, at most " +
                                    std::to_string(Caps().MaxInstancesPerDraw) + " per call");
    ++_stats.DrawCalls;
    ++_stats.InstancedDrawCalls;
    if (_target == PassTarget::ShadowMap) ++_stats.ShadowDrawCalls;
    _stats.Instances += static_cast<std::uint64_t>(count);
    _stats.Triangles += std::uint64_t(state.DrawMesh->TriangleCount(state.SubMesh)) * count;
    if (SupportsInstancing()) {
        OnDrawMeshInstanced(state, models, count);
    } else {
        // A caller that ignores SupportsInstancing still gets a correct picture.
        _stats.DrawCalls += static_cast<std::uint32_t>(count - 1);
        // One plain draw per matrix: 5 matrices give 5 draw calls, 1 counted above and 4 added
        // here.
        for (int i = 0; i < count; ++i)
            OnDrawMesh(state, models[i]);
    }
}

void RenderDevice::DrawDynamic(const DynamicDraw& draw) {
    if (draw.IndexCount <= 0 || !draw.Vertices || !draw.Indices) return;
    ++_stats.DrawCalls;
    ++_stats.DynamicDrawCalls;
    // Three indices make a triangle; leftovers are not counted, so 7 indices give 2.
    _stats.Triangles += static_cast<std::uint64_t>(draw.IndexCount / 3);
    OnDrawDynamic(draw);
}

void RenderDevice::EndFrame() {
    OnEndFrame();
    _lastStats = _stats;
}

} // namespace Engine
