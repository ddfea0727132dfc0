#include "field/InstanceRenderSystem.h"

#include "engine/render/Graphics.h"

namespace Field::Systems {

void InstanceRenderSystem::OnCreate() {
    if (Engine::Graphics* graphics = Engine::Graphics::Current()) {
        _instancingSupported = graphics->SupportsInstancing();
        _instancingKnown = true;
    }
}

void InstanceRenderSystem::OnUpdate() {
    if (Engine::Graphics* graphics = Engine::Graphics::Current()) Draw(*graphics);
}

void InstanceRenderSystem::Insert(ECS::Entity entity, const InstancedMeshData& meshData,
                                  const glm::mat4& trs) {
    InstancedRenderBatchSet* set = nullptr;
    if (!_renderBatchSets.TryGetValue(meshData, set)) {
        _ownedSets.push_back(std::make_unique<InstancedRenderBatchSet>());
        set = _ownedSets.back().get();
        set->Setup(meshData, PlantRenderLayer);
        _renderBatchSets.Set(meshData, set);
    }
    set->Insert(entity, trs);
}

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
    const std::size_t before = graphics.QueuedDrawCount();
    for (const auto& e : _renderBatchSets) {
        if (_instancingSupported)
            e.Value->DrawInstanced(graphics, _camera);
        else
            e.Value->DrawMesh(graphics, _camera);
    }
    _lastSubmitted = static_cast<int>(graphics.QueuedDrawCount() - before);
}

} // namespace Field::Systems
