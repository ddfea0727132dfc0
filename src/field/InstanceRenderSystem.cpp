/*
 * Sorts plant instances into one batch set per mesh-and-material pair and draws them in two
 * phases. Draw captures the counts of each set, attaches to the graphics and marks a draw as
 * pending; SubmitDraws later consumes that mark, collects the camera frustums and queues the sets.
 * The mark and the attached graphics are shared state, so a submission without a preceding Draw,
 * or from another graphics, does nothing.
 */
#include "field/InstanceRenderSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderLayer.h"

namespace Field::Systems {

InstanceRenderSystem::~InstanceRenderSystem() {
    Detach();
}

void InstanceRenderSystem::OnCreate() {
    if (Engine::Graphics* graphics = Engine::Graphics::Current()) {
        _instancingSupported = graphics->SupportsInstancing();
        _instancingKnown = true;
    }
    // Room for one largest draw up front, so filling the shared scratch list to that size needs no
    // reallocation.
    _visible.reserve(MaxRenderBatchSize);
}

void InstanceRenderSystem::OnDestroy() {
    Detach();
}

void InstanceRenderSystem::OnUpdate() {
    if (Engine::Graphics* graphics = Engine::Graphics::Current()) Draw(*graphics);
}

void InstanceRenderSystem::Attach(Engine::Graphics& graphics) {
    if (_graphics && _graphics != &graphics) Detach();
    // Sources submit in the order they were added, and the cameras take their
    // pose for the frame in their own submission: going last every frame, this
    // system always culls against the pose the frame is drawn with.
    graphics.RemoveSource(this);
    graphics.AddSource(this);
    _graphics = &graphics;
}

void InstanceRenderSystem::Detach() {
    // The graphics may be gone already (it belongs to the platform, not to the world).
    if (_graphics && _graphics == Engine::Graphics::Current()) _graphics->RemoveSource(this);
    _graphics = nullptr;
    _drawPending = false;
}

void InstanceRenderSystem::Insert(ECS::Entity entity, const InstancedMeshData& meshData,
                                  const glm::mat4& trs) {
    InstancedRenderBatchSet* set = nullptr;
    if (!_renderBatchSets.TryGetValue(meshData, set)) {
        // The set is held through a unique_ptr, so the raw pointer in the map stays valid when the
        // vector grows. An emptied set keeps its place in both.
        _ownedSets.push_back(std::make_unique<InstancedRenderBatchSet>());
        set = _ownedSets.back().get();
        set->Setup(meshData, PlantRenderLayer);
        _renderBatchSets.Set(meshData, set);
    }
    set->Insert(entity, trs);
}

// The entity is looked up only in the set of meshData, so pass the same value it was inserted
// with.
void InstanceRenderSystem::Remove(ECS::Entity entity, const InstancedMeshData& meshData) {
    InstancedRenderBatchSet* set = nullptr;
    if (_renderBatchSets.TryGetValue(meshData, set)) set->Remove(entity);
}

bool InstanceRenderSystem::ReplaceTRS(ECS::Entity entity, const InstancedMeshData& meshData,
                                      const glm::mat4& trs) {
    InstancedRenderBatchSet* set = nullptr;
    return _renderBatchSets.TryGetValue(meshData, set) && set->ReplaceTRS(entity, trs);
}

const InstancedRenderBatchSet* InstanceRenderSystem::FindSet(const InstancedMeshData& meshData) const {
    InstancedRenderBatchSet* set = nullptr;
    return _renderBatchSets.TryGetValue(meshData, set) ? set : nullptr;
}

int InstanceRenderSystem::InstanceCount() const {
    int n = 0;
    for (const auto& e : _renderBatchSets)
        n += e.Value->InstanceCount();
    return n;
}

void InstanceRenderSystem::Draw(Engine::Graphics& graphics) {
    if (!_instancingKnown) {
        _instancingSupported = graphics.SupportsInstancing();
        _instancingKnown = true;
    }
    for (const auto& e : _renderBatchSets)
        e.Value->CaptureDrawCounts();
    Attach(graphics);
    // Set after Attach, because switching graphics goes through Detach, which clears the mark.
    _drawPending = true;
}

bool InstanceRenderSystem::CollectViews(Engine::Graphics& graphics) {
    _views.clear();
    const Engine::LayerMask layer = Engine::RenderLayer::Bit(PlantRenderLayer);
    for (const Engine::Camera* c : graphics.Cameras()) {
        // A chosen camera must still be enabled and show the plant layer; otherwise no view is
        // collected and nothing is drawn.
        if (!c->Enabled || (c->CullingMask & layer) == 0 || (_camera && c != _camera)) continue;
        _views.push_back(c->ViewFrustum());
    }
    return !_views.empty();
}

void InstanceRenderSystem::SubmitDraws(Engine::Graphics& graphics) {
    if (!_drawPending || &graphics != _graphics) return;
    // Cleared before the camera check, so a draw that finds no view is dropped rather than kept
    // for later, and the counters below read zero.
    _drawPending = false;
    _lastSubmitted = _lastInstances = _lastCulled = 0;
    // No camera shows the plants: there is nothing to queue.
    if (!CollectViews(graphics)) return;
    // An empty span here means culling is off; it cannot mean that no camera was found, as that
    // case has already returned.
    const std::span<const Engine::Frustum> views =
        _cullInstances ? std::span<const Engine::Frustum>(_views) : std::span<const Engine::Frustum>();
    for (const auto& e : _renderBatchSets) {
        const InstancedRenderBatchSet::DrawResult r =
            _instancingSupported ? e.Value->DrawCapturedInstanced(graphics, _camera, views, _visible)
                                 : e.Value->DrawCapturedMeshes(graphics, _camera);
        _lastSubmitted += r.Draws;
        _lastInstances += r.Instances;
        _lastCulled += r.Culled;
    }
}

} // namespace Field::Systems
