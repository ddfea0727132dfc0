// Collisions, death, explosion, the spill of harvest and the user's revive.
#include "core/UpdateSystemExt.h"
#include "core/signals/Hub.h"
#include "engine/app/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/rx/MainThreadDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "harvesters/HarvesterExplosion.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/SheafDrop.h"
#include "harvesters/Steerer.h"
#include "harvesters/TruckTrail.h"
#include "progress/GameConfig.h"
#include "util/RandomExt.h"
#include "util/VectorExt.h"
#include "world/ComponentLookup.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Harvesters {

namespace {

// Turns trigger contacts into deaths and carries a death through to wreck removal or revive. A
// contact with a body or a truck decides who loses, and SetDead then marks the harvester dead,
// shows the explosion, perhaps spills its harvest, and starts a countdown driven by the late
// update. When that runs out, PostExplode clears the wreck and tells its subscribers. Revive must
// cancel the same countdown before it moves the harvester and brings it back. The dead flag,
// _explodeCarts and m_WasRevived link these steps, so the order in which they are written and read
// matters.
float DeathTime() {
    const Progress::GameConfig* config = Progress::GameConfig::Instance();
    // Without a config instance the time comes from default-constructed settings, so the countdown
    // still gets a length.
    return config ? config->DeathSettings.DeathTime() : Progress::GameConfig::DeathSettingsData{}.DeathTime();
}

} // namespace

// ------------------------------------------------------------------ collisions

void HarvesterMachine::OnTriggerEnter(Engine::Physics::Collider& own, Engine::Physics::Collider& other) {
    if (&own != _settings.Collider) return;
    if (IsDead() || IsInvulnerable()) return;
    if (HarvesterMachine* harvester = EntitiesExt::ComponentLookup::GetPhysRef<HarvesterMachine>(&other)) {
        if (harvester != this) CheckWhoWillDie(*harvester);
        return;
    }
    if (TruckTrail* truck = EntitiesExt::ComponentLookup::GetPhysRef<TruckTrail>(&other))
        PerformTrailCollision(*truck);
}

// Judges by the angle between the two headings, and each kill is credited to the survivor. Between
// two rivals meeting head-on, the one whose check runs first loses; the dead test then stops the
// second check from killing the winner too.
void HarvesterMachine::CheckWhoWillDie(HarvesterMachine& other) {
    if (other.IsDead()) return;
    const glm::vec3 f = Forward();
    const glm::vec3 g = other.Forward();
    const float a = Util::VectorExt::Angle(f, g);
    // The absolute cosine folds opposite headings together: 0 means crossing at a right angle, 1
    // means parallel.
    const float c = std::fabs(glm::dot(glm::normalize(f), glm::normalize(g)));
    const bool player = IsPlayer();

    if (a > 135.0f) {
        // Head-on: the rival of the pair loses, whichever check runs first.
        if (player) return;
        SetDead(DeathReason_Enemy, DeathCause::Body);
        other.SetTotalKills(other.TotalKills() + 1);
        return;
    }
    // The user wins crossings of roughly 70 to 110 degrees and near-parallel contacts below about
    // 26 degrees. At 45 degrees c is about 0.71, so the position test below decides instead.
    if (player && (c <= 0.35f || c >= 0.9f)) {
        other.SetDead(DeathReason_Enemy, DeathCause::Body);
        SetTotalKills(TotalKills() + 1);
        return;
    }
    // In the bands between, whoever has the other in front of it loses.
    if (glm::dot(f, other.Position() - Position()) > 0.0f) {
        SetDead(DeathReason_Enemy, DeathCause::Body);
        other.SetTotalKills(other.TotalKills() + 1);
    }
}

bool HarvesterMachine::TestIfCollidedWithSelf(const Engine::Transform& colliderTransform) const {
    // Trucks are matched by transform address; the size test covers a chain of one truck or none.
    // Truck 2 and later count as a real crash.
    for (std::size_t i = 0; i < 2 && i < _trails.size(); ++i)
        if (&_trails[i]->GetTransform() == &colliderTransform) return true;
    return false;
}

void HarvesterMachine::PerformTrailCollision(TruckTrail& trail) {
    // The two trucks right behind always touch the body when turning sharply.
    if (TestIfCollidedWithSelf(trail.GetTransform())) return;
    // Ownership is settled before SetDead, because that death can drop the trail and empty
    // _trails.
    const bool own = std::find(_trails.begin(), _trails.end(), &trail) != _trails.end();
    HarvesterMachine* owner = trail.Harvester();
    SetDead(own ? DeathReason_Suicide : DeathReason_Enemy, own ? DeathCause::OwnTrail : DeathCause::Trail);
    if (!own && owner) owner->SetTotalKills(owner->TotalKills() + 1);
}

// ------------------------------------------------------------------ death

void HarvesterMachine::SetDead(std::string_view deathReason, DeathCause cause) {
    if (IsDead()) return;
    _deathReason = std::string(deathReason);
    _deathCause = cause;
    // Marked dead before any effect runs, so a nested SetDead returns at the guard and the death
    // is handled once.
    SetAlive(false);
    _settings.Collider->SetEnabled(false);
    // The user's first death keeps the trucks for a possible revive.
    _explodeCarts = IsPlayer() ? m_WasRevived : true;
    Explode(0);
    Stop();
    _exploded.OnNext(IsPlayer() && !m_WasRevived);
}

// The drop value is ignored: what spills comes from the ledger and the load per truck.
void HarvesterMachine::Explode(std::int64_t) {
    SetActive(false);
    _settings.ExplosionModel->Show();
    _settings.ExplosionModel->Explode();
    StopReel(true);
    if (_explodeCarts) ExplodeCarts();
    Core::Hub::HarvesterExploded.Fire(this);
    StartPostExplodeCountdown(DeathTime());
}

void HarvesterMachine::ExplodeCarts() {
    // Part loads spill even when there are no trucks, hence the call before the empty check.
    SpawnLeftOverResources();
    if (_trails.empty()) return;
    const std::int64_t load = AmountPerTruck();
    for (TruckTrail* truck : _trails)
        truck->Explode(load);
    DropTrail();
}

void HarvesterMachine::SpawnLeftOverResources() {
    const glm::vec3 p = Position();
    const glm::quat rotation = GetTransform().Rotation();
    const float spread = _settings.LeftOverSheafSpreadDistance;
    _ledger.SpillPartLoads([&](const Progress::PlantData& kind, std::int64_t rest) {
        const glm::vec3 u = Util::RandomExt::OnUnitSphere();
        // Only x and z of the random direction are used, so the sheaf stays at the harvester's
        // height: with spread 2, (0.6, 0.8, 0) shifts it 1.2 along x.
        const glm::vec3 at{p.x + u.x * spread, p.y, p.z + u.z * spread};
        const float yaw = Engine::Random::Range(-360.0f, 360.0f);
        SheafDrop::Drop(kind, at, rotation * Engine::Transform::YawRotation(yaw), rest);
    });
}

void HarvesterMachine::StartPostExplodeCountdown(float seconds) {
    _postExplodeDelay = seconds;
    // Registers for late updates once; a repeated start only replaces the time left.
    if (!_lateUpdating) {
        _lateUpdating = true;
        Core::UpdateSystemExt::StartLateUpdate(this);
    }
}

void HarvesterMachine::StopPostExplodeCountdown() {
    _postExplodeDelay = 0.0f;
    if (!_lateUpdating) return;
    _lateUpdating = false;
    Core::UpdateSystemExt::StopLateUpdate(this);
}

void HarvesterMachine::OnSystemLateUpdate(float deltaTime) {
    if (!_lateUpdating) return;
    _postExplodeDelay -= deltaTime;
    if (_postExplodeDelay > 0.0f) return;
    // Stopped before PostExplode, so a subscriber that starts a new countdown doesn't have it
    // cancelled here.
    StopPostExplodeCountdown();
    PostExplode();
}

void HarvesterMachine::PostExplode() {
    SetActive(false);
    HideExplosionModel();
    _postExploded.OnNext(this);
}

void HarvesterMachine::HideExplosionModel() {
    _settings.ExplosionModel->Hide(false);
    _settings.ExplosionModel->Restore();
}

// ------------------------------------------------------------------ revive

void HarvesterMachine::Revive() {
    if (!IsDead() || m_WasRevived) return;
    _truckChain.Clear();
    // A countdown left running would later hide the revived harvester through PostExplode.
    StopPostExplodeCountdown();
    HideExplosionModel();
    HideTrail();
    // The move comes first because the path points and the truck layout are built from the new
    // spot and direction.
    RepositionAfterRevive();
    InsertReviveChainPoints();
    UpdateTrucks();
    SetAlive(true);
    _deathCause = DeathCause::None;
    m_WasRevived = true;
    SetActive(true);
    EnableTrail();
    Run();
    // Untouchable for a moment: the crash site may still hold what killed it.
    _settings.Collider->SetEnabled(false);
    // Drops an earlier timer, which could otherwise end this period too soon.
    _invincibilityTimer.Dispose();
    _invincibilityTimer =
        Rx::MainThreadDispatcher::Of(GetScene().Loop())
            .StartTimer(_settings.ReviveInvincibilityDuration, [this] { OnInvincibilityRanOut(); });
    _revived.OnNext();
    _invincibilityStarted.OnNext();
    Engine::Physics::PhysicsWorld::Of(GetScene().Loop()).SyncTransforms();
}

void HarvesterMachine::OnInvincibilityRanOut() {
    // A death during the period leaves the collider off, as SetDead set it.
    if (!IsDead()) _settings.Collider->SetEnabled(true);
}

void HarvesterMachine::RepositionAfterRevive() {
    const glm::vec3 f = Forward();
    const glm::vec3 origin = Position() + glm::vec3(0.0f, 1.0f, 0.0f);
    const bool blocked = Engine::Physics::PhysicsWorld::Of(GetScene().Loop())
                             .Raycast(origin, -f, _settings.ReviveRayTestDist, _settings.WallMask)
                             .has_value();
    // With a harvester length of 3 and truck spacing of 2 it moves 5: backwards and turned from
    // course 90 to 270, or forwards still on 90 when a wall blocks the way back. Either way it
    // faces away from the crash spot.
    const float d = HarvesterLength() + TruckLength();
    const glm::vec3 dir = blocked ? f : -f;
    GetTransform().SetPosition(Position() + dir * d);
    // It turns about, unless a wall is right behind it.
    GetSteerer().SetCourse(CurrentDirection() + (blocked ? 0.0f : 180.0f), true);
    _useReviveForwardForChain = true;
    _lastReviveDirection = dir;
}

} // namespace Harvesters
