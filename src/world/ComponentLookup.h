#pragma once
// From something that was touched (a behaviour, a scene object, the collider
// of a ray-cast hit) to the behaviour of type T that owns it: the T on the
// target's own object, else the nearest T among its ancestors.
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace EntitiesExt {

class ComponentLookup {
public:
    template <class T> static T* GetPhysRef(const Engine::SceneObject* target) {
        for (const Engine::SceneObject* o = target; o != nullptr; o = o->Parent())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T> static T* GetPhysRef(const Engine::Behaviour* target) {
        return target ? GetPhysRef<T>(&target->Object()) : nullptr;
    }
    template <class T> static T* GetPhysRef(const Engine::Physics::RaycastHit& hit) {
        return GetPhysRef<T>(static_cast<const Engine::Behaviour*>(hit.Hit));
    }
    template <class T, class Target> static bool TryGetPhysRef(const Target& target, T*& out) {
        out = GetPhysRef<T>(target);
        return out != nullptr;
    }
};

} // namespace EntitiesExt
