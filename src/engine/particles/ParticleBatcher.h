#pragma once
// Draws every live particle system as camera-facing quads: the particles of all
// systems that share a material (and layer) go out in one sprite call, so a
// frame costs one draw call per material however many effects play. Systems
// without a material use the batcher's own soft round dot. Headless runs have
// no graphics and no batcher: particles are simulated and nothing is drawn.
#include "engine/render/RenderHooks.h"
#include "engine/render/SpriteQuad.h"

#include <memory>
#include <vector>

namespace Engine {
class Graphics;
class Material;
class Texture;
} // namespace Engine

namespace Engine::Particles {

class ParticleSystem;

class ParticleBatcher : public IRenderSource {
public:
    // Registers with graphics as a render source until destroyed.
    explicit ParticleBatcher(Graphics& graphics);
    ~ParticleBatcher() override;
    ParticleBatcher(const ParticleBatcher&) = delete;
    ParticleBatcher& operator=(const ParticleBatcher&) = delete;

    void SubmitDraws(Graphics& graphics) override;
    // Builds the quads of every live system into batches without submitting them
    // (SubmitDraws does this first); the benchmark times it on its own.
    void BuildBatches();

    const Material& DefaultMaterial() const { return *_material; }
    // Batches built by the last BuildBatches: one per material and layer.
    std::size_t BatchCount() const { return _batchCount; }
    std::size_t QuadCount() const { return _quads.size(); }

private:
    // Quads [First, First + Count) of _quads drawn with one material on one layer. 24 bytes.
    struct Batch {
        const Material* DrawMaterial = nullptr;
        int Layer = 0;
        std::uint32_t First = 0;
        std::uint32_t Count = 0;
    };

    Graphics* _graphics;
    std::unique_ptr<Texture> _dot;
    std::unique_ptr<Material> _material;
    std::vector<SpriteQuad> _quads;
    std::vector<Batch> _batches;
    std::size_t _batchCount = 0;
    std::vector<std::uint8_t> _taken; // per live system: already in a batch
};

} // namespace Engine::Particles
