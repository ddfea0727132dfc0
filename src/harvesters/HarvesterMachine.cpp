// Movement, course, running and stopping, placement and looks of a harvester.
#include "harvesters/HarvesterMachine.h"

#include "core/GameManager.h"
#include "core/IngameManager.h"
#include "core/UpdateSystemExt.h"
#include "core/signals/Hub.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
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

namespace {

const Engine::ShaderPropertyId AlphaId = Engine::PropertyToId("_Alpha");

} // namespace

HarvesterMachine::HarvesterMachine() = default;

HarvesterMachine::~HarvesterMachine() = default;

// ------------------------------------------------------------------ properties

ECS::Entity HarvesterMachine::Entity() const {
    return _entityContainer ? _entityContainer->Entity : ECS::Entity::Null();
}

float HarvesterMachine::CurrentDirection() const {
    // fmod keeps the sign of the course, so the result lies between -360 and 360, both excluded:
    // 725 gives 5 and -450 gives -90.
    return m_Steerer ? std::fmod(m_Steerer->m_ClampedCourse, 360.0f) : 0.0f;
}

float HarvesterMachine::MaxScanDistance() const {
    // The turn speed is compared with the scan distance as a plain number: a scan distance of 16
    // and a turn speed of 20 give a reach of 20.
    return std::max(m_ScanData._maxScanDistance, m_Steerer ? m_Steerer->MaxTurnSpeed() : 0.0f);
}

bool HarvesterMachine::WasRevivedPreviously() const {
    // Anything not controlled by the user counts as already revived, whatever m_WasRevived holds.
    return !IsPlayer() || m_WasRevived;
}

bool HarvesterMachine::IsPlayer() const {
    return _entityContainer && _entityContainer->HasComponent<ControlledByUser>();
}

bool HarvesterMachine::IsDead() const {
    // A harvester without an initialized entity also counts as dead, so it neither moves nor looks
    // ahead until the entity exists.
    return !_entityContainer || !_entityContainer->IsInitialized() || _isDead;
}

bool HarvesterMachine::IsInvulnerable() const {
    return _entityContainer && _entityContainer->HasComponent<Invulnerable_Tag>();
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
    // Measured in a straight line, height included: an anchor at (0, 0.5, -2) under unit scale
    // gives about 2.06. Without an anchor the harvester's own transform stands in and the length
    // is 0.
    return glm::distance(TrailAnchor().Position(), Position());
}

Engine::Transform& HarvesterMachine::TrailAnchor() const {
    return _trailAnchor ? *_trailAnchor : GetTransform();
}

void HarvesterMachine::SetSkinObject(Engine::SceneObject* skinRoot, Engine::Transform* trailAnchor) {
    _skinObject = skinRoot;
    _trailAnchor = trailAnchor;
}

Field::PlayField* HarvesterMachine::CurrentPlayField() const {
    // A field set on the harvester wins over the game's current one. The result is null when there
    // is no game or its field is of another type, so callers must check it.
    if (_playField) return _playField;
    Core::IngameManager* ingame = Core::IngameManager::Instance();
    return ingame ? dynamic_cast<Field::PlayField*>(ingame->PlayField()) : nullptr;
}

// ------------------------------------------------------------------ lifecycle

void HarvesterMachine::OnCreated() {
    if (!m_Steerer) m_Steerer = Object().GetComponent<Steerer>();
    if (!_entityContainer) _entityContainer = Object().GetComponent<EntitiesExt::EntityContainer>();
    // NaN marks a minimum scan angle that has not been worked out yet.
    if (std::isnan(m_ScanData._minScanAngle)) m_ScanData.OnValidate();
    _currentTruckModelPrefab = _truckTrailDefaultModel;
    // Both handlers capture this; _ltt holds the subscriptions until OnDestroy disposes of them.
    Core::Hub::GameOver.Subscribe([this] { Stop(); }).AddTo(_ltt);
    Core::Hub::Cleanup.Subscribe([this] { DropTrail(); }).AddTo(_ltt);
    _trails.clear();
    _isRunning = false;
}

void HarvesterMachine::OnFirstFrame() {
    if (m_ExplosionModel) m_ExplosionModel->InitState();
}

void HarvesterMachine::OnEnable() {
    AddToVisibilitySystem();
    Core::UpdateSystemExt::StartUpdate(this);
}

void HarvesterMachine::OnDisable() {
    RemoveFromVisibilitySystem();
    Core::UpdateSystemExt::StopUpdate(this);
    StopPostExplodeCountdown();
}

void HarvesterMachine::OnDestroy() {
    _ltt.Dispose();
    _invincibilityTimer.Dispose();
    TruckPart::OnDestroy();
}

void HarvesterMachine::SetupEntity(ECS::Entity entity, ECS::EntityCommandBuffer& ecb) {
    _entityContainer->Add<HarvesterMachine>(this);
    _entityContainer->Add<HarvestResources::IHarvestGatherer>(this);
    _entityContainer->AddTransform(GetTransform());
    // A harvester alive while its object was off gets its tag back with its new entity.
    if (!_isDead) ecb.AddComponent<IsAlive>(entity);
}

void HarvesterMachine::SetAlive(bool alive) {
    // The flag is set even when there is no entity to tag yet; SetupEntity reads it later and adds
    // the tag then.
    _isDead = !alive;
    if (!_entityContainer || !_entityContainer->IsInitialized()) return;
    if (alive)
        _entityContainer->Add<IsAlive>();
    else
        _entityContainer->Remove<IsAlive>();
}

// ------------------------------------------------------------------ per frame

void HarvesterMachine::OnSystemUpdate(float deltaTime) {
    if (!Core::GameManager::MatchRunning() || !_isRunning || IsDead()) return;
    // The move uses the heading left by the previous update, because steering comes after it. At
    // speed 19 and a frame of 0.02 s the step is 0.38 units. Trucks follow once the head has its
    // new position.
    const float step = Speed() * deltaTime;
    SetPosition(Position() + Forward() * step);
    SyncPosition();
    UpdateTrucks();
    m_Steerer->UpdateCourse(deltaTime);
    m_ScanData.SetRotation(-m_Steerer->m_ClampedCourse);
    UpdateVisibilityPosition();
}

void HarvesterMachine::LateUpdate() {
    // The result can be ignored, since the call itself hands the avoiding course to the steerer.
    // This applies to the player's harvester too.
    WillHitBounds();
}

void HarvesterMachine::SetPosition(glm::vec3 newPos) {
    // Walls are scanned around the requested position, before CheckBounds may push it back inside.
    if (Field::PlayField* field = CurrentPlayField())
        field->CheckWalls(_wallsInfo, newPos, m_ScanData._wallsScanRadius);
    CheckBounds(newPos);
    GetTransform().SetPosition(newPos);
}

void HarvesterMachine::CheckBounds(glm::vec3& targetPos) {
    // A stopped or dead harvester is not held inside the field, so placing it on a spawn point
    // before Run keeps the exact position. m_HitBounds then keeps its last value.
    if (!_isRunning || IsDead()) return;
    Field::PlayField* field = CurrentPlayField();
    if (!field) return;
    glm::vec3 fixedPosition = targetPos;
    if (field->CheckPointInBounds(targetPos, m_ScanData._bodyRadius, fixedPosition)) {
        m_HitBounds = false;
    } else {
        // Touching a wall never harms: the harvester only slides along it.
        m_HitBounds = true;
        targetPos = fixedPosition;
    }
}

void HarvesterMachine::SyncPosition() {
    // SetPosition moves only the transform; this step copies the outcome to the entity.
    if (_entityContainer) _entityContainer->Set(HybridTransformations::Position{GetTransform().Position()});
}

// ------------------------------------------------------------------ course

void HarvesterMachine::TurnTo(float newDirection) {
    // Steering is refused only during a match, while the harvester is stopped or dead. Outside a
    // match a standing harvester may still be turned.
    if ((_isRunning && !IsDead()) || !Core::GameManager::MatchRunning())
        m_Steerer->SetCourse(newDirection, false);
}

void HarvesterMachine::TurnTo(const glm::vec3& direction) {
    if ((_isRunning && !IsDead()) || !Core::GameManager::MatchRunning())
        m_Steerer->SetTargetDirection(direction);
}

std::optional<Engine::Physics::RaycastHit>
HarvesterMachine::CastLine(const glm::vec3& origin, const glm::vec3& direction, float distance) const {
    const auto& physics = Engine::Physics::PhysicsWorld::Of(GetScene().Loop());
    // A positive distance checks a segment, so direction must have unit length for the reach to be
    // right. Zero or less means an unbounded ray, not an empty one.
    if (distance > 0.0f) return physics.Linecast(origin, origin + direction * distance, m_ObstacleMask);
    return physics.Raycast(origin, direction, Engine::Physics::PhysicsWorld::UnboundedDistance,
                           m_ObstacleMask);
}

bool HarvesterMachine::WillHitBounds() {
    // Serves as input and output: the current course goes in, and the avoiding course comes back
    // when an obstacle lies ahead.
    float c = m_Steerer ? m_Steerer->m_ClampedCourse : 0.0f;
    if (!CheckBoundCollision(c)) return false;
    m_Steerer->SetCourse(c, false);
    return true;
}

bool HarvesterMachine::CheckBoundCollision(float& c) const {
    if (!_isRunning || IsDead()) return false;
    const float c0 = Steerer::NormalizeCourse(c);
    const Engine::Transform& t = GetTransform();
    const glm::vec3 origin = t.Position();
    const glm::vec3 forward = t.Forward();
    const float reach = MaxScanDistance();
    const auto hit = CastLine(origin, forward, reach);
    // With nothing ahead c stays untouched, and the two sideways casts are spared.
    if (!hit) return false;

    // The sign tells which side the wall's normal leans to, seen around the up axis;
    // LookAheadCourse uses it both to choose the turn and to snap the course.
    const float a = Util::VectorExt::SignedAngle(forward, hit->Normal, t.Up());
    const bool leftBlocked = CastLine(origin, -t.Right(), reach).has_value();
    const bool rightBlocked = CastLine(origin, t.Right(), reach).has_value();
    c = LookAheadCourse(c0, a, leftBlocked, rightBlocked, m_ScanData._minScanAngle);
    return true;
}

float HarvesterMachine::LookAheadCourse(float c0, float normalAngle, bool leftBlocked, bool rightBlocked,
                                        float minScanAngle) {
    float turn;
    // A blocked right side decides first, even when the left is blocked too. The left side matters
    // only when the right is free and the normal angle is negative.
    if (rightBlocked)
        turn = -90.0f;
    else if (normalAngle >= 0.0f)
        turn = 90.0f;
    else
        turn = leftBlocked ? 90.0f : -90.0f;

    // Rounding to whole degrees lets the remainder be compared with zero exactly; 89.9999 becomes
    // 90 and needs no snapping.
    float w = static_cast<float>(Util::VectorExt::RoundHalfEven(Steerer::NormalizeCourse(c0 + turn)));
    // Example with a free right side, normal angle 150 and minimum angle 45: course 30 turns to
    // 120, has remainder 30 and snaps down to 90, which is 60 away and stays. Course 80 turns to
    // 170 and also snaps to 90, but that is only 10 away, so it drops to 0. With normal angle -150
    // and the left blocked, course 30 turns to 120 and snaps up to 180.
    const float rest = std::fmod(w, 90.0f);
    // Snap to a wall-parallel course, towards the side the wall's normal leans to.
    if (rest != 0.0f) w = normalAngle < 0.0f ? w + 90.0f - rest : w - rest;
    // Too small a turn would not clear the body: one quarter further back.
    if (std::fabs(w - c0) < minScanAngle) w -= 90.0f * (w - c0 >= 0.0f ? 1.0f : -1.0f);
    return w;
}

// ------------------------------------------------------------------ running

void HarvesterMachine::Run() {
    if (_isRunning) return;
    ResetToInitialState();
    _isRunning = true;
    CheckStartBigger();
    m_Steerer->Run();
    // The spawn collider, switched on by SetSpawnPoint, gives way to the body collider for the
    // run.
    if (m_SpawnCollider) m_SpawnCollider->SetActive(false);
    if (m_Collider) m_Collider->SetEnabled(true);
    if (_harvesterReel) {
        _harvesterReel->StartReel();
        _harvesterReel->SetHarvesterReference(Entity());
    }
    // Listeners are told before the harvester joins HarvesterObjSystem, so they can't count on
    // finding it there yet.
    Core::Hub::HarvesterSpawned.Fire(this);
    HarvesterObjSystem::AddObject(this);
}

void HarvesterMachine::Stop() {
    // Makes _onStop fire once per run, however often Stop is called. Stopping does not kill: the
    // alive flag and the body collider are left as they are.
    if (!_isRunning) return;
    _isRunning = false;
    if (_harvesterReel) _harvesterReel->StopReel(false);
    if (m_HarvestParticles) m_HarvestParticles->StopGatheringSound();
    HarvesterObjSystem::RemoveObject(this);
    _onStop.OnNext();
}

void HarvesterMachine::Reset() {
    if (const Progress::GameConfig* config = Progress::GameConfig::Instance()) {
        _levelThresholds = config->Harvest.LevelThresholds;
        _initialAmountPerTruck = config->Harvest.AmountPerTruck;
    } else {
        const Progress::GameConfig::HarvestSettings defaults;
        _levelThresholds = defaults.LevelThresholds;
        _initialAmountPerTruck = defaults.AmountPerTruck;
    }
    SetAlive(true);
    DropTrail();
    SetHarvesterLevel(1, true);
    // Forgets the spawn point, so SetSpawnPoint has to be called after Reset. The running flag and
    // the position are not touched here.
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
    if (m_SpawnCollider) m_SpawnCollider->SetActive(true);
    _spawnPoint = newSpot;
    PlaceOnSpawnPoint();
}

void HarvesterMachine::PlaceOnSpawnPoint() {
    if (_spawnPoint) {
        SetPosition(_spawnPoint->Position());
        GetTransform().SetRotation(_spawnPoint->Rotation());
        // Brings the steerer in line with the new rotation; otherwise it would go on from the
        // course held before the placement.
        m_Steerer->SetCourse(_spawnPoint->Yaw(), true);
    } else {
        SetPosition(glm::vec3(0.0f));
        GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

void HarvesterMachine::Toggle(bool state) {
    // Switches the whole object, which also starts or ends its frame updates through OnEnable and
    // OnDisable. SetActive below hides only the skin, and the harvester keeps moving.
    Object().SetActive(state);
}

void HarvesterMachine::SetActive(bool bActive) {
    if (_skinObject) _skinObject->SetActive(bActive);
}

void HarvesterMachine::SetSkin(const SkinLook& skin) {
    // The model is swapped only when it differs from the current one; skin id, colour and wheels
    // are applied on every call.
    if (_skinRenderer && _models && !skin.Model.empty() && skin.Model != _skinModel) {
        const Engine::Model& model = _models->Get(skin.Model);
        _skinRenderer->SetModel(model);
        _skinModel = skin.Model;
        // The recorded materials belong to the old model and would be stale after the swap.
        for (PartRenderData& d : _initialRenderData)
            if (d.Renderer == _skinRenderer) d.Materials = _skinRenderer->SharedMaterials();
    }
    if (_entityContainer) {
        _entityContainer->Initialize();
        _entityContainer->AddSet(SkinIdData{Progress::FixedString<32>(skin.Id)});
    }
    SetColor(skin.Color);
    SetWheels(skin.HasWheels);
}

void HarvesterMachine::SetColor(const glm::vec4& color) {
    _color = color;
    // Only the colour entry is rewritten, so an alpha set earlier stays in the block.
    _colorBlock.SetColor(Engine::ShaderIds::Color, color);
    ApplyColorBlock();
}

void HarvesterMachine::ApplyColorBlock() {
    // Renderers copy blocks in: every change is handed out again.
    ApplyBodyBlock();
    // Counts as opaque when no alpha has been set yet.
    float alpha = 1.0f;
    _colorBlock.TryGetFloat(AlphaId, alpha);
    if (_harvesterReel) _harvesterReel->SetAlpha(_colorBlock, alpha);
    for (TruckTrail* truck : _trails)
        truck->SetMatBlock(&_colorBlock);
}

void HarvesterMachine::ApplyBodyBlock() {
    for (const PartRenderData& d : _initialRenderData) {
        if (!d.HasColor) continue;
        // A negative slot means the block covers the whole renderer instead of one material.
        if (_colorSlot >= 0)
            d.Renderer->SetPropertyBlock(_colorBlock, _colorSlot);
        else
            d.Renderer->SetPropertyBlock(_colorBlock);
    }
}

void HarvesterMachine::SetWheels(bool hasWheels) {
    if (m_ExplosionModel) m_ExplosionModel->SetParticleWheels(hasWheels);
}

void HarvesterMachine::SetAlpha(float alpha) {
    _colorBlock.SetFloat(AlphaId, alpha);
    // Anything below 1 needs transparent materials; from 1 upwards the usual ones return. The
    // materials are switched before the block carrying the new alpha is handed out.
    if (alpha < 1.0f)
        SetRenderersToTransparent();
    else
        RestoreRenderers();
    ApplyBodyBlock();
    if (_harvesterReel) _harvesterReel->SetAlpha(_colorBlock, alpha);
    for (TruckTrail* truck : _trails)
        truck->SetAlpha(_colorBlock, alpha);
}

void HarvesterMachine::StopReel(bool hide) {
    if (_harvesterReel) _harvesterReel->StopReel(hide);
}

} // namespace Harvesters
