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

    // What a truck is built with.
    struct Settings {
        // The body other harvesters die on touching (required).
        Engine::Physics::Collider* TruckCollider = nullptr;
        // Child scaled by the grow and punch animations; none: the truck itself.
        Engine::Transform* AnimTransform = nullptr;
        AnimParams AnimData;
        Engine::Tweening::Ease ScaleCurve = Engine::Tweening::Ease::InOutBounce;
        // Seconds of the grow animation (at least 0).
        float ScaleDuration = 0.5f;
        // Shrink-away animation before removal; none: removed at once.
        Util::ABTweener* DelayedDecommissionTweener = nullptr;
        // Spacing this truck occupies on the path (above 0).
        float TruckLength = 3.0f;
        // See-through twins of its materials (tinted renderers, the others); none: left as they are.
        const Engine::Material* TransparentColorMat = nullptr;
        const Engine::Material* TransparentMat = nullptr;

        // The first thing wrong, naming the field and its value; empty when the settings are sound.
        std::string Problem() const;
    };

    // Takes the parts and tuning, once, before the object first wakes; throws
    // Engine::TemplateError naming the first missing or invalid field.
    void Configure(const Settings& settings);

    // ---- properties
    glm::quat Rotation() const;
    glm::vec3 Forward() const;
    const Progress::PlantData* CropType() const { return _currentPlantData; }
    float TruckLength() const { return _settings.TruckLength; }
    HarvesterMachine* Harvester() const { return _harvester; }
    // The child the grow and punch animations scale.
    Engine::Transform& AnimTransform() const;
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
    bool _configured = false;
    Settings _settings;
    HarvesterMachine* _harvester = nullptr;
    int _trailIndex = 0;
    TruckTrailModel* _model = nullptr;
    const Engine::MaterialPropertyBlock* _block = nullptr;
    const Progress::PlantData* _currentPlantData = nullptr;
    Rx::Subscription _shrunk;
    Engine::Tweening::Tween _anim;
};

} // namespace Harvesters
