/*
 * Turns the queued meshes and sprites of one frame into render passes on the device. Draw calls
 * append to flat arrays in which an entry holds a start index into a shared matrix or quad array.
 * Render lets the sources add their draws, fixes camera order and aspect, fills the shadow map if
 * one is wanted, replays the same queue for each enabled camera and empties it at the end. Meshes,
 * materials and textures are held by pointer, so they must stay alive until that Render is done.
 */
#include "engine/render/Graphics.h"

#include "engine/app/QualitySettings.h"

#include "engine/render/Camera.h"
#include "engine/render/CullingGroup.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {
Graphics* g_current = nullptr;

// Null and already listed items are ignored, so registering twice does not draw twice. New items
// go to the end, and that order counts: it decides which light is first and how cameras of equal
// depth are ordered.
template <typename T> void AddUnique(std::vector<T*>& list, T* item) {
    if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
// An item that is not in the list is ignored. Erasing keeps the order of the others.
template <typename T> void RemoveItem(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// The first three columns are the transformed axes, so their lengths are the scales. Squared
// lengths are compared and one root is taken at the end: scales 1, 3 and 2 give 1, 9 and 4, and
// the result is 3.
float MaxScale(const glm::mat4& m) {
    const float sx = glm::dot(glm::vec3(m[0]), glm::vec3(m[0]));
    const float sy = glm::dot(glm::vec3(m[1]), glm::vec3(m[1]));
    const float sz = glm::dot(glm::vec3(m[2]), glm::vec3(m[2]));
    return std::sqrt(std::max(sx, std::max(sy, sz)));
}

// A sphere has one radius, so it grows by the largest axis scale to still hold a stretched mesh.
// Radius 0.5 under scales 1, 3 and 2 becomes 1.5.
BoundingSphere WorldSphere(const BoundingSphere& local, const glm::mat4& m) {
    return {glm::vec3(m * glm::vec4(local.Center, 1.0f)), local.Radius * MaxScale(m)};
}

// Clamps before scaling, because a tinted colour can pass 1 and would not fit in a byte: 1.2 gives
// 255, and 0.5 gives 127.5, rounded to 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

// A second live instance does not replace the first one as the current one.
Graphics::Graphics(RenderDevice& device) : _device(device) {
    if (!g_current) g_current = this;
}

// Other live instances are not promoted: Current() then returns null until another Graphics is
// constructed.
Graphics::~Graphics() {
    if (g_current == this) g_current = nullptr;
}

Graphics* Graphics::Current() {
    return g_current;
}

void Graphics::AddCamera(Camera* camera) {
    AddUnique(_cameras, camera);
}
void Graphics::RemoveCamera(Camera* camera) {
    RemoveItem(_cameras, camera);
}
void Graphics::AddLight(Light* light) {
    AddUnique(_lights, light);
}
void Graphics::RemoveLight(Light* light) {
    RemoveItem(_lights, light);
}
void Graphics::AddCullingGroup(CullingGroup* group) {
    AddUnique(_cullingGroups, group);
}
void Graphics::RemoveCullingGroup(CullingGroup* group) {
    RemoveItem(_cullingGroups, group);
}
void Graphics::AddSource(IRenderSource* source) {
    AddUnique(_sources, source);
}
void Graphics::RemoveSource(IRenderSource* source) {
    RemoveItem(_sources, source);
}

void Graphics::AddOverlay(IRenderOverlay* overlay) {
    AddUnique(_overlays, overlay);
    // The order values are read here, when an overlay is added, and not again per frame. The
    // stable sort keeps overlays of equal order in the order they were added.
    std::stable_sort(_overlays.begin(), _overlays.end(),
                     [](const IRenderOverlay* a, const IRenderOverlay* b) {
                         return a->OverlayOrder() < b->OverlayOrder();
                     });
}
void Graphics::RemoveOverlay(IRenderOverlay* overlay) {
    RemoveItem(_overlays, overlay);
}

// A level set here lasts only while no quality source is followed, since Render overwrites it from
// the source in each frame.
void Graphics::SetQualityLevel(int level) {
    _quality = std::clamp(level, 0, 1);
}

// ------------------------------------------------------------------ immediate draws

void Graphics::DrawMesh(const Mesh& mesh, const glm::mat4& matrix, const Material& material, int layer,
                        const Camera* camera, int subMesh, const MaterialPropertyBlock* block,
                        bool castShadows, bool receiveShadows) {
    // A submesh index out of range drops the draw silently.
    if (subMesh < 0 || subMesh >= mesh.SubMeshCount()) return;
    // Colour and texture are resolved now, so the property block is not needed after this call.
    // The first matrix index is the array size before the push below, so the entry must be built
    // before the matrix is added.
    _draws.push_back({&mesh, &material, ResolveTexture(material, block), camera,
                      ResolveColor(material, block), WorldSphere(mesh.Bounds(), matrix),
                      static_cast<std::uint32_t>(_matrices.size()), 1, subMesh, RenderLayer::Bit(layer),
                      castShadows, receiveShadows, false});
    _matrices.push_back(matrix);
}

void Graphics::DrawMeshInstanced(const Mesh& mesh, int subMesh, const Material& material,
                                 const glm::mat4* matrices, int count, const MaterialPropertyBlock* block,
                                 bool castShadows, bool receiveShadows, int layer, const Camera* camera) {
    // Checked before anything is queued, so a throw leaves the queue as it was.
    if (count > MaxInstancesPerDraw)
        throw std::invalid_argument("DrawMeshInstanced: " + std::to_string(count) + " matrices, at most " +
                                    std::to_string(MaxInstancesPerDraw));
    if (count <= 0 || !matrices || subMesh < 0 || subMesh >= mesh.SubMeshCount()) return;

    // One sphere around the whole batch, so a batch off screen costs one test.
    const std::uint32_t first = static_cast<std::uint32_t>(_matrices.size());
    const BoundingSphere local = mesh.Bounds();
    glm::vec3 lo(0.0f), hi(0.0f);
    float maxRadius = 0.0f;
    for (int i = 0; i < count; ++i) {
        const glm::mat4& m = matrices[i];
        _matrices.push_back(m);
        const glm::vec3 c = glm::vec3(m * glm::vec4(local.Center, 1.0f));
        // The first centre starts the box. Starting from the zero vectors would pull the world
        // origin into the bounds of each batch.
        if (i == 0) {
            lo = hi = c;
        } else {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        maxRadius = std::max(maxRadius, local.Radius * MaxScale(m));
    }
    // Half the diagonal of the box reaches the farthest centre, and the largest instance radius
    // covers the mesh around it. Two instances of radius 1 at x = 0 and x = 10 give centre 5 and
    // radius 5 + 1 = 6.
    const BoundingSphere bounds{(lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f + maxRadius};
    _draws.push_back({&mesh, &material, ResolveTexture(material, block), camera,
                      ResolveColor(material, block), bounds, first, static_cast<std::uint32_t>(count),
                      subMesh, RenderLayer::Bit(layer), castShadows, receiveShadows, true});
}

void Graphics::DrawSprites(const Material& material, const SpriteQuad* quads, int count, int layer,
                           const Camera* camera, TextureMode mode, const Texture* texture,
                           const MaterialPropertyBlock* block) {
    if (count <= 0 || !quads) return;
    const auto first = static_cast<std::uint32_t>(_spriteQuads.size());
    // The quads are copied, so the caller may reuse its array at once.
    _spriteQuads.insert(_spriteQuads.end(), quads, quads + count);
    // An explicit texture comes first, then the block's, then the material's.
    if (!texture) texture = ResolveTexture(material, block);
    _spriteCalls.push_back({&material, texture, camera, ResolveColor(material, block), first,
                            static_cast<std::uint32_t>(count), RenderLayer::Bit(layer), mode});
}

// The four lists are cleared together, because draws and sprite calls hold indices into the matrix
// and quad arrays.
void Graphics::DiscardQueued() {
    _draws.clear();
    _matrices.clear();
    _spriteCalls.clear();
    _spriteQuads.clear();
}

// ------------------------------------------------------------------ the frame

bool Graphics::Accepts(const QueuedDraw& d, const Camera& camera, LayerMask mask) const {
    // A draw needs a layer bit in common with the mask, and if it names a camera, it must be this
    // one.
    return (d.Layer & mask) != 0 && (d.OnlyCamera == nullptr || d.OnlyCamera == &camera);
}

MeshDrawState Graphics::StateOf(const QueuedDraw& d, bool shadowPass) const {
    MeshDrawState s;
    s.DrawMesh = d.DrawMesh;
    s.SubMesh = d.SubMesh;
    s.Shader = d.DrawMaterial->Shader();
    s.Blend = d.DrawMaterial->Blend();
    s.DoubleSided = d.DrawMaterial->DoubleSided;
    // Shadow reception is off while the shadow map itself is being drawn.
    s.ReceiveShadows = d.ReceiveShadows && !shadowPass;
    s.Color = d.Color;
    s.MainTexture = d.MainTexture;
    return s;
}

// Callers have already tested the bounds of the whole entry, so a single mesh or a hardware batch
// is drawn without another test.
void Graphics::DrawQueued(const QueuedDraw& d, const Frustum& frustum, bool shadowPass) {
    const MeshDrawState state = StateOf(d, shadowPass);
    // Points into the shared matrix array, so nothing may be queued while it is in use: growth
    // could move the array.
    const glm::mat4* m = &_matrices[d.FirstMatrix];
    if (!d.Instanced) {
        _device.DrawMesh(state, *m);
    } else if (_device.SupportsInstancing()) {
        _device.DrawMeshInstanced(state, m, static_cast<int>(d.MatrixCount));
    } else {
        // Per-instance fallback: each instance is its own draw, so cull each one.
        for (std::uint32_t i = 0; i < d.MatrixCount; ++i) {
            if (frustum.Intersects(WorldSphere(d.DrawMesh->Bounds(), m[i]))) _device.DrawMesh(state, m[i]);
        }
    }
}

// Takes lights in registration order. The first enabled one alone supplies the ambient term, the
// first two fill the light slots, and a third adds nothing.
void Graphics::FillLights(FrameUniforms& u) const {
    u.LightCount = 0;
    bool ambientSet = false;
    for (const Light* l : _lights) {
        if (!l->Enabled) continue;
        if (!ambientSet) {
            u.Ambient = l->Ambient;
            ambientSet = true;
        }
        if (u.LightCount < 2) {
            // A zero direction cannot be normalized, so such a light shines straight down.
            const glm::vec3 dir = glm::dot(l->Direction, l->Direction) > 0.0f ? glm::normalize(l->Direction)
                                                                              : glm::vec3(0.0f, -1.0f, 0.0f);
            u.Lights[u.LightCount++] = {dir, l->Color * l->Intensity};
        }
    }
    if (!ambientSet) u.Ambient = glm::vec3(1.0f); // no light at all: show colours as they are
}

bool Graphics::RenderShadowMap(const Camera& camera, const Light& light) {
    // Fit an orthographic box around the sphere that encloses the camera's view
    // volume up to its shadow distance. A sphere keeps the box size constant as
    // the camera turns, and snapping its centre to shadow-map texels stops the
    // shadows from crawling as the camera moves.
    const float nearD = camera.NearClip;
    // Shadows end at the nearer of the far plane and the shadow distance, but at least 0.1 past
    // the near plane so the volume keeps some depth. With near 0.3, a shadow distance of 60 gives
    // 60, and one of 0 gives 0.4.
    const float farD = std::max(nearD + 0.1f, std::min(camera.FarClip, camera.ShadowDistance));
    const float tanY = std::tan(glm::radians(camera.FieldOfView) * 0.5f);
    // The field of view is vertical and the width follows from the aspect: 90 degrees at aspect 2
    // gives tanY 1 and tanX 2. An aspect that is not positive counts as square.
    const float tanX = tanY * (camera.Aspect > 0.0f ? camera.Aspect : 1.0f);
    const glm::vec3 f = camera.Forward(), r = camera.Right(), up = camera.Up();
    glm::vec3 corners[8];
    int n = 0;
    for (float d : {nearD, farD})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                corners[n++] = camera.Position + f * d + r * (sx * tanX * d) + up * (sy * tanY * d);
    glm::vec3 centre(0.0f);
    for (const auto& c : corners)
        centre += c;
    centre /= 8.0f;
    float radius = 0.0f;
    for (const auto& c : corners)
        radius = std::max(radius, glm::length(c - centre));
    // Rounding up, such as 41.3 to 42, keeps tiny float differences between frames from changing
    // the box size in nearly all cases.
    radius = std::ceil(radius);

    const glm::vec3 dir = glm::normalize(light.Direction);
    // The up hint must not be parallel to the view direction, or lookAt has no sideways axis. A
    // light pointing almost straight up or down therefore uses z.
    const glm::vec3 hint =
        std::abs(dir.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const float casterMargin = 40.0f; // casters behind the fitted sphere still throw shadows into it
    glm::mat4 lightView = glm::lookAtLH(centre - dir * (radius + casterMargin), centre, hint);
    const int size = _device.ShadowMapSize();
    const float texel = 2.0f * radius / static_cast<float>(size);
    glm::vec4 origin = lightView * glm::vec4(centre, 1.0f);
    const glm::vec2 snapped(std::floor(origin.x / texel) * texel, std::floor(origin.y / texel) * texel);
    lightView = glm::translate(glm::mat4(1.0f), glm::vec3(snapped.x - origin.x, snapped.y - origin.y, 0.0f)) *
                lightView;
    // The eye sits radius + 40 behind the centre. With radius 50 the centre is at depth 90 and the
    // sphere spans 40 to 140, which is the far plane; the first 40 units are the room for casters
    // outside it.
    const glm::mat4 proj =
        glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + casterMargin);
    _shadowViewProjection = proj * lightView;
    const Frustum lightFrustum = Frustum::FromViewProjection(_shadowViewProjection);

    PassDesc pass;
    pass.Target = PassTarget::ShadowMap;
    pass.Viewport = {0, 0, size, size};
    pass.ClearDepth = true;
    _device.BeginPass(pass);
    FrameUniforms u;
    u.ViewProjection = _shadowViewProjection;
    _device.SetFrameUniforms(u);
    for (const QueuedDraw& d : _draws) {
        // The fitted camera's mask and camera filter decide what casts, also for other cameras
        // that use this map. Transparent draws cast no shadow.
        if (!d.CastShadows || d.DrawMaterial->IsTransparent() || !Accepts(d, camera, camera.CullingMask))
            continue;
        if (!lightFrustum.Intersects(d.Bounds)) continue;
        DrawQueued(d, lightFrustum, true);
    }
    return true;
}

void Graphics::RenderCamera(Camera& camera, bool shadowsOn) {
    const glm::ivec2 bb = _device.BackBufferSize();
    const glm::ivec4 rect = camera.PixelRect(bb.x, bb.y);
    // A camera without any pixels does no pass at all, so its overlays are skipped too.
    if (rect.z <= 0 || rect.w <= 0) return;

    PassDesc pass;
    pass.Viewport = rect;
    pass.ClearColor = camera.Clear == CameraClear::SolidColor;
    // Depth is cleared in each mode but Nothing, so a camera can draw over an earlier picture
    // without being hidden by its depth.
    pass.ClearDepth = camera.Clear != CameraClear::Nothing;
    pass.ClearColorValue = camera.ClearColor;
    _device.BeginPass(pass);

    FrameUniforms u;
    u.ViewProjection = camera.ViewProjection();
    u.CameraPosition = camera.Position;
    FillLights(u);
    u.ShadowsOn = shadowsOn;
    // This stays the identity when no shadow map was drawn; ShadowsOn tells the two cases apart.
    u.ShadowViewProjection = _shadowViewProjection;
    _device.SetFrameUniforms(u);

    const Frustum frustum = camera.ViewFrustum();
    const glm::vec3 forward = camera.Forward();
    _opaque.clear();
    _transparent.clear();
    for (std::uint32_t i = 0; i < _draws.size(); ++i) {
        const QueuedDraw& d = _draws[i];
        if (!Accepts(d, camera, camera.CullingMask) || !frustum.Intersects(d.Bounds)) continue;
        if (d.DrawMaterial->IsTransparent()) {
            // Distance is measured along the view direction, not as a straight line to the camera.
            // Looking along +z from the origin, a centre at (9, 0, 5) counts as 5.
            _transparent.push_back({glm::dot(d.Bounds.Center - camera.Position, forward), 0, 0, i});
        } else {
            // Packs mesh and submesh into one key, with the submesh in the low 8 bits: mesh 5 and
            // submesh 2 give 5 * 256 + 2 = 1282. Parts of one mesh thus end up side by side.
            _opaque.push_back(
                {0.0f, d.DrawMaterial->Id(), (d.DrawMesh->Id() << 8) | std::uint64_t(d.SubMesh & 0xFF), i});
        }
    }
    // Opaque draws grouped by material then mesh (fewer state changes); the index
    // breaks ties so the order is the same every run.
    std::sort(_opaque.begin(), _opaque.end(), [](const SortKey& a, const SortKey& b) {
        if (a.A != b.A) return a.A < b.A;
        if (a.B != b.B) return a.B < b.B;
        return a.Index < b.Index;
    });
    // Farthest first, because blending needs what lies behind to be drawn already. Equal distances
    // keep their queue order.
    std::sort(_transparent.begin(), _transparent.end(), [](const SortKey& a, const SortKey& b) {
        if (a.Distance != b.Distance) return a.Distance > b.Distance;
        return a.Index < b.Index;
    });
    for (const SortKey& k : _opaque)
        DrawQueued(_draws[k.Index], frustum, false);
    for (const SortKey& k : _transparent)
        DrawQueued(_draws[k.Index], frustum, false);
    // Sprites and then overlays come after all meshes, so that they blend over the finished scene.
    RenderSprites(camera, frustum);
    RenderOverlays(&camera, rect);
}

// Builds quads on the CPU from the camera's right and up axes, one dynamic draw per sprite call.
// Nothing is sorted here: calls follow queue order and quads follow array order, so a caller that
// needs back to front must submit them that way.
void Graphics::RenderSprites(const Camera& camera, const Frustum& frustum) {
    const glm::vec3 right = camera.Right(), up = camera.Up();
    const glm::mat4 viewProjection = camera.ViewProjection();
    for (const QueuedSprites& call : _spriteCalls) {
        if ((call.Layer & camera.CullingMask) == 0 || (call.OnlyCamera && call.OnlyCamera != &camera))
            continue;
        _spriteVertices.clear();
        _spriteIndices.clear();
        const glm::vec4 tint = call.Tint;
        for (std::uint32_t q = call.First; q < call.First + call.Count; ++q) {
            const SpriteQuad& s = _spriteQuads[q];
            // Half the diagonal plus the offset length bounds the quad at any rotation, since it
            // turns about Center. Size (6, 8) with offset (0, 1) reaches 5 + 1 = 6.
            const float reach = glm::length(s.Size) * 0.5f + glm::length(s.Offset);
            if (!frustum.Intersects({s.Center, reach})) continue;
            const float c = std::cos(s.Rotation), sn = std::sin(s.Rotation);
            const glm::vec4 col = s.Color * tint;
            const std::uint8_t rgba[4] = {ToByte(col.r), ToByte(col.g), ToByte(col.b), ToByte(col.a)};
            const auto base = static_cast<std::uint32_t>(_spriteVertices.size());
            // Corners top-left, top-right, bottom-right, bottom-left (uv v grows downwards).
            const float cx[4] = {-0.5f, 0.5f, 0.5f, -0.5f};
            const float cy[4] = {0.5f, 0.5f, -0.5f, -0.5f};
            const float us[4] = {s.UvRect.x, s.UvRect.z, s.UvRect.z, s.UvRect.x};
            const float vs[4] = {s.UvRect.y, s.UvRect.y, s.UvRect.w, s.UvRect.w};
            for (int k = 0; k < 4; ++k) {
                const float lx = s.Offset.x + cx[k] * s.Size.x, ly = s.Offset.y + cy[k] * s.Size.y;
                // Rotates the corner with its offset counterclockwise, in radians: (0.5, 0) turned
                // by a quarter circle becomes (0, 0.5).
                const float rx = lx * c - ly * sn, ry = lx * sn + ly * c;
                DynamicVertex v;
                v.Position = s.Center + right * rx + up * ry;
                v.Uv = {us[k], vs[k]};
                std::copy(rgba, rgba + 4, v.Color);
                _spriteVertices.push_back(v);
            }
            // Two triangles share four vertices. For the second visible quad the base is 4, giving
            // 4, 5, 6 and 4, 6, 7.
            for (std::uint32_t idx : {0u, 1u, 2u, 0u, 2u, 3u})
                _spriteIndices.push_back(base + idx);
        }
        // All quads of this call were culled, so there is nothing to draw.
        if (_spriteIndices.empty()) continue;
        DynamicDraw draw;
        // These pointers lead into buffers that the next sprite call refills.
        draw.Vertices = _spriteVertices.data();
        draw.VertexCount = static_cast<int>(_spriteVertices.size());
        draw.Indices = _spriteIndices.data();
        draw.IndexCount = static_cast<int>(_spriteIndices.size());
        draw.MainTexture = call.MainTexture;
        draw.Mode = call.Mode;
        draw.DepthTest = true;
        draw.Transform = viewProjection;
        _device.DrawDynamic(draw);
    }
}

void Graphics::RenderOverlays(const Camera* camera, const glm::ivec4& viewport) {
    OverlayContext ctx{camera, viewport, _device.BackBufferSize()};
    for (IRenderOverlay* o : _overlays) {
        const int layer = o->OverlayLayer();
        // A negative layer marks a screen overlay, drawn only in the call without a camera. The
        // others are drawn once for each camera whose mask holds their layer.
        if (camera == nullptr ? layer >= 0
                              : (layer < 0 || (RenderLayer::Bit(layer) & camera->CullingMask) == 0))
            continue;
        o->DrawOverlay(_device, ctx);
    }
}

void Graphics::Render() {
    // Iterate by index: a source may register further sources while submitting.
    for (std::size_t i = 0; i < _sources.size(); ++i)
        _sources[i]->SubmitDraws(*this);

    const glm::ivec2 bb = _device.BackBufferSize();
    if (_qualitySource) SetQualityLevel(_qualitySource->Level());
    _device.BeginFrame();

    _sortedCameras.clear();
    for (Camera* c : _cameras)
        if (c->Enabled) _sortedCameras.push_back(c);
    // A handful of cameras: a stable insertion sort by depth, which (unlike
    // std::stable_sort) needs no scratch buffer every frame.
    for (std::size_t i = 1; i < _sortedCameras.size(); ++i)
        for (std::size_t j = i; j > 0 && _sortedCameras[j]->Depth < _sortedCameras[j - 1]->Depth; --j)
            std::swap(_sortedCameras[j], _sortedCameras[j - 1]);
    // Disabled cameras get their aspect too. This must come before the shadow fit, which reads it;
    // a rectangle without area keeps the old value and avoids a division by zero.
    for (Camera* c : _cameras) {
        const glm::ivec4 rect = c->PixelRect(bb.x, bb.y);
        if (rect.z > 0 && rect.w > 0) c->Aspect = static_cast<float>(rect.z) / static_cast<float>(rect.w);
    }
    for (CullingGroup* g : _cullingGroups)
        g->Evaluate();

    bool shadowsOn = false;
    // Reset in each frame, so a frame without shadows does not keep the previous matrix.
    _shadowViewProjection = glm::mat4(1.0f);
    if (_quality >= 1 && _device.Caps().ShadowMaps) {
        const Light* caster = nullptr;
        for (const Light* l : _lights)
            if (l->Enabled && l->CastShadows) {
                caster = l;
                break;
            }
        // One map serves the whole frame, fitted to the first camera in depth order that wants
        // shadows.
        const Camera* fitTo = nullptr;
        for (const Camera* c : _sortedCameras)
            if (c->RenderShadows) {
                fitTo = c;
                break;
            }
        // Only the first enabled light is in slot 0 of the shaders; shadows belong to it.
        const Light* first = nullptr;
        for (const Light* l : _lights)
            if (l->Enabled) {
                first = l;
                break;
            }
        // If the first enabled light casts none and the second does, caster and first differ and
        // the frame has no shadows.
        if (caster && fitTo && caster == first) shadowsOn = RenderShadowMap(*fitTo, *caster);
    }

    if (_sortedCameras.empty()) {
        // Nothing looks at the scene: still present a defined picture.
        PassDesc pass;
        pass.Viewport = {0, 0, bb.x, bb.y};
        pass.ClearColor = pass.ClearDepth = true;
        _device.BeginPass(pass);
    }
    for (Camera* c : _sortedCameras)
        RenderCamera(*c, shadowsOn && c->RenderShadows);

    bool anyScreen = false;
    for (IRenderOverlay* o : _overlays)
        anyScreen |= o->OverlayLayer() < 0;
    // The last camera may have covered just part of the window, so screen overlays get a pass over
    // the full back buffer.
    if (anyScreen) {
        PassDesc pass;
        pass.Viewport = {0, 0, bb.x, bb.y};
        _device.BeginPass(pass);
        RenderOverlays(nullptr, pass.Viewport);
    }
    _device.EndFrame();
    // Comes last, because the shadow pass and each camera read the same queue.
    DiscardQueued();
}

} // namespace Engine
