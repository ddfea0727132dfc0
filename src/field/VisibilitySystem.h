#pragma once
// Which tracked items (harvesters) the game camera can see: one bounding sphere per item in the
// engine's camera-culling group, judged against the camera's view volume once per frame (by the
// renderer when there is one, otherwise by this behaviour after the frame's updates, so headless
// runs answer the same way). Slots are shared by the whole game and never compacted: freed slots
// are reused last-in first-out.
#include "engine/render/BoundingSphere.h"
#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <vector>

namespace Engine {
class CameraComponent;
class CullingGroup;
} // namespace Engine

namespace Field {

class IVisibilityItem;

class VisibilitySystem : public Engine::Behaviour {
public:
    static constexpr int MaxSpheres = 1000;

    explicit VisibilitySystem(Engine::CameraComponent* visibilityTestCamera = nullptr);
    ~VisibilitySystem() override;

    // The camera whose view decides visibility.
    Engine::CameraComponent* _visibilityTestCamera = nullptr;
    void SetCamera(Engine::CameraComponent* camera);

    // Starts tracking the item; before any system exists it waits until one is created.
    static void AddVisibilityItem(IVisibilityItem* item);
    static void RemoveVisibilityItem(IVisibilityItem* item);
    // Moves a slot's sphere, keeping its radius; -1 is ignored.
    static void UpdateVisibilityPosition(int index, const glm::vec3& position);
    // Whether the slot's sphere was inside the camera's view at the last evaluation; false for -1.
    static bool IsItemVisible(int index);
    // Judges every sphere against the camera now (the renderer does it when there is one).
    static void Evaluate();

    static int MaxIndex() { return s_maxIndex; }
    static const Engine::BoundingSphere& Sphere(int index) {
        return s_spheres[static_cast<std::size_t>(index)];
    }
    // Forgets all shared state (tests, and a game that starts over).
    static void ResetStatics();

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static void Track(IVisibilityItem* item);
    static bool IsTracked(const IVisibilityItem* item);
    static void ApplyCamera();

    std::unique_ptr<Engine::CullingGroup> _group;
    bool _registeredWithGraphics = false;

    static inline std::array<Engine::BoundingSphere, MaxSpheres> s_spheres{};
    static inline int s_maxIndex = 0;
    static inline Engine::CullingGroup* s_cullingGroup = nullptr;
    static inline VisibilitySystem* s_owner = nullptr;
    static inline std::vector<int> s_availableIndicies;
    // The item holding each slot (nullptr: free). An item is tracked exactly when it holds the
    // slot its index names: membership without a node per addition, so respawns allocate nothing.
    static inline std::array<IVisibilityItem*, MaxSpheres> s_slotItems{};
    // In registration order: they get their slots in this order once a system exists.
    static inline std::vector<IVisibilityItem*> s_pendingItems;
    static inline bool s_created = false;
};

} // namespace Field
