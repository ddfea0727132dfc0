#pragma once
// The drawing back end. Two implementations: GlRenderDevice (OpenGL 3.3 core /
// OpenGL ES 3.0) and NullRenderDevice (headless, records what it is asked to
// draw). Everything above the device (culling, batching, sorting, shadows) is
// the same for both, so headless runs and tests exercise the real draw path.
//
// The public draw calls count draws and triangles, then hand over to the
// backend's On* hooks.
#include "engine/render/Material.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class Mesh;
class Texture;

// What the device can do.
struct DeviceCaps {
    bool Instancing = true;
    int MaxInstancesPerDraw = 1023;
    bool ShadowMaps = true;
    std::string Backend;
};

// Counters of one frame.
struct RenderStats {
    std::uint32_t DrawCalls = 0; // every draw call, all passes
    std::uint32_t InstancedDrawCalls = 0;
    std::uint32_t ShadowDrawCalls = 0;  // of DrawCalls, those into the shadow map
    std::uint32_t DynamicDrawCalls = 0; // sprites and interface geometry
    std::uint64_t Triangles = 0;
    std::uint64_t Instances = 0; // mesh instances drawn (1 per plain draw)
    std::uint32_t Passes = 0;
};

enum class PassTarget : std::uint8_t { BackBuffer, ShadowMap };

// One pass: where to draw and what to clear first. Viewport in pixels from the
// bottom left of the target.
struct PassDesc {
    PassTarget Target = PassTarget::BackBuffer;
    glm::ivec4 Viewport{0, 0, 0, 0};
    bool ClearColor = false;
    bool ClearDepth = false;
    glm::vec4 ClearColorValue{0.0f, 0.0f, 0.0f, 1.0f};
};

// A directional light as the shaders see it.
struct LightUniform {
    glm::vec3 Direction{0.0f, -1.0f, 0.0f};
    glm::vec3 Color{1.0f};
};

// Values shared by every draw of a pass.
struct FrameUniforms {
    glm::mat4 ViewProjection{1.0f};
    glm::vec3 CameraPosition{0.0f};
    glm::vec3 Ambient{0.4f};
    LightUniform Lights[2];
    int LightCount = 0;
    bool ShadowsOn = false;
    glm::mat4 ShadowViewProjection{1.0f};
};

// Everything a mesh draw needs besides its matrices.
struct MeshDrawState {
    const Mesh* DrawMesh = nullptr;
    int SubMesh = 0;
    ShaderKind Shader = ShaderKind::Lit;
    BlendMode Blend = BlendMode::Opaque;
    bool DoubleSided = false;
    bool ReceiveShadows = true;
    glm::vec4 Color{1.0f};
    const Texture* MainTexture = nullptr;
};

// Vertex of sprites and interface geometry. Edge is the distance-field
// threshold (128 = the glyph outline; lower values thicken, for outlines). 28 bytes.
struct DynamicVertex {
    glm::vec3 Position{0.0f};
    glm::vec2 Uv{0.0f};
    std::uint8_t Color[4] = {255, 255, 255, 255};
    std::uint8_t Edge = 128;
    std::uint8_t Padding[3] = {0, 0, 0};
};

// How the texture of a dynamic draw is read: as colour, or as a signed distance
// field in alpha (font atlases; a texel of 255 reads as solid at any Edge).
enum class TextureMode : std::uint8_t { Color, DistanceField };

struct DynamicDraw {
    const DynamicVertex* Vertices = nullptr;
    int VertexCount = 0;
    const std::uint32_t* Indices = nullptr;
    int IndexCount = 0;
    const Texture* MainTexture = nullptr; // nullptr: plain white
    TextureMode Mode = TextureMode::Color;
    bool DepthTest = false;
    glm::mat4 Transform{1.0f}; // vertex position to clip space
    bool Scissor = false;
    glm::ivec4 ScissorRect{0}; // pixels from the bottom left
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual const DeviceCaps& Caps() const = 0;
    // Whether instanced draws may be used: the device can, and nobody switched it off.
    bool SupportsInstancing() const { return Caps().Instancing && _instancingAllowed; }
    // Forces the per-instance path (low-end devices, tests of the fallback).
    void SetInstancingAllowed(bool allowed) { _instancingAllowed = allowed; }

    // Size of the back buffer in pixels; the platform sets it when the window changes.
    void SetBackBufferSize(int width, int height);
    glm::ivec2 BackBufferSize() const { return _backBuffer; }
    virtual int ShadowMapSize() const { return 1024; }

    void BeginFrame();
    void BeginPass(const PassDesc& pass);
    void SetFrameUniforms(const FrameUniforms& uniforms) { OnSetFrameUniforms(uniforms); }
    void DrawMesh(const MeshDrawState& state, const glm::mat4& model);
    // Up to Caps().MaxInstancesPerDraw matrices in one call; more is a programming error.
    void DrawMeshInstanced(const MeshDrawState& state, const glm::mat4* models, int count);
    void DrawDynamic(const DynamicDraw& draw);
    void EndFrame();

    // Reads the back buffer as RGBA, top row first. False when the backend has none.
    virtual bool ReadBackBuffer(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;

    // Counters of the frame being drawn, and of the last finished frame.
    const RenderStats& FrameStats() const { return _stats; }
    const RenderStats& LastFrameStats() const { return _lastStats; }

protected:
    virtual void OnBeginFrame() = 0;
    virtual void OnBeginPass(const PassDesc& pass) = 0;
    virtual void OnSetFrameUniforms(const FrameUniforms& uniforms) = 0;
    virtual void OnDrawMesh(const MeshDrawState& state, const glm::mat4& model) = 0;
    virtual void OnDrawMeshInstanced(const MeshDrawState& state, const glm::mat4* models, int count) = 0;
    virtual void OnDrawDynamic(const DynamicDraw& draw) = 0;
    virtual void OnEndFrame() = 0;

    PassTarget CurrentTarget() const { return _target; }

private:
    bool _instancingAllowed = true;
    glm::ivec2 _backBuffer{540, 960};
    PassTarget _target = PassTarget::BackBuffer;
    RenderStats _stats;
    RenderStats _lastStats;
};

} // namespace Engine
