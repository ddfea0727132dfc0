#pragma once
// The arrow on the field under the user's harvester that swings towards the
// course being asked for, at most _clampAngle away from the harvester's facing,
// hidden while the harvester is destroyed.
// This is the arrow's logic; its model is drawn by the render layer.
#include "core/ILateUpdatable.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

namespace Engine {
class SceneObject;
class Transform;
} // namespace Engine

namespace Harvesters {

class HarvesterMachine;
class Steerer;

class MovementDirectionArrow : public Engine::Behaviour, public Core::ILateUpdatable {
public:
    // ---- designer fields
    HarvesterMachine* _harvester = nullptr;
    // The harvester's steerer; null: the harvester's own.
    Steerer* _steerer = nullptr;
    // Farthest the arrow may point from the harvester's facing, degrees.
    float _clampAngle = 180.0f;
    // Largest change of the arrow's forward vector per second (straight-line step).
    float _moveSpeed = 2.0f;
    // The arrow's transform and its visible part.
    Engine::Transform* _arrowTrm = nullptr;
    Engine::SceneObject* _rendererGO = nullptr;

    // The direction the arrow swings to.
    const glm::vec3& MoveDirection() const { return _moveDir; }
    void SetMoveDirection(const glm::vec3& direction) { _moveDir = direction; }

    void OnSystemLateUpdate(float deltaTime) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    glm::vec3 _moveDir{0.0f};
    Rx::CompositeDisposable _ltt;
};

} // namespace Harvesters
