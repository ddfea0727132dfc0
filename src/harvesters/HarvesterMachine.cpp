// Movement, course, running and stopping, placement and looks of a harvester.
#include "harvesters/HarvesterMachine.h"
#include "harvesters/ConfigureCheck.h"

#include "core/GameManager.h"
#include "core/UpdateSystemExt.h"
#include "core/signals/Hub.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "field/PlayField.h"
#include "harvesters/HarvesterExplosion.h"
#include "harvesters/HarvesterObjSystem.h"
#include "harvesters/HarvesterReel.h"
#include "harvesters/IHarvestFeedback.h"
#include "harvesters/Steerer.h"
#include "harvesters/TruckTrail.h"
#include "harvesters/components/ControlledByUser.h"
#include "harvesters/components/Invulnerable_Tag.h"
#include "harvesters/components/IsAlive.h"
#include "harvesters/components/SkinIdData.h"
#include "progress/GameConfig.h"
#include "util/VectorExt.h"
#include "world/EntityContainer.h"
#include "world/hybrid_transformations/Position.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Harvesters {

HarvesterMachine::HarvesterMachine() = default;

HarvesterMachine::~HarvesterMachine() = default;

// ------------------------------------------------------------------ set-up

void HarvesterMachine::Configure(const Settings& settings) {
    // Runs before anything is stored, and is given both the earlier configured state and the
    // problem the settings report.
    ConfigureCheck::BeforeConfigure(_configured, "HarvesterMachine", Object(), settings.Problem());
    _settings = settings;
    _configured = true;
    _lookAhead.Configure(settings.Scan, settings.ObstacleMask);
    _looks.Configure(*this, settings.SkinRenderer, settings.Models, *settings.Reel);
    _transparentMat = settings.TransparentMaterial;
    _transparentColorMat = settings.TransparentColorMaterial;
    _colorSlot = settings.ColorSlot;
    if (settings.SkinRenderer) AddRenderer(*settings.SkinRenderer, true);
    SetPlayField(settings.PlayField);
}

void HarvesterMachine::SetPlayField(Field::PlayField* field) {
    _playField = Engine::BehaviourRef<Field::PlayField>(field);
}

// ------------------------------------------------------------------ properties

ECS::Entity HarvesterMachine::Entity() const {
    return _settings.EntityContainer ? _settings.EntityContainer->Entity : ECS::Entity::Null();
}

float HarvesterMachine::CurrentDirection() const {
    // fmod keeps the sign, so the result lies between -360 and 360, both excluded: 450 gives 90,
    // and -30 stays -30 and does not become 330.
    return std::fmod(GetSteerer().m_ClampedCourse, 360.0f);
}

float HarvesterMachine::MaxScanDistance() const {
    // The scan reaches at least as far as the turn speed's number: a configured 16 with a turn
    // speed of 20 scans 20.
    return std::max(_lookAhead.Scan()._maxScanDistance, GetSteerer().MaxTurnSpeed());
}

bool HarvesterMachine::WasRevivedPreviously() const {
    // Harvesters not controlled by the user count as already revived, whatever the flag says.
    return !IsPlayer() || m_WasRevived;
}

bool HarvesterMachine::IsPlayer() const {
    return _settings.EntityContainer && _settings.EntityContainer->HasComponent<ControlledByUser>();
}

bool HarvesterMachine::IsDead() const {
    // Without an initialized entity the harvester counts as dead even if _isDead is false.
    // Movement, scanning and IsRunning all rely on this.
    return !_settings.EntityContainer || !_settings.EntityContainer->IsInitialized() || _isDead;
}

bool HarvesterMachine::IsInvulnerable() const {
    return _settings.EntityContainer && _settings.EntityContainer->HasComponent<Invulnerable_Tag>();
}

bool HarvesterMachine::IsRunning() const {
    return _isRunning && !IsDead();
}

glm::vec3 HarvesterMachine::Forward() const {
    return GetTransform().Forward();
}

float HarvesterMachine::TruckLength() const {
    return _trails.empty() ? 0.0f : _trails.front()->TruckLength();
}

float HarvesterMachine::HarvesterLength() const {
    // Measured from the pivot to the trail anchor. With no anchor set, TrailAnchor returns the
    // harvester's own transform and the length is 0.
    return glm::distance(TrailAnchor().Position(), Position());
}

Engine::Transform& HarvesterMachine::TrailAnchor() const {
    return _settings.TrailAnchor ? *_settings.TrailAnchor : GetTransform();
}

// ------------------------------------------------------------------ lifecycle

void HarvesterMachine::OnCreated() {
    ConfigureCheck::OnWake(_configured, "HarvesterMachine", Object());
    _truckDefaultModel = _settings.TruckModelTemplate;
    // Both names start out equal. SetSkin reads that equality as "no booster body is worn", so
    // they must be kept in step outside boosters.
    _currentTruckModelPrefab = _truckDefaultModel;
    // These handlers capture this object; _ltt holds the subscriptions, and OnDestroy disposes of
    // it.
    Core::Hub::GameOver.Subscribe([this] { Stop(); }).AddTo(_ltt);
    Core::Hub::Cleanup.Subscribe([this] { DropTrail(); }).AddTo(_ltt);
    _trails.clear();
    _isRunning = false;
}

void HarvesterMachine::OnFirstFrame() {
    // Records the wreck's rest poses and hides it, before any blast can move the parts.
    _settings.ExplosionModel->InitState();
}

void HarvesterMachine::OnEnable() {
    AddToVisibilitySystem();
    Core::UpdateSystemExt::StartUpdate(this);
}

void HarvesterMachine::OnDisable() {
    RemoveFromVisibilitySystem();
    // Undoes the registration made in OnEnable, so a disabled harvester gets no frame updates.
    Core::UpdateSystemExt::StopUpdate(this);
    StopPostExplodeCountdown();
}

void HarvesterMachine::OnDestroy() {
    _ltt.Dispose();
    _invincibilityTimer.Dispose();
    TruckPart::OnDestroy();
}

void HarvesterMachine::SetupEntity(ECS::Entity entity, ECS::EntityCommandBuffer& ecb) {
    EntitiesExt::EntityContainer& container = *_settings.EntityContainer;
    container.Add<HarvesterMachine>(this);
    container.Add<HarvestResources::IHarvestGatherer>(this);
    container.AddTransform(GetTransform());
    // A harvester alive while its object was off gets its tag back with its new entity.
    if (!_isDead) ecb.AddComponent<IsAlive>(entity);
}

void HarvesterMachine::SetAlive(bool alive) {
    // Stored before the entity check, so the state is kept while there is no entity; SetupEntity
    // reads it when one is made.
    _isDead = !alive;
    EntitiesExt::EntityContainer& container = *_settings.EntityContainer;
    if (!container.IsInitialized()) return;
    if (alive)
        container.Add<IsAlive>();
    else
        container.Remove<IsAlive>();
}

// ------------------------------------------------------------------ per frame

void HarvesterMachine::OnSystemUpdate(float deltaTime) {
    if (!Core::GameManager::MatchRunning() || !_isRunning || IsDead()) return;
    const float step = Speed() * deltaTime;
    // Moves along the heading held before this frame's course update. At speed 19 and a frame of
    // 0.02 seconds the step is 0.38 units.
    SetPosition(Position() + Forward() * step);
    // Copies the final position, after any wall correction, to the entity. The trucks follow after
    // that, so they see where the harvester really ended up.
    SyncPosition();
    UpdateTrucks();
    GetSteerer().UpdateCourse(deltaTime);
    // Comes after UpdateCourse so that the scan takes this frame's course and not the last one.
    _lookAhead.Scan().SetRotation(-GetSteerer().m_ClampedCourse);
    UpdateVisibilityPosition();
}

void HarvesterMachine::LateUpdate() {
    // Called for its effect, not its result: it steers away from a wall ahead, after the frame's
    // movement is done.
    WillHitBounds();
}

void HarvesterMachine::SetPosition(glm::vec3 newPos) {
    if (Field::PlayField* field = CurrentPlayField())
        field->CheckWalls(_wallsInfo, newPos, _lookAhead.Scan()._wallsScanRadius);
    // May change newPos, so it has to run before the transform is written. The wall scan above
    // still gets the position that was asked for.
    CheckBounds(newPos);
    GetTransform().SetPosition(newPos);
}

void HarvesterMachine::CheckBounds(glm::vec3& targetPos) {
    // A harvester that is not running is placed exactly where asked, which lets spawn placement
    // through uncorrected. m_HitBounds then keeps its last value.
    if (!_isRunning || IsDead()) return;
    Field::PlayField* field = CurrentPlayField();
    if (!field) return;
    glm::vec3 fixedPosition = targetPos;
    if (field->CheckPointInBounds(targetPos, _lookAhead.Scan()._bodyRadius, fixedPosition)) {
        m_HitBounds = false;
    } else {
        // Touching a wall never harms: the harvester only slides along it.
        m_HitBounds = true;
        targetPos = fixedPosition;
    }
}

void HarvesterMachine::SyncPosition() {
    _settings.EntityContainer->Set(HybridTransformations::Position{GetTransform().Position()});
}

// ------------------------------------------------------------------ course

void HarvesterMachine::TurnTo(float newDirection) {
    // During a match only a running, living harvester can be steered. Outside one the course is
    // accepted in any state, for example while waiting at a spawn point.
    if ((_isRunning && !IsDead()) || !Core::GameManager::MatchRunning())
        GetSteerer().SetCourse(newDirection, false);
}

void HarvesterMachine::TurnTo(const glm::vec3& direction) {
    if ((_isRunning && !IsDead()) || !Core::GameManager::MatchRunning())
        GetSteerer().SetTargetDirection(direction);
}

bool HarvesterMachine::WillHitBounds() {
    float c = GetSteerer().m_ClampedCourse;
    // Passes the current course in and gets the corrected one back in the same variable; it is
    // left alone when no turn is needed.
    if (!CheckBoundCollision(c)) return false;
    GetSteerer().SetCourse(c, false);
    return true;
}

bool HarvesterMachine::CheckBoundCollision(float& c) const {
    if (!_isRunning || IsDead()) return false;
    const auto turn = _lookAhead.TurnFor(Engine::Physics::PhysicsWorld::Of(GetScene().Loop()), GetTransform(),
                                         c, MaxScanDistance());
    if (!turn) return false;
    c = *turn;
    return true;
}

// ------------------------------------------------------------------ running

void HarvesterMachine::Run() {
    // Makes repeated calls harmless; a second one would announce and register the harvester again.
    if (_isRunning) return;
    // Clears the previous death's countdown and wreck before the new run starts.
    ResetToInitialState();
    _isRunning = true;
    CheckStartBigger();
    GetSteerer().Run();
    // The spawn collider stands in while the harvester waits; from here on the body collider takes
    // over.
    _settings.SpawnCollider->SetActive(false);
    _settings.Collider->SetEnabled(true);
    _settings.Reel->StartReel();
    _settings.Reel->SetHarvesterReference(Entity());
    // Sent once the reel, steerer and colliders are ready, so listeners get a harvester that is
    // already running.
    Core::Hub::HarvesterSpawned.Fire(this);
    HarvesterObjSystem::AddObject(this);
}

void HarvesterMachine::Stop() {
    // Stop can come from the GameOver signal as well as from other callers, so a repeat must not
    // notify the stop listeners again.
    if (!_isRunning) return;
    _isRunning = false;
    _settings.Reel->StopReel(false);
    if (_settings.HarvestParticles) _settings.HarvestParticles->StopGatheringSound();
    HarvesterObjSystem::RemoveObject(this);
    _onStop.OnNext();
}

void HarvesterMachine::Reset() {
    if (const Progress::GameConfig* config = Progress::GameConfig::Instance()) {
        // The thresholds are set before SetHarvesterLevel below, so the level is reset under the
        // current tuning.
        _ledger.SetTuning(config->Harvest.LevelThresholds, config->Harvest.AmountPerTruck);
    } else {
        const Progress::GameConfig::HarvestSettings defaults;
        _ledger.SetTuning(defaults.LevelThresholds, defaults.AmountPerTruck);
    }
    SetAlive(true);
    DropTrail();
    SetHarvesterLevel(1, true);
    _spawnPoint = nullptr;
    ClearGatheredCrops();
    m_WasRevived = false;
    m_StartBigger = false;
    _totalKills = 0;
    _deathReason.clear();
    _deathCause = DeathCause::None;
    _truckChain.Clear();
}

void HarvesterMachine::ResetToInitialState() {
    StopPostExplodeCountdown();
    HideExplosionModel();
}

// ------------------------------------------------------------------ placement and looks

void HarvesterMachine::SetSpawnPoint(Engine::Transform* newSpot) {
    // Switched on until Run turns it off again.
    _settings.SpawnCollider->SetActive(true);
    _spawnPoint = newSpot;
    PlaceOnSpawnPoint();
}

void HarvesterMachine::PlaceOnSpawnPoint() {
    if (_spawnPoint) {
        SetPosition(_spawnPoint->Position());
        GetTransform().SetRotation(_spawnPoint->Rotation());
        // Brings the steerer in line with the rotation just set, so it does not go on with the old
        // course.
        GetSteerer().SetCourse(_spawnPoint->Yaw(), true);
    } else {
        SetPosition(glm::vec3(0.0f));
        GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

void HarvesterMachine::Toggle(bool state) {
    // Switches the whole object, which also starts or stops its frame updates through OnEnable and
    // OnDisable. SetActive below touches only the skin object.
    Object().SetActive(state);
}

void HarvesterMachine::SetActive(bool bActive) {
    if (_settings.SkinObject) _settings.SkinObject->SetActive(bActive);
}

void HarvesterMachine::SetSkin(const SkinLook& skin) {
    _looks.SetModel(skin.Model);
    // A skin without a truck body of its own uses the template from the settings.
    const std::string& trucks = skin.TruckModel.empty() ? _settings.TruckModelTemplate : skin.TruckModel;
    // A booster's truck body stays until the booster ends; it then goes back to this one.
    if (_currentTruckModelPrefab == _truckDefaultModel && _currentTruckModelPrefab != trucks) {
        _currentTruckModelPrefab.assign(trucks);
        AnimateTrucksToModel(TrailCount(), trucks, {});
    }
    // Updated only after the comparison above, which needs the old default. If a booster body is
    // worn, this just records what to return to.
    _truckDefaultModel.assign(trucks);
    EntitiesExt::EntityContainer& container = *_settings.EntityContainer;
    // A skin can be chosen before the harvester has its entity, and the skin id below needs one to
    // be stored on.
    container.Initialize();
    container.AddSet(SkinIdData{Progress::FixedString<32>(skin.Id)});
    SetColor(skin.Color);
    SetWheels(skin.HasWheels);
    // A skin without a gradient leaves the wreck's particle colours as they were.
    if (skin.DestructionGradient) _settings.ExplosionModel->SetParticleGradient(*skin.DestructionGradient);
}

void HarvesterMachine::SetColor(const glm::vec4& color) {
    // The looks object keeps no truck list, so the current trail is handed over with each change.
    _looks.SetColor(color, _trails);
}

void HarvesterMachine::SetWheels(bool hasWheels) {
    _settings.ExplosionModel->SetParticleWheels(hasWheels);
}

void HarvesterMachine::SetAlpha(float alpha) {
    _looks.SetAlpha(alpha, _trails);
}

void HarvesterMachine::StopReel(bool hide) {
    _settings.Reel->StopReel(hide);
}

} // namespace Harvesters
