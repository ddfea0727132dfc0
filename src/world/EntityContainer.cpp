/*
 * Ties one entity in the default world to a scene object, from creation to destruction. The
 * component hashes must be set before Initialize, which creates the entity and lets the suppliers
 * fill it; AddTransform can then link a transform to it. CleanupEntity undoes all of this and
 * leaves the container ready for another Initialize.
 */
#include "world/EntityContainer.h"

#include "engine/ecs/TypeHash.h"
#include "engine/scene/SceneObject.h"
#include "world/ArchetypeLookup.h"
#include "world/IEntitySupplier.h"
#include "world/TransformContainer.h"

#include <algorithm>

namespace EntitiesExt {

// Only stores the values. The unique hash is taken as given and serves as the key of the shared
// layout cache, so different component sets need different hashes.
void EntityContainer::SetComponents(std::vector<std::uint64_t> componentHashes,
                                    std::uint64_t uniqueComponentsHash) {
    _componentHashes = std::move(componentHashes);
    _uniqueComponentsHash = uniqueComponentsHash;
}

// Sorting and removing duplicates make the result depend on the set alone: {B, A, A} hashes like
// {A, B}.
std::uint64_t EntityContainer::HashOfSet(const std::vector<std::uint64_t>& componentHashes) {
    std::vector<std::uint64_t> sorted = componentHashes;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (std::uint64_t v : sorted)
        for (int i = 0; i < 8; ++i) {
            // Shifting takes the low byte first whatever the byte order of the machine.
            h ^= (v >> (8 * i)) & 0xffu;
            h *= 0x100000001b3ULL;
        }
    return h;
}

void EntityContainer::Initialize() {
    // A repeated call keeps the existing entity. After the failure below the flag is still false,
    // so a later call can try again.
    if (_isInitialized) return;
    _world = ECS::World::DefaultGameObjectInjectionWorld;
    if (_world == nullptr) {
        Engine::Log::Error("EntityContainer on {}: there is no entity world", Object().Name());
        return;
    }
    _isInitialized = true;
    _entityManager = &_world->GetEntityManager();
    _ecbSystem = _world->GetOrCreateSystem<BeginFrameEntityCommandBufferSystem>();
    const ECS::EntityArchetype archetype =
        ArchetypeLookup::GetCreateArchetype(_uniqueComponentsHash, _componentHashes, *_entityManager);
    // The entity exists at once, but what suppliers record into the buffer takes effect only when
    // that buffer is played back.
    Entity = _entityManager->CreateEntity(archetype);
    for (IEntitySupplier* supplier : _suppliers)
        supplier->SetupEntity(Entity, _ecbSystem->ECB());
}

// Needs the hashes but not Initialize, as it looks up the default world itself.
void EntityContainer::PrepareLayout(std::span<const ECS::ComponentType> alsoWith) const {
    ECS::World* world = ECS::World::DefaultGameObjectInjectionWorld;
    if (world == nullptr) return;
    ECS::EntityManager& em = world->GetEntityManager();
    const ECS::EntityArchetype archetype =
        ArchetypeLookup::GetCreateArchetype(_uniqueComponentsHash, _componentHashes, em);
    for (const ECS::ComponentType& type : alsoWith)
        em.PrepareArchetypeWith(archetype, type);
}

void EntityContainer::CleanupEntity() {
    // Makes a second cleanup harmless.
    if (!_isInitialized) return;
    // At shutdown the world may be gone before its objects: then only reset.
    if (_world != nullptr && ECS::World::DefaultGameObjectInjectionWorld == _world) {
        if (_entityManager->Exists(Entity)) {
            // Destruction through the buffer is deferred, so the entity outlives this call until
            // playback, although the container forgets it right away.
            if (_ecbSystem != nullptr)
                _ecbSystem->ECB().DestroyEntity(Entity);
            else
                _entityManager->DestroyEntity(Entity);
        }
        // Must run before _world is cleared below, or the transform would not be released.
        CleanupTransforms();
    }
    _world = nullptr;
    _entityManager = nullptr;
    _ecbSystem = nullptr;
    _transformId = -1;
    Entity = ECS::Entity::Null();
    _isInitialized = false;
}

void EntityContainer::AddTransform(Engine::Transform& transform) {
    if (!_isInitialized) {
        AssertEntityNotNull();
        return;
    }
    // A container holds one transform at a time, so the previous one is released before its id is
    // overwritten.
    CleanupTransforms();
    _transformId = _world->GetOrCreateSystem<TransformContainer>()->AddTransform(&transform, Entity);
}

Engine::Transform* EntityContainer::GetTransform() const {
    if (!_isInitialized || _transformId < 0) return nullptr;
    return _world->GetOrCreateSystem<TransformContainer>()->GetTransformAt(_transformId);
}

void EntityContainer::CleanupTransforms() {
    if (_transformId >= 0 && _world != nullptr)
        _world->GetOrCreateSystem<TransformContainer>()->ReleaseTransform(_transformId);
    // Resetting the id keeps a later call from releasing the same slot twice.
    _transformId = -1;
}

void EntityContainer::AssertEntityNotNull() const {
    if (Entity.IsNull())
        Engine::Log::Error(
            "Entity is not valid. Ensure EntityContainer.Initialize has been called before accessing");
}

} // namespace EntitiesExt
