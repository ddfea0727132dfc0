#pragma once
// Gives a scene object its entity: created with a fixed component set when the
// object is enabled, filled in by the object's suppliers, destroyed when the
// object is disabled. Deferred operations go through the begin-frame standing
// buffer and take effect at the start of the next frame; reads are immediate.
#include "engine/app/Log.h"
#include "engine/ecs/EntityCommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/World.h"
#include "engine/scene/Behaviour.h"
#include "world/BeginFrameEntityCommandBufferSystem.h"

#include <cstdint>
#include <span>
#include <vector>

namespace EntitiesExt {

class IEntitySupplier;

class EntityContainer : public Engine::Behaviour {
public:
    EntityContainer() = default;
    // componentHashes: stable hashes of the entity's components; uniqueComponentsHash: one key for that set.
    EntityContainer(std::vector<std::uint64_t> componentHashes, std::uint64_t uniqueComponentsHash)
        : _componentHashes(std::move(componentHashes)), _uniqueComponentsHash(uniqueComponentsHash) {}

    // Designer set-up (templates): the component set and the suppliers in call order.
    void SetComponents(std::vector<std::uint64_t> componentHashes, std::uint64_t uniqueComponentsHash);
    void AddSupplier(IEntitySupplier* supplier) { _suppliers.push_back(supplier); }
    // The one key of a component set: any stable hash that tells sets apart.
    static std::uint64_t HashOfSet(const std::vector<std::uint64_t>& componentHashes);

    // Creates the entity; nothing when already initialised.
    void Initialize();
    // Makes the entity's layout in the world now, and its layout with each of alsoWith added, so a
    // container first initialised (and given those components) during play makes none then.
    void PrepareLayout(std::span<const ECS::ComponentType> alsoWith = {}) const;
    // Releases the entity (destroyed at the next begin-frame playback).
    void CleanupEntity();
    void DestroyEntity() { CleanupEntity(); }

    ECS::Entity Entity = ECS::Entity::Null();
    bool IsInitialized() const { return _isInitialized; }
    // The begin-frame standing buffer; null without a world.
    ECS::EntityCommandBuffer* Buffer() const { return _ecbSystem ? &_ecbSystem->ECB() : nullptr; }
    ECS::EntityManager* EntityManager() const { return _entityManager; }

    // Registers the object's transform with the world's registry for this entity.
    void AddTransform(Engine::Transform& transform);
    Engine::Transform* GetTransform() const;
    void CleanupTransforms();
    int TransformId() const { return _transformId; }

    // ---- deferred: at the next playback of the standing buffer
    template <ECS::Component T> void Add() {
        if (Ready()) Buffer()->AddComponent<T>(Entity);
    }
    template <ECS::Component T> void AddSet(const T& value) {
        if (Ready()) Buffer()->AddComponent(Entity, value);
    }
    template <ECS::Component T> void Set(const T& value) {
        if (Ready()) Buffer()->SetComponent(Entity, value);
    }
    template <ECS::Component T> void Remove() {
        if (Ready()) Buffer()->RemoveComponent<T>(Entity);
    }
    // A fresh buffer to fill; at playback it replaces the entity's buffer of that type.
    template <ECS::Component T> auto SetBuffer() {
        AssertEntityNotNull();
        return Buffer()->SetBuffer<T>(Entity);
    }

    // ---- immediate
    // Attaches managed objects (for example the behaviour itself) as components.
    template <ECS::Component... Ts> void Add(Ts*... objects) {
        if (!Ready()) return;
        (_entityManager->AddComponentObject<Ts>(Entity, objects), ...);
    }
    template <ECS::Component T> T Get() const {
        if (!_isInitialized) return T{};
        return _entityManager->GetComponentData<T>(Entity);
    }
    template <ECS::Component T> T* GetObject() const {
        if (!_isInitialized) return nullptr;
        return _entityManager->GetComponentObject<T>(Entity);
    }
    template <ECS::Component T> bool HasComponent() const {
        return _isInitialized && _entityManager->HasComponent<T>(Entity);
    }

    // Logs an error when Entity is the null entity.
    void AssertEntityNotNull() const;

protected:
    void OnEnable() override { Initialize(); }
    void OnDisable() override { CleanupEntity(); }
    void OnDestroy() override { CleanupEntity(); }

private:
    bool Ready() const {
        AssertEntityNotNull();
        return _isInitialized && _ecbSystem != nullptr;
    }

    std::vector<std::uint64_t> _componentHashes;
    std::uint64_t _uniqueComponentsHash = 0;
    std::vector<IEntitySupplier*> _suppliers;
    ECS::World* _world = nullptr;
    ECS::EntityManager* _entityManager = nullptr;
    BeginFrameEntityCommandBufferSystem* _ecbSystem = nullptr;
    bool _isInitialized = false;
    int _transformId = -1;
};

} // namespace EntitiesExt
