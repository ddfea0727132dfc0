#pragma once
// The cutting reel of a harvester: its elements move and scale to one layout
// per harvester level, its drum spins while it cuts, and its harvest
// collector (the detector that mows plants and sweeps up sheaves) is on only
// while it runs. Also pooled for menu previews.
#include "core/ILateUpdatable.h"
#include "core/IUpdatable.h"
#include "engine/ecs/Entity.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/IGenericPoolElement.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace Engine {
class Material;
class MaterialPropertyBlock;
class Model;
class Renderer;
class SceneObject;
class Transform;
} // namespace Engine
namespace HarvestResources {
class HarvestCollector;
}
namespace Util {
class ABTweener;
}

namespace Harvesters {

// Local layout of one reel element. 24 bytes
struct ReelElementData {
    glm::vec3 Position{0.0f};
    glm::vec3 Scale{1.0f};
};

// One layout per level: one entry per reel element, same order.
struct ReelPerLevelData {
    std::vector<ReelElementData> Values;
};

class HarvesterReel : public Engine::Behaviour,
                      public Engine::IGenericPoolElement,
                      public Core::IUpdatable,
                      public Core::ILateUpdatable {
public:
    // What a reel is built with.
    struct Settings {
        // The parts that move and scale with the level (required, none null).
        std::vector<Engine::Transform*> ReelElements;
        // Index = level − 1; at least one, each with a value per element.
        std::vector<ReelPerLevelData> DataPerLevel;
        // Seconds of the level change animation (above 0).
        float AnimDuration = 0.5f;
        // The normal look; none: each renderer's own materials, captured at creation.
        const Engine::Material* DefaultMat = nullptr;
        // The see-through look; none: renderers stay as they are.
        const Engine::Material* TransparentMat = nullptr;
        // The spinning drum; none: nothing spins.
        Engine::Transform* RotationPivot = nullptr;
        // The cutting area: the detector that harvests for the harvester; none: the reel cuts nothing.
        HarvestResources::HarvestCollector* HarvestCollector = nullptr;
        // Renderers whose materials are swapped (none null).
        std::vector<Engine::Renderer*> Renderers;
        // Shrunk (A) / full size (B); none: hiding switches the reel off at once.
        Util::ABTweener* HideScaleTweener = nullptr;

        // The first thing wrong, naming the field and its value; empty when the settings are sound.
        std::string Problem() const;
    };

    // Takes the parts and layouts, once, before the object first wakes; throws
    // Engine::TemplateError naming the first missing or invalid field.
    void Configure(const Settings& settings);
    // The parts that move and scale with the level.
    const std::vector<Engine::Transform*>& ReelElements() const { return _settings.ReelElements; }
    // The renderers whose model and materials the reel swaps.
    const std::vector<Engine::Renderer*>& Renderers() const { return _settings.Renderers; }

    // Activates the reel and its collector and starts the spin.
    void StartReel();
    // Stops the spin and the cutting; with hide, the reel disappears too.
    void StopReel(bool hide);
    // Level index (0-based) to show: animated, or at once when forced.
    void SetLevel(int reelLevel, bool force);
    // Animates every element from its current layout to the level's (back ease in-out).
    void PlayScaleAnim();
    // Puts the level's layout at once.
    void ForceScale();
    // Stops cutting and shrinks away (then deactivates).
    void PerformHidingAnimation();
    // Starts again and grows back.
    void PerformShowAnimation();
    void ForceShowAnimation();
    void Toggle(bool state);
    // Takes the harvester's block; alpha below 1 switches to the see-through material.
    void SetAlpha(const Engine::MaterialPropertyBlock& block, float alpha);
    void RestoreRenderers();
    void SetRenderersToTransparent();
    void SetRenderersToLocked(const Engine::Material* mat);
    void SetRenderersTo(const Engine::Material* mat);
    // The collector harvests for this entity.
    void SetHarvesterReference(ECS::Entity harvesterEntity);
    // Draws the reel with model (a skin's reel); its look (own or see-through) stays.
    void SetModel(const Engine::Model& model);
    void AttachTo(Engine::Transform& parent);
    void Detach();

    int CurrentReelLevel() const { return _currentReelLevel; }
    bool IsSpinning() const { return _spinning; }
    bool IsScaleAnimating() const { return _scaleAnimating; }
    float Angle() const { return _angle; }
    ECS::Entity HarvesterReference() const { return _harvesterEntity; }
    bool DefaultMatSet() const { return _defaultMatSet; }
    bool TransparentMatSet() const { return _transparentMatSet; }
    bool LockedMatSet() const { return _lockedMatSet; }

    void Commission() override;
    void Decommission() override;
    bool IsAvailable() const override { return false; }

    void OnSystemUpdate(float deltaTime) override;
    void OnSystemLateUpdate(float deltaTime) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    const ReelPerLevelData& TargetLayout() const;
    void SwitchTo(const Engine::Material* mat);
    void SwitchToDefault();
    void ApplyHarvesterReference();
    double Now() const;

    bool _configured = false;
    Settings _settings;
    std::vector<std::vector<const Engine::Material*>> _ownMaterials;
    std::vector<ReelElementData> _startValues;
    double _animStartTime = 0.0;
    float _angle = 0.0f;
    int _currentReelLevel = 0;
    bool _defaultMatSet = true;
    bool _transparentMatSet = false;
    bool _lockedMatSet = false;
    bool _spinning = false;
    bool _scaleAnimating = false;
    ECS::Entity _harvesterEntity = ECS::Entity::Null();
    Rx::Subscription _shrunk;
};

} // namespace Harvesters
