#pragma once
// From a touched or hit collider to the behaviour that owns it: the T on the
// collider's own object, else the nearest T among its ancestors. Game code
// builds its physics-reference lookups on these.
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/SceneObject.h"

namespace Engine::Physics {

template <class T> T* GetComponentInParent(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T> T* GetComponentInParent(const Collider& collider) {
    return GetComponentInParent<T>(collider.Object());
}

// Null for a hit whose collider is gone (checked through its handle).
template <class T> T* GetComponentInParent(const RaycastHit& hit) {
    if (!hit.Hit || !hit.World || hit.World->Resolve(hit.Handle) != hit.Hit) return nullptr;
    return GetComponentInParent<T>(*hit.Hit);
}

} // namespace Engine::Physics
