/*
 * Keeps matrices and entities in two parallel arrays whose used slots come first. Insert appends
 * and RemoveAt fills the gap from the end, so a caller that remembers slots must update the entity
 * that moved. Bounds grow through a separate call.
 */
#include "field/InstancedRenderBatch.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cassert>

namespace Field {

int InstancedRenderBatch::IndexOf(ECS::Entity entity) const {
    for (std::int32_t i = 0; i < _insertionIndex; ++i)
        if (_indexToEntityLookup[static_cast<std::size_t>(i)] == entity) return i;
    return -1;
}

int InstancedRenderBatch::Insert(ECS::Entity entity, const glm::mat4& trs) {
    assert(HasFreeSpace());
    const std::int32_t slot = _insertionIndex;
    _matrices[static_cast<std::size_t>(slot)] = trs;
    _indexToEntityLookup[static_cast<std::size_t>(slot)] = entity;
    ++_insertionIndex;
    return slot;
}

ECS::Entity InstancedRenderBatch::RemoveAt(int slot) {
    assert(slot >= 0 && slot < _insertionIndex);
    const std::int32_t last = _insertionIndex - 1;
    ECS::Entity moved = ECS::Entity::Null();
    // With 5 used slots, removing slot 1 copies slot 4 into it; removing slot 4 copies nothing.
    if (slot != last) {
        moved = _indexToEntityLookup[static_cast<std::size_t>(last)];
        _matrices[static_cast<std::size_t>(slot)] = _matrices[static_cast<std::size_t>(last)];
        _indexToEntityLookup[static_cast<std::size_t>(slot)] = moved;
    }
    _indexToEntityLookup[static_cast<std::size_t>(last)] = ECS::Entity::Null();
    _insertionIndex = last;
    // The box does not record which instance set which side, so bounds restart only when nothing
    // is left.
    if (_insertionIndex == 0) _boundsRadius = -1.0f;
    return moved;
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

Engine::BoundingSphere InstancedRenderBatch::Bounds() const {
    if (_boundsRadius < 0.0f) return {};
    // Centres (0,0,0) and (6,8,0) with largest radius 2 give centre (3,4,0) and radius 5 + 2 = 7.
    return {(_boundsMin + _boundsMax) * 0.5f, glm::length(_boundsMax - _boundsMin) * 0.5f + _boundsRadius};
}

} // namespace Field
