#pragma once
// The sheaf a rival chases, shared by CanSeeSheaf, ChaseSheaf and MayCollide.
// It is held by object id, so a sheaf destroyed behind the tree's back reads as
// gone rather than as a dangling transform.
#include "engine/scene/ObjectId.h"

namespace Engine {
class Scene;
class Transform;
} // namespace Engine

namespace AI {

struct SheafSelection {
    // The sheaf's scene object; invalid when none is selected.
    Engine::ObjectId Sheaf;

    bool HasSelection() const { return !Sheaf.IsNull(); }
    void Select(const Engine::Transform& sheaf);
    void Clear() { Sheaf = {}; }
    // The selected sheaf's transform, or null when none is selected or it was destroyed.
    Engine::Transform* Resolve(const Engine::Scene& scene) const;
};

} // namespace AI
