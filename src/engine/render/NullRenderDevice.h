#pragma once
// Headless back end: draws nothing, remembers every call of the current frame
// so tests and benchmarks can check what would have reached the GPU.
#include "engine/render/RenderDevice.h"

namespace Engine {

enum class RecordedDrawKind : std::uint8_t { Mesh, Instanced, Dynamic };

// One recorded draw call.
struct RecordedDraw {
    RecordedDrawKind Kind = RecordedDrawKind::Mesh;
    PassTarget Target = PassTarget::BackBuffer;
    int Pass = 0;             // index of the pass in the frame
    std::uint64_t MeshId = 0; // 0 for dynamic draws
    int SubMesh = 0;
    int Instances = 0;
    std::uint64_t Triangles = 0;
    ShaderKind Shader = ShaderKind::Lit;
    BlendMode Blend = BlendMode::Opaque;
    bool ReceiveShadows = false;
    glm::vec4 Color{1.0f};
    std::uint64_t TextureId = 0;
    TextureMode Mode = TextureMode::Color;
    glm::vec3 FirstTranslation{0.0f}; // translation of the first matrix (mesh draws)
};

class NullRenderDevice final : public RenderDevice {
public:
    explicit NullRenderDevice(int width = 540, int height = 960);

    const DeviceCaps& Caps() const override { return _caps; }
    // Pretends to be a device with or without GPU instancing.
    void SetInstancingSupported(bool supported) { _caps.Instancing = supported; }
    bool ReadBackBuffer(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

    // Draws and passes of the frame in progress (or the last one after EndFrame).
    const std::vector<RecordedDraw>& Draws() const { return _draws; }
    const std::vector<PassDesc>& Passes() const { return _passes; }
    const FrameUniforms& LastUniforms() const { return _uniforms; }

protected:
    void OnBeginFrame() override;
    void OnBeginPass(const PassDesc& pass) override;
    void OnSetFrameUniforms(const FrameUniforms& uniforms) override { _uniforms = uniforms; }
    void OnDrawMesh(const MeshDrawState& state, const glm::mat4& model) override;
    void OnDrawMeshInstanced(const MeshDrawState& state, const glm::mat4* models, int count) override;
    void OnDrawDynamic(const DynamicDraw& draw) override;
    void OnEndFrame() override {}

private:
    RecordedDraw FromState(RecordedDrawKind kind, const MeshDrawState& state, const glm::mat4& first,
                           int count) const;
    DeviceCaps _caps;
    std::vector<RecordedDraw> _draws;
    std::vector<PassDesc> _passes;
    FrameUniforms _uniforms;
};

} // namespace Engine
