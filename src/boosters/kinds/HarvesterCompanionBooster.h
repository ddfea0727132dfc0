#pragma once
// The behaviour of the companion: a drone that orbits its harvester and collects
// the plants (and pick-ups) under it for that harvester. It follows the
// harvester's position every frame without turning with it; the drone model
// hangs under a spinning target at an offset, and the collection circle travels
// with the model.
#include "boosters/BoosterLogicBase.h"
#include "core/IUpdatable.h"
#include "engine/rx/CompositeDisposable.h"

#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}
namespace HarvestResources {
class HarvestCollector;
}
namespace Harvesters {
class HarvesterMachine;
}
namespace Util {
class ABTweener;
}

namespace Boosters {

class BoosterEffect;

class HarvesterCompanionBooster : public BoosterLogicBase, public Core::IUpdatable {
public:
    // ---- designer fields
    // What the drone model hangs under; spun about the vertical axis.
    Engine::Transform* _modelTarget = nullptr;
    // The collection circle's transform.
    Engine::Transform* _detectorTrm = nullptr;
    HarvestResources::HarvestCollector* _collector = nullptr;
    // Grows the companion in (B) and away (A).
    Util::ABTweener* _removalTweener = nullptr;

    // Hangs model under the spinning target at offset and moves the collection circle onto it.
    void AttachModel(BoosterEffect& model, const glm::vec3& offset);
    // Starts orbiting harvester at rotationSpeed (radians per second), collecting within gatheringRadius.
    void StartCompanion(Harvesters::HarvesterMachine& harvester, float rotationSpeed, float gatheringRadius);
    BoosterEffect* SkinModel() const { return _skinModel.Get(); }
    bool IsOrbiting() const { return _rotating; }

    Engine::Transform& FXTargetTrm() override;
    void OnSystemUpdate(float deltaTime) override;
    void Pause() override { _rotating = false; }
    void UnPause() override { _rotating = _harvester != nullptr; }
    void Remove(bool forced) override;
    void Decommission() override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopUpdates();

    Rx::CompositeDisposable _ltt;
    Harvesters::HarvesterMachine* _harvester = nullptr;
    // The drone model: a pooled effect of its own, which the match cleanup may take back first.
    EffectLease _skinModel;
    float _rotationSpeed = 0.0f;
    float _angle = 0.0f;
    bool _rotating = false;
    bool _removing = false;
    bool _updating = false;
};

} // namespace Boosters
