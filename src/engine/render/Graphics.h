#pragma once
// Draws a frame: collects the draws of one frame (immediate calls and
// registered sources), then for each enabled camera in Depth order culls them
// by layer mask and view volume, draws opaque geometry, transparent geometry
// back to front, camera-facing sprites and overlays. Quality level 1 adds a
// shadow pass; level 0 draws without shadows.
//
// Sections: registration; immediate draws; the frame.
#include "engine/render/BoundingSphere.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/RenderLayer.h"
#include "engine/render/SpriteQuad.h"

#include <glm/mat4x4.hpp>

#include <vector>

namespace Engine {

class Camera;
class CullingGroup;
class QualitySettings;
class Light;
class Mesh;

class Graphics {
public:
    // Largest instanced draw; one slot less than that is what batches fill (1022).
    static constexpr int MaxInstancesPerDraw = 1023;

    explicit Graphics(RenderDevice& device);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // The graphics of the running application: set by the first live instance,
    // cleared when it is destroyed.
    static Graphics* Current();

    RenderDevice& Device() { return _device; }
    // The device query the instanced renderers use to pick their draw path.
    bool SupportsInstancing() const { return _device.SupportsInstancing(); }

    // ---- registration (not owned; remove before destroying)
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    const std::vector<Camera*>& Cameras() const { return _cameras; }
    void AddLight(Light* light);
    void RemoveLight(Light* light);
    // Culling groups are evaluated against their camera once per rendered frame.
    void AddCullingGroup(CullingGroup* group);
    void RemoveCullingGroup(CullingGroup* group);
    void AddSource(IRenderSource* source);
    void RemoveSource(IRenderSource* source);
    void AddOverlay(IRenderOverlay* overlay);
    void RemoveOverlay(IRenderOverlay* overlay);

    // 1: shadow map on; 0: no shadows. Values above 1 act as 1, below 0 as 0.
    void SetQualityLevel(int level);
    int QualityLevel() const { return _quality; }
    // Takes the level from the application's quality settings at every frame (nullptr: stop).
    void FollowQuality(const QualitySettings* settings) { _qualitySource = settings; }

    // ---- immediate draws, valid for the next Render() only
    // One mesh; camera nullptr means every camera whose mask holds the layer.
    void DrawMesh(const Mesh& mesh, const glm::mat4& matrix, const Material& material, int layer,
                  const Camera* camera = nullptr, int subMesh = 0,
                  const MaterialPropertyBlock* block = nullptr, bool castShadows = true,
                  bool receiveShadows = true);
    // Up to 1023 instances of one mesh in one draw call (matrices are copied).
    // Throws std::invalid_argument above 1023.
    void DrawMeshInstanced(const Mesh& mesh, int subMesh, const Material& material, const glm::mat4* matrices,
                           int count, const MaterialPropertyBlock* block, bool castShadows,
                           bool receiveShadows, int layer, const Camera* camera = nullptr);
    // Camera-facing quads with one material and one texture (nullptr: the
    // material's); each quad's colour is multiplied with the material's (or the
    // block's) "_Color". Drawn after transparent meshes, without writing depth.
    void DrawSprites(const Material& material, const SpriteQuad* quads, int count, int layer,
                     const Camera* camera = nullptr, TextureMode mode = TextureMode::Color,
                     const Texture* texture = nullptr, const MaterialPropertyBlock* block = nullptr);

    // ---- the frame
    // Draws everything queued since the last call, then empties the queue.
    void Render();
    // Drops the queued draws without drawing (a frame skipped on purpose).
    void DiscardQueued();
    std::size_t QueuedDrawCount() const { return _draws.size(); }
    // The view-projection of the shadow map in the last frame (identity when none).
    const glm::mat4& ShadowViewProjection() const { return _shadowViewProjection; }

private:
    // A queued mesh draw. 96 bytes.
    struct QueuedDraw {
        const Mesh* DrawMesh;
        const Material* DrawMaterial;
        const Texture* MainTexture;
        const Camera* OnlyCamera;
        glm::vec4 Color;
        BoundingSphere Bounds;
        std::uint32_t FirstMatrix;
        std::uint32_t MatrixCount;
        std::int32_t SubMesh;
        LayerMask Layer;
        bool CastShadows;
        bool ReceiveShadows;
        bool Instanced;
    };
    // A queued sprite call.
    struct QueuedSprites {
        const Material* DrawMaterial;
        const Texture* MainTexture;
        const Camera* OnlyCamera;
        glm::vec4 Tint;
        std::uint32_t First;
        std::uint32_t Count;
        LayerMask Layer;
        TextureMode Mode;
    };
    struct SortKey {
        float Distance;
        std::uint64_t A, B;
        std::uint32_t Index;
    };

    bool Accepts(const QueuedDraw& d, const Camera& camera, LayerMask mask) const;
    MeshDrawState StateOf(const QueuedDraw& d, bool shadowPass) const;
    void DrawQueued(const QueuedDraw& d, const Frustum& frustum, bool shadowPass);
    bool RenderShadowMap(const Camera& camera, const Light& light);
    void RenderCamera(Camera& camera, bool shadowsOn);
    void RenderSprites(const Camera& camera, const Frustum& frustum);
    void RenderOverlays(const Camera* camera, const glm::ivec4& viewport);
    void FillLights(FrameUniforms& uniforms) const;

    RenderDevice& _device;
    int _quality = 1;
    const QualitySettings* _qualitySource = nullptr;
    std::vector<Camera*> _cameras;
    std::vector<Light*> _lights;
    std::vector<CullingGroup*> _cullingGroups;
    std::vector<IRenderSource*> _sources;
    std::vector<IRenderOverlay*> _overlays;

    std::vector<QueuedDraw> _draws;
    std::vector<glm::mat4> _matrices;
    std::vector<QueuedSprites> _spriteCalls;
    std::vector<SpriteQuad> _spriteQuads;

    // Reused every frame so a warmed-up frame allocates nothing.
    std::vector<Camera*> _sortedCameras;
    std::vector<SortKey> _opaque;
    std::vector<SortKey> _transparent;
    std::vector<DynamicVertex> _spriteVertices;
    std::vector<std::uint32_t> _spriteIndices;
    glm::mat4 _shadowViewProjection{1.0f};
};

} // namespace Engine
