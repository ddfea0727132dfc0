#pragma once
// Up to 1022 instance matrices of one mesh-and-material pair, drawn with one
// instanced call. Used slots are kept contiguous: a removal moves the last
// slot into the gap, so slots 0 .. DrawCount - 1 are exactly the live ones.
#include "engine/ecs/Entity.h"
#include "engine/render/BoundingSphere.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace Field {

class InstancedRenderBatch {
public:
    // Slots of one instanced draw; the last one is never filled (see HasFreeSpace).
    static constexpr int Capacity = 1023;

    // number: the batch's place in its set.
    explicit InstancedRenderBatch(int number = 0) : _number(number) {}
    int Number() const { return _number; }

    // Matrices of the used slots first; Matrices()[0 .. DrawCount - 1] are drawn.
    const glm::mat4* Matrices() const { return _matrices.data(); }
    int DrawCount() const { return _insertionIndex; }
    bool ShouldDraw() const { return _insertionIndex > 0; }
    // Room for one more: a batch counts as full at 1022 instances.
    bool HasFreeSpace() const { return _insertionIndex + 1 < Capacity; }

    // Puts the entity's matrix into the next slot and returns the slot. The caller checks
    // HasFreeSpace; the batch set keeps which entity sits in which slot.
    int Insert(ECS::Entity entity, const glm::mat4& trs);
    // Empties a used slot, moving the last used one into it; returns the entity that moved into
    // the slot, or the null entity when the slot was the last.
    ECS::Entity RemoveAt(int slot);
    // Overwrites the matrix in a used slot.
    void SetMatrix(int slot, const glm::mat4& trs) { _matrices[static_cast<std::size_t>(slot)] = trs; }
    // Slot of the entity, -1 when it is not here: a scan, for checks rather than frames.
    int IndexOf(ECS::Entity entity) const;
    // Entity in a used slot.
    ECS::Entity EntityAt(int index) const { return _indexToEntityLookup[static_cast<std::size_t>(index)]; }

    // A sphere holding every instance put in since the batch was last empty. It
    // only grows (removals leave it as it is), so it may be larger than needed,
    // never smaller.
    void GrowBounds(const Engine::BoundingSphere& instance);
    Engine::BoundingSphere Bounds() const;
    // Slots the frame's draw covers, fixed before the frame's inserts arrive.
    void CaptureDrawCount() { _capturedCount = _insertionIndex; }
    int CapturedDrawCount() const { return _capturedCount; }

private:
    std::array<glm::mat4, Capacity> _matrices;
    // Slot -> entity: a dense map, the slot is the index.
    std::array<ECS::Entity, Capacity> _indexToEntityLookup;
    std::int32_t _insertionIndex = 0;
    // Box of the instances' sphere centres and their largest radius.
    glm::vec3 _boundsMin{0.0f};
    glm::vec3 _boundsMax{0.0f};
    float _boundsRadius = -1.0f; // negative: no bounds yet
    std::int32_t _capturedCount = 0;
    int _number = 0;
};

} // namespace Field
