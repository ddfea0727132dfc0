/*
 * Stores a collider's settings and passes changes on to its physics world. Setters write the field
 * first because the world reads it back from the collider; without a body, the value waits for
 * CreateBody. Awake registers, the first enable creates the body, and later toggles only switch
 * it.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

#include <stdexcept>
#include <string>

namespace Engine::Physics {

Collider::~Collider() {
    // Returns at once after OnDestroy, which has already nulled the handle.
    if (_world) _world->Unregister(*this);
}

void Collider::SetLayer(int layer) {
    if (layer < 0 || layer >= LayerCount)
        throw std::out_of_range("Collider::SetLayer: layer " + std::to_string(layer) + " is not in 0..31");
    _layer = layer;
    // _countedLayer still holds the old layer, so a change from 2 to 5 moves the count.
    if (_world) _world->Refilter(*this);
}

void Collider::SetMask(LayerMask mask) {
    _mask = mask;
    if (_world) _world->Refilter(*this);
}

void Collider::SetTrigger(bool trigger) {
    _isTrigger = trigger;
    if (_world) _world->SetSensor(*this);
}

void Collider::SetQueryOnly(bool queryOnly) {
    // MoveToItsWorld flips the flag to find the old world; an unchanged flag would lower the wrong
    // layer counts.
    if (queryOnly == _queryOnly) return;
    _queryOnly = queryOnly;
    if (_world) _world->MoveToItsWorld(*this);
}

void Collider::SetBodyKind(BodyKind kind) {
    _kind = kind;
    if (_world) _world->SetBodyKind(*this);
}

void Collider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (_world) _world->RebuildFixture(*this);
}

void Collider::Awake() {
    if (!_world) _world = &PhysicsWorld::Of(GetScene().Loop());
    _world->Register(*this);
}

void Collider::OnEnable() {
    if (!_world || _handle.IsNull()) return;
    if (!_body)
        _world->CreateBody(*this);
    else
        _world->SetEnabled(*this, true);
}

void Collider::OnDisable() {
    if (_world) _world->SetEnabled(*this, false);
}

void Collider::OnDestroy() {
    if (_world) _world->Unregister(*this);
}

} // namespace Engine::Physics
