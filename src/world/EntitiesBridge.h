#pragma once
// Shortcuts to the default entity world for code that has no world at hand.
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/World.h"

#include <initializer_list>
#include <stdexcept>

namespace EntitiesExt {

class EntitiesBridge {
public:
    // The default world's entity manager; throws when there is no default world.
    static ECS::EntityManager& EntityManager() { return RequireWorld().GetEntityManager(); }
    static ECS::Entity CreateEntity(std::initializer_list<ECS::ComponentType> types) {
        return EntityManager().CreateEntity(types);
    }
    // The managed object of type T attached to entity.
    template <ECS::Component T> static T* GetObject(ECS::Entity entity) {
        return EntityManager().GetComponentObject<T>(entity);
    }
    // The default world's system T, created if missing.
    template <class T> static T* FetchSystem() { return RequireWorld().GetOrCreateSystem<T>(); }

private:
    static ECS::World& RequireWorld() {
        ECS::World* w = ECS::World::DefaultGameObjectInjectionWorld;
        if (w == nullptr) throw std::logic_error("EntitiesBridge: there is no default entity world");
        return *w;
    }
};

} // namespace EntitiesExt
