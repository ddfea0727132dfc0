/*
 * Keeps parallel arrays indexed by slot, plus a heap of freed slots, and turns them into a list of
 * live transforms grouped by hierarchy root. AddTransform hands out a slot, ReleaseTransform only
 * flags it and queues it for reuse, and Build skips flagged slots before it follows any pointer in
 * them.
 */
#include "world/TransformContainer.h"

#include "engine/scene/Transform.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace EntitiesExt {

TransformContainer::TransformContainer() {
    _refArray.reserve(InitialCapacity);
    _refEntities.reserve(InitialCapacity);
    _released.reserve(InitialCapacity);
}

int TransformContainer::AddTransform(Engine::Transform* transform, ECS::Entity entity) {
    if (_freeIds.empty()) {
        _refArray.push_back(transform);
        _refEntities.push_back(entity);
        _released.push_back(0);
        return static_cast<int>(_refArray.size()) - 1;
    }
    // With std::greater the smallest slot is at the front, and pop_heap moves it to the back to be
    // taken off. With slots 5 and 2 free, 2 is reused first.
    std::pop_heap(_freeIds.begin(), _freeIds.end(), std::greater<int>());
    const int slot = _freeIds.back();
    _freeIds.pop_back();
    _refArray[static_cast<std::size_t>(slot)] = transform;
    _refEntities[static_cast<std::size_t>(slot)] = entity;
    _released[static_cast<std::size_t>(slot)] = 0;
    return slot;
}

void TransformContainer::ReleaseTransform(int slot) {
    if (slot < 0 || slot >= Length())
        throw std::out_of_range("TransformContainer: slot " + std::to_string(slot) + " is not registered");
    // A second push would put the slot in the heap twice, and two later registrations would then
    // share it.
    if (IsReleased(slot)) return; // released twice
    _released[static_cast<std::size_t>(slot)] = 1;
    _freeIds.push_back(slot);
    std::push_heap(_freeIds.begin(), _freeIds.end(), std::greater<int>());
}

Engine::Transform* TransformContainer::GetTransformAt(int slot) const {
    return slot >= 0 && slot < Length() ? _refArray[static_cast<std::size_t>(slot)] : nullptr;
}

ECS::Entity TransformContainer::GetEntityAt(int slot) const {
    return slot >= 0 && slot < Length() ? _refEntities[static_cast<std::size_t>(slot)] : ECS::Entity::Null();
}

void TransformSyncPlan::Build(const TransformContainer& container) {
    _items.clear();
    _keys.clear();
    _groupStarts.clear();
    auto transforms = container.RefArray();
    for (int slot = 0; slot < container.Length(); ++slot) {
        Engine::Transform* t = transforms[static_cast<std::size_t>(slot)];
        if (t == nullptr || container.IsReleased(slot)) continue;
        const Engine::Transform* root = t;
        while (root->Parent() != nullptr)
            root = root->Parent();
        _keys.emplace_back(root, slot);
    }
    // Grouping by root: the order of the groups follows addresses, but groups
    // are independent, and inside a group the slot order decides.
    std::sort(_keys.begin(), _keys.end());
    for (std::size_t i = 0; i < _keys.size(); ++i) {
        if (i == 0 || _keys[i].first != _keys[i - 1].first)
            _groupStarts.push_back(static_cast<int>(_items.size()));
        const int slot = _keys[i].second;
        _items.push_back({slot, transforms[static_cast<std::size_t>(slot)], container.GetEntityAt(slot)});
    }
    // End marker, so group g runs from _groupStarts[g] up to _groupStarts[g + 1]. Roots A, A, B
    // give 0, 2, 3; with no live slots the list is just 0, which Schedule takes as no groups.
    _groupStarts.push_back(static_cast<int>(_items.size()));
}

} // namespace EntitiesExt
