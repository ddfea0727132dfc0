#pragma once
// One truck of a harvester's trail: a pooled part laid along the breadcrumb
// path, carrying one full load of one crop kind, which it spills as a sheaf
// when it is cut off or destroyed. Other harvesters die on touching it.
#include "engine/rx/Subscription.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "harvesters/TruckPart.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {
class MaterialPropertyBlock;
class Transform;
namespace Physics {
class Collider;
}
} // namespace Engine
namespace Progress {
class PlantData;
}
namespace Util {
class ABTweener;
}

namespace Harvesters {

class HarvesterMachine;
class TruckTrailModel;

class TruckTrail : public TruckPart {
public:
    // Where a freshly taken truck waits until the next layout moves it.
    static constexpr glm::vec3 FarAway{0.0f, 10000.0f, 10000.0f};

    // Punch animation parameters.
    struct AnimParams {
        float Duration = 0.3f;
        float Elasticity = 0.5f;
        float ToScale = 0.25f;
    };

    // ---- designer fields
    // The body other harvesters die on touching.
    Engine::Physics::Collider* _truckCollider = nullptr;
    // Child scaled by the grow and punch animations.
    Engine::Transform* _animTransform = nullptr;
    AnimParams m_AnimData;
    Engine::Tweening::Ease _scaleCurve = Engine::Tweening::Ease::InOutBounce;
    float _scaleDuration = 0.5f;
    // Shrink-away animation before removal.
    Util::ABTweener* _delayedDecommissionTweener = nullptr;
    // Spacing this truck occupies on the path.
    float _truckLength = 3.0f;

    // ---- properties
    glm::quat Rotation() const;
    glm::vec3 Forward() const;
    const Progress::PlantData* CropType() const { return _currentPlantData; }
    float TruckLength() const { return _truckLength; }
    HarvesterMachine* Harvester() const { return _harvester; }
    // Position in the owner's trail; -1 once decommissioned.
    int TrailIndex() const { return _trailIndex; }
    TruckTrailModel* Model() const { return _model; }

    // ---- operations
    // Takes a pooled body model of the template and attaches it.
    void SetModel(std::string_view modelTemplate);
    // The old model shrinks away, a new one grows in with an auto-returning effect on it.
    void AnimateToModel(std::string_view modelTemplate, std::string_view effectTemplate);
    void SetPos(const glm::vec3& point);
    // A zero direction leaves the facing as it is.
    void SetForward(const glm::vec3& direction);
    void SetHarvester(HarvesterMachine* harvester) { _harvester = harvester; }
    void SetTrailIndex(int index) { _trailIndex = index; }
    // Carries a crop kind (nullptr changes nothing) and rebuilds the cargo props.
    void SetHarvestType(const Progress::PlantData* data);
    void RemoveTruckModel();
    void SetMatBlock(const Engine::MaterialPropertyBlock* block);
    // DropHarvest(dropValue).
    void Explode(std::int64_t dropValue) override;
    // A sheaf of the carried kind holding dropValue, at the truck.
    void DropHarvest(std::int64_t dropValue);
    // Grows the animated child from 0 to 1.
    void DoScaleAnim();
    // Punches the animated child's scale after delay seconds.
    void DoPunchAnimation(float delay);
    void KillAnimations();
    // Alpha ≥ 1: own materials; below: the transparent ones.
    void SetAlpha(const Engine::MaterialPropertyBlock& block, float alpha);
    // Shrinks away with its collider off, then decommissions itself.
    void DelayedDecommission();

    void Commission() override;
    void Decommission() override;

protected:
    void OnCreated() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Transform& AnimTransform() const;

    HarvesterMachine* _harvester = nullptr;
    int _trailIndex = 0;
    TruckTrailModel* _model = nullptr;
    const Engine::MaterialPropertyBlock* _block = nullptr;
    const Progress::PlantData* _currentPlantData = nullptr;
    Rx::Subscription _shrunk;
    Engine::Tweening::Tween _anim;
};

} // namespace Harvesters
