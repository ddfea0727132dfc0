/*
 * Puts material property blocks on renderers by two routes. Whole blocks go straight to each
 * material slot, with one cached block per colour. Single property changes pass through Collect,
 * which gives out a block kept per renderer in s_lookup and queues the renderer; the update
 * routine started by Init then calls ApplyQueued to send the queued blocks. All state is static
 * and shared by every caller, and without Init the collected changes wait for a direct call of
 * ApplyQueued.
 */
#include "field/MaterialBlockLookup.h"

#include "engine/ecs/TypeHash.h"
#include "engine/render/Renderer.h"
#include "engine/rx/MainThreadDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include "engine/ecs/HashMap.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/ObjectId.h"

#include <cstdint>
#include <deque>

namespace Field {

namespace {

// A renderer by identity: its scene and generation-checked object id tell a
// destroyed renderer from a new one at the same address. 24 bytes
struct RendererKey {
    const Engine::Scene* Owner = nullptr;
    Engine::ObjectId Object;
    const Engine::Renderer* Ptr = nullptr;
    bool operator==(const RendererKey&) const = default;
};

// Packs the key into three 64-bit words and hashes their bytes. Index takes the upper half of the
// middle word and Generation the lower, so Index 5 with Generation 2 gives 0x500000002.
struct RendererKeyHash {
    std::uint64_t operator()(const RendererKey& k) const {
        // The object id alone is unique within a scene; the pointer separates two renderers on one object.
        const std::uint64_t parts[3] = {reinterpret_cast<std::uintptr_t>(k.Owner),
                                        (std::uint64_t(k.Object.Index) << 32) | k.Object.Generation,
                                        reinterpret_cast<std::uintptr_t>(k.Ptr)};
        return ECS::Fnv1a64Bytes(parts, sizeof(parts));
    }
};

// Works on the raw bytes of the four floats, so there is no tolerance: colours a rounding step
// apart get separate blocks.
struct ColourHash {
    std::uint64_t operator()(const glm::vec4& c) const { return ECS::Fnv1a64Bytes(&c, sizeof(c)); }
};

// The block outlives each apply. A later change is added to the properties collected earlier, and
// the whole block is sent again.
struct Collected {
    Engine::Renderer* Target = nullptr;
    Engine::MaterialPropertyBlock Block;
};

RendererKey KeyOf(const Engine::Renderer& renderer) {
    return {&renderer.GetScene(), renderer.Object().Id(), &renderer};
}

// Colour -> index into s_sharedColorBlocks, whose elements never move.
ECS::HashMap<glm::vec4, int, ColourHash> s_sharedColorLookup;
// A deque keeps references to its elements valid when it grows at the end, which
// GetSharedColorBlock needs because it returns one.
std::deque<Engine::MaterialPropertyBlock> s_sharedColorBlocks;
ECS::HashMap<RendererKey, Collected, RendererKeyHash> s_lookup;
// Renderers whose collected block changed since the last apply.
ECS::HashMap<RendererKey, Engine::Renderer*, RendererKeyHash> s_insertQueue;
Rx::Subscription s_routine;

} // namespace

int MaterialBlockLookup::QueuedCount() {
    return s_insertQueue.Count();
}
int MaterialBlockLookup::LookupCount() {
    return s_lookup.Count();
}

void MaterialBlockLookup::Init(Engine::AppLoop& loop) {
    s_routine.Dispose();
    s_routine = Rx::MainThreadDispatcher::Of(loop).StartUpdateRoutine([] { ApplyQueued(); });
}

// Works slot by slot and leaves the collected blocks alone, so changes already queued for these
// renderers are still applied by the next step. Null entries are skipped.
void MaterialBlockLookup::SetMatPropBlock(std::span<Engine::Renderer* const> renderers,
                                          const Engine::MaterialPropertyBlock& block) {
    for (Engine::Renderer* r : renderers) {
        if (!r) continue;
        for (int i = 0; i < r->MaterialCount(); ++i)
            r->SetPropertyBlock(block, i);
    }
}

const Engine::MaterialPropertyBlock& MaterialBlockLookup::GetSharedColorBlock(const glm::vec4& colour) {
    if (const int* index = s_sharedColorLookup.Find(colour))
        return s_sharedColorBlocks[static_cast<std::size_t>(*index)];
    // The size before the append is the index of the new block: with three blocks stored it is 3.
    s_sharedColorLookup.Set(colour, static_cast<int>(s_sharedColorBlocks.size()));
    Engine::MaterialPropertyBlock& block = s_sharedColorBlocks.emplace_back();
    block.SetColor(Color, colour);
    return block;
}

void MaterialBlockLookup::SetSharedColorBlock(std::span<Engine::Renderer* const> renderers,
                                              const glm::vec4& colour) {
    SetMatPropBlock(renderers, GetSharedColorBlock(colour));
}

void MaterialBlockLookup::ResetBlock(std::span<Engine::Renderer* const> renderers) {
    for (Engine::Renderer* r : renderers) {
        if (!r) continue;
        r->ClearPropertyBlock();
        // A later single change must not bring back what was reset.
        const RendererKey key = KeyOf(*r);
        s_lookup.Remove(key);
        s_insertQueue.Remove(key);
    }
}

// Finds or creates the renderer's block and queues the renderer; a repeat before the next apply
// overwrites the same queue entry. The returned reference points into the map, so write through it
// at once, before another Collect or a reset can move or drop the entry.
Engine::MaterialPropertyBlock& MaterialBlockLookup::Collect(Engine::Renderer& renderer) {
    const RendererKey key = KeyOf(renderer);
    Collected& c = s_lookup[key];
    c.Target = &renderer;
    s_insertQueue.Set(key, &renderer);
    return c.Block;
}

void MaterialBlockLookup::SetFloat(Engine::Renderer& renderer, Engine::ShaderPropertyId id, float value) {
    Collect(renderer).SetFloat(id, value);
}
void MaterialBlockLookup::SetFloat(std::span<Engine::Renderer* const> renderers, Engine::ShaderPropertyId id,
                                   float value) {
    for (Engine::Renderer* r : renderers)
        if (r) SetFloat(*r, id, value);
}
void MaterialBlockLookup::SetColor(Engine::Renderer& renderer, Engine::ShaderPropertyId id,
                                   const glm::vec4& value) {
    Collect(renderer).SetColor(id, value);
}
void MaterialBlockLookup::SetColor(std::span<Engine::Renderer* const> renderers, Engine::ShaderPropertyId id,
                                   const glm::vec4& value) {
    for (Engine::Renderer* r : renderers)
        if (r) SetColor(*r, id, value);
}
void MaterialBlockLookup::SetVector4(Engine::Renderer& renderer, Engine::ShaderPropertyId id,
                                     const glm::vec4& value) {
    Collect(renderer).SetVector(id, value);
}
void MaterialBlockLookup::SetVector4(std::span<Engine::Renderer* const> renderers,
                                     Engine::ShaderPropertyId id, const glm::vec4& value) {
    for (Engine::Renderer* r : renderers)
        if (r) SetVector4(*r, id, value);
}
void MaterialBlockLookup::SetTexture(Engine::Renderer& renderer, Engine::ShaderPropertyId id,
                                     const Engine::Texture* texture) {
    Collect(renderer).SetTexture(id, texture);
}

// Drops entries from s_lookup only while it walks the queue, so the iteration is not disturbed;
// the queue itself is emptied after the loop. Two property changes to one renderer since the last
// step end in one SetPropertyBlock call.
void MaterialBlockLookup::ApplyQueued() {
    if (s_insertQueue.IsEmpty()) return;
    for (const auto& entry : s_insertQueue) {
        const RendererKey& key = entry.Key;
        Collected* c = s_lookup.Find(key);
        if (!c) continue;
        if (key.Owner->Resolve(key.Object) == nullptr) {
            // The renderer is gone: drop its block rather than touch it.
            c->Block.Clear();
            s_lookup.Remove(key);
            continue;
        }
        c->Target->SetPropertyBlock(c->Block);
    }
    s_insertQueue.Clear();
}

// Stops the routine before the maps are emptied. The colour lookup and the colour blocks are
// cleared together because the lookup holds indices into them, and references got from
// GetSharedColorBlock end here. Blocks already set on renderers are not removed.
void MaterialBlockLookup::Reset() {
    s_routine.Dispose();
    s_routine = Rx::Subscription();
    s_insertQueue.Clear();
    s_lookup.Clear();
    s_sharedColorLookup.Clear();
    s_sharedColorBlocks.clear();
}

} // namespace Field
