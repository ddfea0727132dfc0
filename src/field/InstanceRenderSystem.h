#pragma once
// Holds the instanced batches of every mesh-and-material pair and draws them:
// one instanced draw per non-empty batch, or one draw per instance on a device
// without GPU instancing. The other two systems of the group keep the batches
// in step with the entities.
//
// The draw happens in two steps. The update (the "draw" of the frame, after
// the clean-up and before the inserts) fixes what is drawn: how many slots of
// each batch. The draw calls are then made when the frame is rendered, once
// the camera has reached its place for the frame, and each batch leaves out
// the instances outside the camera's view. A batch only ever grows at its end,
// so the inserts made after the update stay out of this frame's draw; a
// matrix replaced after the update shows with this frame.
#include "engine/ecs/Entity.h"
#include "engine/ecs/HashMap.h"
#include "engine/ecs/SystemBase.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderHooks.h"
#include "field/InstancedRenderBatchSet.h"
#include "field/InstancedRenderingGroup.h"
#include "field/components/InstancedMeshData.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Camera;
class Graphics;
} // namespace Engine

namespace Field::Systems {

class CleanupRemovedRendererSystem;

class InstanceRenderSystem : public ECS::SystemBase, public Engine::IRenderSource {
    ECS_SYSTEM(InstanceRenderSystem, ECS::SystemBase, "Field.Systems.InstanceRenderSystem");
    ECS_PLACEMENT(ECS::InGroup<InstancedRenderingGroup>().After<CleanupRemovedRendererSystem>());

    // Largest instanced draw; batches fill to one less.
    static constexpr int MaxRenderBatchSize = 1023;
    // The render layer plants are drawn on.
    static constexpr std::int32_t PlantRenderLayer = 12;

    InstanceRenderSystem() { AlwaysUpdate = true; }
    ~InstanceRenderSystem() override;

    // Adds the entity to the set of meshData, creating the set when missing.
    void Insert(ECS::Entity entity, const InstancedMeshData& meshData, const glm::mat4& trs);
    // Takes the entity out of the set of meshData, if that set exists.
    void Remove(ECS::Entity entity, const InstancedMeshData& meshData);
    // Overwrites the entity's matrix; false when its set or the entity is unknown.
    bool ReplaceTRS(ECS::Entity entity, const InstancedMeshData& meshData, const glm::mat4& trs);

    // The camera to draw into; nullptr draws into every camera that shows the plant layer.
    void SetCamera(const Engine::Camera* camera) { _camera = camera; }
    const Engine::Camera* GetCamera() const { return _camera; }
    // Whether the instanced path is used (read from the device when the system is created).
    bool InstancingSupported() const { return _instancingSupported; }
    // Leave out instances outside the view (on by default; off draws whole batches).
    void SetCullInstances(bool cull) { _cullInstances = cull; }

    // Fixes this frame's draw for graphics: the update does it with Graphics::Current().
    void Draw(Engine::Graphics& graphics);
    // Makes the draw calls fixed by Draw (Graphics calls it when it renders).
    void SubmitDraws(Engine::Graphics& graphics) override;

    // ---- for statistics and tests
    int BatchSetCount() const { return _renderBatchSets.Count(); }
    // The set of meshData, or nullptr.
    const InstancedRenderBatchSet* FindSet(const InstancedMeshData& meshData) const;
    // Instances over every set.
    int InstanceCount() const;
    // Draws queued by the last submission (instanced draws, or single draws on the fallback path).
    int LastSubmittedDraws() const { return _lastSubmitted; }
    // Instances the last submission queued, and those it left out as outside every view.
    int LastSubmittedInstances() const { return _lastInstances; }
    int LastCulledInstances() const { return _lastCulled; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    struct MeshDataHash {
        std::uint64_t operator()(const InstancedMeshData& d) const { return d.GetHashCode(); }
    };
    void Attach(Engine::Graphics& graphics);
    void Detach();
    // The views this frame's plants may appear in; false when there is none.
    bool CollectViews(Engine::Graphics& graphics);

    const Engine::Camera* _camera = nullptr;
    // Insertion-ordered: sets are drawn in the order their first plant arrived.
    ECS::HashMap<InstancedMeshData, InstancedRenderBatchSet*, MeshDataHash> _renderBatchSets;
    std::vector<std::unique_ptr<InstancedRenderBatchSet>> _ownedSets;
    bool _instancingSupported = true;
    // No device existed at creation: the first Draw reads it.
    bool _instancingKnown = false;
    bool _cullInstances = true;

    // The graphics this system submits to, and whether a draw is waiting for it.
    Engine::Graphics* _graphics = nullptr;
    bool _drawPending = false;
    std::vector<Engine::Frustum> _views;
    std::vector<glm::mat4> _visible;
    int _lastSubmitted = 0;
    int _lastInstances = 0;
    int _lastCulled = 0;
};

} // namespace Field::Systems
