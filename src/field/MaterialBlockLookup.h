#pragma once
// Material property blocks for ordinary renderers (truck crop props, reels,
// skins). Whole blocks are applied at once; single property changes collect
// in one block per renderer and are applied together once per frame, so
// several changes to one renderer in a frame cost one apply.
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/ShaderProperty.h"

#include <glm/vec4.hpp>

#include <span>

namespace Engine {
class AppLoop;
class Renderer;
class Texture;
} // namespace Engine

namespace Field {

class MaterialBlockLookup {
public:
    // Shader property id of "_Color".
    static constexpr Engine::ShaderPropertyId Color = Engine::ShaderIds::Color;

    // Starts the once-per-frame apply step on the loop's update routines. Runs
    // once when the game loads; a second call restarts it on the given loop.
    static void Init(Engine::AppLoop& loop);

    // Applies block to every material slot of each renderer at once.
    static void SetMatPropBlock(std::span<Engine::Renderer* const> renderers,
                                const Engine::MaterialPropertyBlock& block);
    // The same with the shared block of colour.
    static void SetSharedColorBlock(std::span<Engine::Renderer* const> renderers, const glm::vec4& colour);
    // The cached block whose "_Color" is colour (one per colour, kept for the game's life).
    static const Engine::MaterialPropertyBlock& GetSharedColorBlock(const glm::vec4& colour);
    // Removes every block of each renderer at once, and forgets what was collected for it.
    static void ResetBlock(std::span<Engine::Renderer* const> renderers);

    // Collected changes, applied by the next per-frame step.
    static void SetFloat(std::span<Engine::Renderer* const> renderers, Engine::ShaderPropertyId id,
                         float value);
    static void SetFloat(Engine::Renderer& renderer, Engine::ShaderPropertyId id, float value);
    static void SetColor(std::span<Engine::Renderer* const> renderers, Engine::ShaderPropertyId id,
                         const glm::vec4& value);
    static void SetColor(Engine::Renderer& renderer, Engine::ShaderPropertyId id, const glm::vec4& value);
    static void SetVector4(std::span<Engine::Renderer* const> renderers, Engine::ShaderPropertyId id,
                           const glm::vec4& value);
    static void SetVector4(Engine::Renderer& renderer, Engine::ShaderPropertyId id, const glm::vec4& value);
    static void SetTexture(Engine::Renderer& renderer, Engine::ShaderPropertyId id,
                           const Engine::Texture* texture);

    // The per-frame step: applies every queued block to its renderer (a destroyed
    // renderer's block is dropped), then empties the queue.
    static void ApplyQueued();
    static int QueuedCount();
    // Renderers with a collected block.
    static int LookupCount();

    // Stops the per-frame step and forgets every block (shutdown, tests).
    static void Reset();

private:
    static Engine::MaterialPropertyBlock& Collect(Engine::Renderer& renderer);
};

} // namespace Field
