/*
 * Gathers the particles of all live systems into sprite quads and draws them with one call per
 * pair of material and layer. Graphics knows the batcher as a source from construction to
 * destruction; SubmitDraws rebuilds everything and then issues the draws. The quads of a batch lie
 * side by side in one shared array, so a batch is just a first index and a count. The arrays keep
 * their memory between builds.
 */
#include "engine/particles/ParticleBatcher.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine::Particles {

namespace {

constexpr int DotSize = 32;

// White with a soft round alpha falloff.
std::unique_ptr<Texture> MakeDot() {
    auto dot = std::make_unique<Texture>("particle_dot", DotSize, DotSize, TextureFormat::Rgba8);
    std::uint8_t* px = dot->MutablePixels();
    for (int y = 0; y < DotSize; ++y)
        for (int x = 0; x < DotSize; ++x) {
            // Measured at pixel centres, so the dot is symmetric: x = 0 gives -0.96875 and x = 31
            // gives 0.96875.
            const float dx = (static_cast<float>(x) + 0.5f) / DotSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / DotSize * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Fully opaque up to 0.6 of the radius, then a straight fade to 0 at the edge; 0.8
            // gives about half.
            const float a = std::clamp((1.0f - d) * 2.5f, 0.0f, 1.0f);
            std::uint8_t* p = px + (y * DotSize + x) * 4;
            // White even where alpha is 0, so filtering between pixels brings in no dark fringe.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
        }
    dot->MarkChanged();
    return dot;
}

} // namespace

ParticleBatcher::ParticleBatcher(Graphics& graphics)
    : _graphics(&graphics), _dot(MakeDot()),
      _material(std::make_unique<Material>("particles", ShaderKind::Unlit, BlendMode::Transparent)) {
    _material->SetMainTexture(_dot.get());
    _material->DoubleSided = true;
    _quads.reserve(8192);
    _batches.reserve(16);
    _taken.reserve(1024);
    // Registered last, when the material and buffers are ready. The destructor uses the same
    // Graphics, which must therefore outlive this object.
    graphics.AddSource(this);
}

ParticleBatcher::~ParticleBatcher() {
    _graphics->RemoveSource(this);
}

void ParticleBatcher::BuildBatches() {
    const std::vector<ParticleSystem*>& systems = ParticleSystem::LiveSystems();
    _quads.clear();
    _batchCount = 0;
    _taken.assign(systems.size(), 0);
    for (std::size_t s = 0; s < systems.size(); ++s) {
        if (_taken[s] || systems[s]->ParticleCount() == 0) continue;
        const Material* material = systems[s]->RenderMaterial ? systems[s]->RenderMaterial : _material.get();
        const int layer = systems[s]->Layer;
        // Entries from earlier builds are reused, so _batches may be longer than _batchCount and
        // those past the count are stale.
        if (_batchCount == _batches.size()) _batches.emplace_back();
        Batch& batch = _batches[_batchCount++];
        batch = {material, layer, static_cast<std::uint32_t>(_quads.size()), 0};
        // Every later system with the same material and layer joins this batch.
        for (std::size_t o = s; o < systems.size(); ++o) {
            const ParticleSystem& sys = *systems[o];
            if (_taken[o] || sys.ParticleCount() == 0) continue;
            const Material* m = sys.RenderMaterial ? sys.RenderMaterial : _material.get();
            if (m != material || sys.Layer != layer) continue;
            _taken[o] = 1;
            const bool local = sys.Settings().Space == SimulationSpace::Local;
            // Particles simulated in world space are already placed; only local ones need the
            // system's transform.
            const glm::mat4 toWorld = local ? sys.GetTransform().LocalToWorldMatrix() : glm::mat4(1.0f);
            const Particle* ps = sys.Particles();
            for (int i = 0; i < sys.ParticleCount(); ++i) {
                const Particle& p = ps[i];
                SpriteQuad q;
                q.Center = local ? sys.WorldPosition(p, toWorld) : p.Position;
                q.Rotation = p.Rotation;
                const float size = sys.SizeOf(p);
                q.Size = {size, size};
                q.Color = sys.ColorOf(p);
                _quads.push_back(q);
            }
        }
        // With 10 quads before this batch and 25 now, Count is 15.
        batch.Count = static_cast<std::uint32_t>(_quads.size()) - batch.First;
    }
}

void ParticleBatcher::SubmitDraws(Graphics& graphics) {
    BuildBatches();
    for (std::size_t b = 0; b < _batchCount; ++b) {
        const Batch& batch = _batches[b];
        // The address is formed only now because _quads may have moved while it grew during the
        // build.
        graphics.DrawSprites(*batch.DrawMaterial, _quads.data() + batch.First, static_cast<int>(batch.Count),
                             batch.Layer);
    }
}

} // namespace Engine::Particles
