/*
 * Stores instance matrices packed in slots 0 to _insertionIndex - 1, with lookups from entity to
 * slot and back that must change together. Insert appends, Remove fills the gap from the end, and
 * the bounds are grown by a separate call to GrowBounds.
 */
#include "field/InstancedRenderBatch.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cassert>

namespace Field {

InstancedRenderBatch::InstancedRenderBatch() : _entityToIndexLookup(Capacity) {}

int InstancedRenderBatch::IndexOf(ECS::Entity entity) const {
    const std::int32_t* index = _entityToIndexLookup.Find(entity);
    return index ? *index : -1;
}

// The caller must check for free space first; the assert is absent from release builds.
void InstancedRenderBatch::Insert(ECS::Entity entity, const glm::mat4& trs) {
    assert(HasFreeSpace());
    const std::int32_t slot = _insertionIndex;
    _matrices[static_cast<std::size_t>(slot)] = trs;
    _entityToIndexLookup.Set(entity, slot);
    _indexToEntityLookup[static_cast<std::size_t>(slot)] = entity;
    ++_insertionIndex;
}

void InstancedRenderBatch::Remove(ECS::Entity entity) {
    std::int32_t slot = 0;
    if (!_entityToIndexLookup.TryGetValue(entity, slot)) return;
    // The removed entity's own entries go too: a batch lives as long as the
    // renderer, across matches, and stale entries would pile up in it and let a
    // second removal of the same entity take out whoever moved into its slot.
    _entityToIndexLookup.Remove(entity);
    const std::int32_t last = _insertionIndex - 1;
    // The last instance moves into the gap: with A, B, C in slots 0 to 2, removing A puts C in
    // slot 0 and leaves two. Slot order is therefore not stable.
    if (slot != last) {
        const ECS::Entity moved = _indexToEntityLookup[static_cast<std::size_t>(last)];
        _matrices[static_cast<std::size_t>(slot)] = _matrices[static_cast<std::size_t>(last)];
        _indexToEntityLookup[static_cast<std::size_t>(slot)] = moved;
        _entityToIndexLookup.Set(moved, slot);
    }
    _indexToEntityLookup[static_cast<std::size_t>(last)] = ECS::Entity::Null();
    _insertionIndex = last;
    // A negative radius marks empty bounds. Removing one of several instances does not shrink
    // them.
    if (_insertionIndex == 0) _boundsRadius = -1.0f;
}

void InstancedRenderBatch::GrowBounds(const Engine::BoundingSphere& instance) {
    if (_boundsRadius < 0.0f) {
        _boundsMin = _boundsMax = instance.Center;
        _boundsRadius = instance.Radius;
        return;
    }
    _boundsMin = glm::min(_boundsMin, instance.Center);
    _boundsMax = glm::max(_boundsMax, instance.Center);
    _boundsRadius = std::max(_boundsRadius, instance.Radius);
}

// Half the diagonal of the box around the centres, plus the largest radius, covers every sphere
// added: centres (0,0,0) and (6,8,0) with largest radius 2 give centre (3,4,0) and radius 5 + 2 =
// 7.
Engine::BoundingSphere InstancedRenderBatch::Bounds() const {
    if (_boundsRadius < 0.0f) return {};
    return {(_boundsMin + _boundsMax) * 0.5f, glm::length(_boundsMax - _boundsMin) * 0.5f + _boundsRadius};
}

bool InstancedRenderBatch::ReplaceTRS(ECS::Entity entity, const glm::mat4& trs) {
    const std::int32_t* slot = _entityToIndexLookup.Find(entity);
    if (!slot) return false;
    _matrices[static_cast<std::size_t>(*slot)] = trs;
    return true;
}

} // namespace Field
