#pragma once
// OpenGL 3.3 core / OpenGL ES 3.0 back end through libepoxy. Needs a current GL
// context (the Window makes one) for its whole life; create it after the window
// and destroy it before.
#include "engine/render/RenderDevice.h"

#include <memory>

namespace Engine {

class GlRenderDevice final : public RenderDevice {
public:
    // gles: the context is OpenGL ES 3.0 (shaders get the ES version line).
    // Throws std::runtime_error when the context is too old or a shader fails.
    explicit GlRenderDevice(bool gles = false, int shadowMapSize = 1024);
    ~GlRenderDevice() override;

    const DeviceCaps& Caps() const override { return _caps; }
    int ShadowMapSize() const override { return _shadowSize; }
    bool ReadBackBuffer(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

    // Text of the GL version and renderer strings, for logs.
    std::string Description() const;

protected:
    void OnBeginFrame() override;
    void OnBeginPass(const PassDesc& pass) override;
    void OnSetFrameUniforms(const FrameUniforms& uniforms) override;
    void OnDrawMesh(const MeshDrawState& state, const glm::mat4& model) override;
    void OnDrawMeshInstanced(const MeshDrawState& state, const glm::mat4* models, int count) override;
    void OnDrawDynamic(const DynamicDraw& draw) override;
    void OnEndFrame() override;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    DeviceCaps _caps;
    int _shadowSize;
};

} // namespace Engine
