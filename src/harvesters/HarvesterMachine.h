#pragma once
// One combine harvester on the field, the user's or a rival's: its entity, its
// forward motion and course, the arena clamp and the automatic turn away from
// a wall ahead, its spawn placement and looks, its trail of trucks, its
// harvest and level, and its death, explosion and revive. Only the entity's
// ControlledByUser tag tells the user's harvester from a rival.
//
// Built from one HarvesterMachineSettings checked by Configure; the looks
// (HarvesterLooks), the harvest books (HarvestLedger) and the wall look-ahead
// (WallLookAhead) are parts of their own that the members here forward to.
//
// Section index: constants - set-up - properties - movement and course
// (HarvesterMachine.cpp) - trail (HarvesterMachineTrail.cpp) - harvest and
// level (HarvesterMachineHarvest.cpp) - collisions, death and revive
// (HarvesterMachineDeath.cpp) - engine hooks - runtime state.
#include "core/ILateUpdatable.h"
#include "core/IUpdatable.h"
#include "core/IUserHarvester.h"
#include "detection/IHarvestGatherer.h"
#include "engine/ecs/ComponentTraits.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/scene/BehaviourRef.h"
#include "field/CloseWalls.h"
#include "field/IVisibilityItem.h"
#include "harvesters/GatheredCropsData.h"
#include "harvesters/HarvestLedger.h"
#include "harvesters/HarvesterLooks.h"
#include "harvesters/HarvesterMachineSettings.h"
#include "harvesters/ScanData.h"
#include "harvesters/SkinLook.h"
#include "harvesters/TruckChain.h"
#include "harvesters/TruckPart.h"
#include "harvesters/WallLookAhead.h"
#include "world/IEntitySupplier.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
} // namespace Engine
namespace Field {
class PlayField;
}
namespace Progress {
class PlantData;
}

namespace Harvesters {

class HarvesterExplosion;
class HarvesterReel;
class Steerer;
class TruckTrail;

class HarvesterMachine : public TruckPart,
                         public Core::IUpdatable,
                         public Core::ILateUpdatable,
                         public EntitiesExt::IEntitySupplier,
                         public Engine::Physics::ITriggerListener,
                         public Core::IUserHarvester,
                         public HarvestResources::IHarvestGatherer,
                         public Field::IVisibilityItem {
public:
    ECS_MANAGED("Harvesters.HarvesterMachine");
    using ScanData = Harvesters::ScanData;
    using Settings = HarvesterMachineSettings;

    // ---- constants
    static constexpr const char* DeathReason_Enemy = "enemy";
    static constexpr const char* DeathReason_Suicide = "suicide";
    static constexpr int MaxLevel = HarvestLedger::MaxLevel;
    // What ended the last life; None while alive, Other for deaths no collision caused.
    enum class DeathCause { None, Body, Trail, OwnTrail, Other };

    HarvesterMachine();
    ~HarvesterMachine() override;

    // ---- set-up
    // Takes the parts and tuning, once, before the object first wakes; throws
    // Engine::TemplateError naming the first missing or invalid field.
    void Configure(const Settings& settings);
    // What it was configured with.
    const Settings& GetSettings() const { return _settings; }
    // The arena it drives in, handed in by whoever places it (none: no clamp, no near walls).
    void SetPlayField(Field::PlayField* field);

    // ---- properties
    ECS::Entity Entity() const;
    int PlayerIndex() const { return _playerIndex; }
    void SetPlayerIndex(int index) { _playerIndex = index; }
    const glm::vec4& Color() const { return _looks.Color(); }
    float NextGoal() const { return _nextGoal; }
    float PrevGoal() const { return _prevGoal; }
    float SpeedMultiplier() const { return _speedMultiplier; }
    void SetSpeedMultiplier(float multiplier) { _speedMultiplier = multiplier; }
    // The effects of gathering (particles, the user's gathering sound); nullptr: none.
    IHarvestFeedback* HarvestFeedback() const { return _settings.HarvestParticles; }
    void SetHarvestFeedback(IHarvestFeedback* feedback) { _settings.HarvestParticles = feedback; }
    // Reel level forced by a booster; -1: none.
    int OverrideReelLevel() const { return _overrideReelLevel; }
    void SetOverrideReelLevel(int level) { _overrideReelLevel = level; }
    int TotalKills() const override { return _totalKills; }
    void SetTotalKills(int kills) { _totalKills = kills; }
    int AmountPerTruckMultiplier() const { return _ledger.AmountPerTruckMultiplier(); }
    void SetAmountPerTruckMultiplier(int multiplier) { _ledger.SetAmountPerTruckMultiplier(multiplier); }
    // Body model template given to new trucks.
    const std::string& CurrentTruckModelPrefab() const { return _currentTruckModelPrefab; }
    // Keeps the string's room: a booster swapping the model in play allocates nothing.
    void SetCurrentTruckModelPrefab(std::string_view prefab) { _currentTruckModelPrefab.assign(prefab); }
    // The first count trucks (all of them when count is larger) grow a body of the template
    // while the old one shrinks away, each with an effect of effectTemplate (none when empty).
    void AnimateTrucksToModel(int count, std::string_view modelTemplate, std::string_view effectTemplate);
    // The visibility system's slot of this harvester; -1 while not tracked.
    int VisibilityIndex() const override { return _visibilityIndex; }
    void SetVisibilityIndex(int index) override { _visibilityIndex = index; }
    // Radius of the sphere the visibility system judges.
    float VisibilityRadius() const override { return 3.0f; }
    glm::vec3 Position() const override { return TruckPart::Position(); }

    // The course faced, in [0, 360).
    float CurrentDirection() const;
    // The larger of the look-ahead reach and the steerer's turn rate.
    float MaxScanDistance() const;
    // True for a rival; for the user, whether the revive was used.
    bool WasRevivedPreviously() const override;
    // The user's one revive was used this life.
    bool WasRevived() const { return m_WasRevived; }
    // This life began at the top level through the start-bigger reward.
    bool StartedBigger() const { return m_StartBigger; }
    // The entity exists and carries ControlledByUser.
    bool IsPlayer() const;
    // No entity yet, never reset, or killed since the last reset or revive.
    bool IsDead() const;
    // The entity exists and carries Invulnerable_Tag.
    bool IsInvulnerable() const;
    // Running and alive.
    bool IsRunning() const;
    // The running flag alone (a dead harvester keeps it until it is stopped).
    bool IsRunningFlag() const { return _isRunning; }
    // The last move had to be pushed back inside the arena.
    bool IfHitBounds() const { return m_HitBounds; }
    const std::optional<Field::CloseWalls>& NearWalls() const { return _wallsInfo; }
    glm::vec3 Forward() const;
    // Base speed × SpeedMultiplier.
    float Speed() const { return _settings.Speed * _speedMultiplier; }
    // Level 1..4.
    int HarvesterLevel() const { return _harvLevel; }
    int TrailCount() const { return static_cast<int>(_trails.size()); }
    // The trucks, index 0 nearest the harvester.
    const std::vector<TruckTrail*>& Trails() const { return _trails; }
    // Spacing of truck 0, or 0 without trucks.
    float TruckLength() const;
    // Harvest value one truck carries: the configured amount × AmountPerTruckMultiplier.
    std::int64_t AmountPerTruck() const { return _ledger.AmountPerTruck(); }
    std::int64_t InitialAmountPerTruck() const { return _ledger.InitialAmountPerTruck(); }
    // Template of one truck.
    const std::string& TruckTrailPrefab() const { return _settings.TruckTemplate; }
    // Body model template of the skin worn: its trucks' own, else the template's.
    const std::string& TruckTrailDefaultModel() const { return _truckDefaultModel; }
    // Percentage of the field's total crop value gathered this life (one decimal).
    double HarvestedAmount() const override;
    // Harvest value gathered this life.
    std::int64_t TotalHarvested() const { return _ledger.TotalHarvested(); }
    // The tally of one crop kind; nullptr when none was gathered.
    const GatheredCropsData* GatheredCrops(const Progress::PlantData* kind) const { return _ledger.Of(kind); }
    // The books of this life.
    const HarvestLedger& Ledger() const { return _ledger; }
    HarvesterReel* Reel() const { return _settings.Reel; }
    HarvesterExplosion& ExplosionModel() const { return *_settings.ExplosionModel; }
    Engine::Physics::Collider& BodyCollider() const { return *_settings.Collider; }
    // Distance from the skin's trail anchor to the harvester's position.
    float HarvesterLength() const;
    float InvincibilityDuration() const { return _settings.ReviveInvincibilityDuration; }
    const std::string& DeathReason() const override { return _deathReason; }
    DeathCause LastDeathCause() const { return _deathCause; }
    Steerer& GetSteerer() const { return *_settings.Steerer; }
    TruckChain& Chain() { return _truckChain; }
    const TruckChain& Chain() const { return _truckChain; }
    // The shared colour/alpha block of body, reel and trucks.
    const Engine::MaterialPropertyBlock& ColorBlock() const { return _looks.ColorBlock(); }
    // The look worn until a skin is given.
    const SkinLook& DefaultLook() const { return _settings.DefaultLook; }
    // The skin model's root and its trail anchor (the harvester's own transform without a skin).
    Engine::SceneObject* SkinObject() const { return _settings.SkinObject; }
    Engine::Transform& TrailAnchor() const;
    Engine::Transform& MachineTransform() override { return *_transform; }
    // Seconds left until PostExplode; 0 when none is pending.
    float PostExplodeDelay() const { return _postExplodeDelay; }

    // ---- events
    // The wreck was cleared after death.
    const Rx::Subject<HarvesterMachine*>& PostExploded() const { return _postExploded; }
    // Came back through a revive.
    const Rx::Subject<Rx::Unit>& Revived() const { return _revived; }
    // Died; true only for the user's first death.
    const Rx::Subject<bool>& Exploded() const { return _exploded; }
    // The post-revive invulnerable period began.
    const Rx::Subject<Rx::Unit>& InvincibilityStarted() const { return _invincibilityStarted; }
    // Stopped running.
    const Rx::Subject<Rx::Unit>& OnStop() const { return _onStop; }

    // ---- movement and course
    // Asks for a course; ignored while stopped or dead during a match.
    void TurnTo(float newDirection);
    // Queues the entity's position write (after the transform was moved from outside).
    void SyncPosition();
    // Asks for the course of a world direction; same guard.
    void TurnTo(const glm::vec3& direction);
    void Run();
    void Stop();
    // Prepares a fresh life; the caller runs Run() afterwards.
    void Reset();
    // Cancels a pending post-explode countdown, hides and restores the explosion model.
    void ResetToInitialState();
    // Activates the spawn marker, stores the spot and places the harvester on it (nullptr: the origin).
    void SetSpawnPoint(Engine::Transform* newSpot);
    // Activates or deactivates the whole scene object.
    void Toggle(bool state);
    // Shows or hides only the skin model.
    void SetActive(bool bActive) override;
    // Wears a look: body model, truck body model (unless a booster has swapped it),
    // colour, wheel flag, SkinIdData.
    void SetSkin(const SkinLook& skin);
    // Wears the default look.
    void SetDefaultSkin() { SetSkin(_settings.DefaultLook); }
    void SetColor(const SkinLook& skin) { SetColor(skin.Color); }
    void SetColor(const glm::vec4& color);
    void SetWheels(bool hasWheels);
    // Alpha of body, reel and trucks; below 1 they switch to see-through materials.
    void SetAlpha(float alpha);
    void StopReel(bool hide);
    // The wall look-ahead: requests a turn away from a wall ahead; true when it did.
    bool WillHitBounds();
    // The look-ahead's turn for course c (changed in place); false when there is nothing ahead.
    bool CheckBoundCollision(float& c) const;
    // The course the look-ahead asks for (WallLookAhead::Course).
    static float LookAheadCourse(float c0, float normalAngle, bool leftBlocked, bool rightBlocked,
                                 float minScanAngle) {
        return WallLookAhead::Course(c0, normalAngle, leftBlocked, rightBlocked, minScanAngle);
    }

    // ---- trail
    // Trims the path to exactly what the trucks need.
    void TrimTrailToExact();
    // Adds a truck carrying type; the newest load rides in truck 0.
    void SpawnTrail(const Progress::PlantData* type);
    // Cuts the chain from index to the end, spilling one sheaf per truck.
    void CutTrailFromIndex(int index);
    // Keeps the first keep trucks; the others shrink away without spilling (their loads
    // now ride in fewer, fuller trucks).
    void ShortenTrailTo(int keep);
    // Decommissions every truck.
    void DropTrail();
    void HideTrail();
    void EnableTrail();
    // Sizes the trail's lists (trucks, spacings, laid-out points, the path at the
    // nominal frame rate) for up to trucks trucks of truckLength each and the
    // gathered-crop list for cropKinds kinds, so a match on the field never grows them.
    void ReserveForField(std::size_t trucks, float truckLength, std::size_t cropKinds);

    // ---- harvest and level
    // Books harvest of a kind; every full load becomes a truck.
    void GatherHarvestable(const Progress::PlantData* data, std::int64_t cropValue) override;
    // Feedback for one cut plant at a ground point (x, z).
    void GatherPlant(const glm::vec2& pos2D, const Progress::PlantData* data) override;
    // Feedback for one collected sheaf; fires Hub.SheafCollected.
    void GatherSheaf(const glm::vec2& pos2D, const Progress::PlantData* data) override;
    // Raises the level to the number of thresholds the harvested share reaches.
    void CheckLevelUp() override;
    void SetHarvesterLevel(int newLevel, bool force);
    // SetReel(current level, force): after OverrideReelLevel changed.
    void UpdateReelLevel(bool force);

    // ---- collisions, death and revive
    void OnTriggerEnter(Engine::Physics::Collider& own, Engine::Physics::Collider& other) override;
    // Decides who dies when this harvester's body touches other's.
    void CheckWhoWillDie(HarvesterMachine& other);
    void PerformTrailCollision(TruckTrail& trail);
    void SetDead(std::string_view deathReason, DeathCause cause = DeathCause::Other);
    void KillByEnemy() { SetDead(DeathReason_Enemy); }
    void CheatDeath() { SetDead(DeathReason_Enemy); }
    void Explode(std::int64_t dropValue) override;
    void PostExplode() override;
    // Spills the unloaded harvest and every truck's load as sheaves, then drops the trail.
    void ExplodeCarts() override;
    // The user's one revive: moved clear of the crash, briefly untouchable.
    void Revive() override;

    // ---- engine hooks
    void OnSystemUpdate(float deltaTime) override;
    void OnSystemLateUpdate(float deltaTime) override;
    void SetupEntity(ECS::Entity entity, ECS::EntityCommandBuffer& ecb) override;

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    // The wall look-ahead, after all per-frame work.
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Runs after each added truck: punches the trucks ahead, grows the new one.
    virtual void OnTrailSpawned();

private:
    // A path without trucks is cut back to IdlePathLength (plus the offsets) once it holds more points
    // than this; the first truck needs its offset and three truck lengths of it.
    static constexpr std::size_t MaxIdlePathPoints = 1024;
    static constexpr float IdlePathLength = 64.0f;

    // movement and course
    void PlaceOnSpawnPoint();
    // Pushes targetPos back inside the arena (only while running and alive).
    void CheckBounds(glm::vec3& targetPos);
    // Refreshes the near walls, clamps, then moves the transform.
    void SetPosition(glm::vec3 newPos);
    Field::PlayField* CurrentPlayField() const { return _playField.Get(); }
    void SetAlive(bool alive);
    // trail
    // Extends the breadcrumb path and lays out the trucks (each running frame).
    void UpdateTrucks();
    void DoChainUpdate();
    // Two path points at the revive spot, so the trucks stack there facing the revive direction.
    void InsertReviveChainPoints();
    // harvest and level
    void SetReel(int level, bool force);
    // Chooses the starting level of a life (from Run).
    void CheckStartBigger();
    void ClearGatheredCrops();
    // death and revive
    // The transform is this harvester's truck 0 or 1.
    bool TestIfCollidedWithSelf(const Engine::Transform& colliderTransform) const;
    void SpawnLeftOverResources();
    void HideExplosionModel();
    void RepositionAfterRevive();
    void StartPostExplodeCountdown(float seconds);
    void StopPostExplodeCountdown();
    void OnInvincibilityRanOut();

    Settings _settings;
    bool _configured = false;
    HarvesterLooks _looks;
    HarvestLedger _ledger;
    WallLookAhead _lookAhead;
    Engine::BehaviourRef<Field::PlayField> _playField;

    Rx::CompositeDisposable _ltt;
    Rx::Subject<HarvesterMachine*> _postExploded;
    Rx::Subject<Rx::Unit> _revived;
    Rx::Subject<bool> _exploded;
    Rx::Subject<Rx::Unit> _invincibilityStarted;
    Rx::Subject<Rx::Unit> _onStop;

    int _playerIndex = 0;
    float _nextGoal = 0.0f;
    float _prevGoal = 0.0f;
    float _speedMultiplier = 1.0f;
    int _overrideReelLevel = -1;
    int _harvLevel = 1;
    std::string _deathReason;
    DeathCause _deathCause = DeathCause::None;
    int _totalKills = 0;
    std::string _currentTruckModelPrefab;
    std::string _truckDefaultModel;
    std::vector<TruckTrail*> _trails;
    Engine::Transform* _spawnPoint = nullptr;
    std::optional<Field::CloseWalls> _wallsInfo;
    // The last move had to be pushed back inside the arena.
    bool m_HitBounds = false;
    // The user's harvester has used its one revive.
    bool m_WasRevived = false;
    // This life began at the top level through the start-bigger reward.
    bool m_StartBigger = false;
    bool _explodeCarts = true;
    float _postExplodeDelay = 0.0f;
    bool _lateUpdating = false;
    bool _isRunning = false;
    // Our own dead flag: changes at once, while the entity's IsAlive follows a playback later.
    bool _isDead = true;
    TruckChain _truckChain;
    std::vector<float> _truckLengths;
    std::vector<glm::vec3> _chainPoints;
    bool _useReviveForwardForChain = false;
    glm::vec3 _lastReviveDirection{0.0f};
    int _visibilityIndex = -1;
    Rx::Subscription _invincibilityTimer;
};

} // namespace Harvesters
