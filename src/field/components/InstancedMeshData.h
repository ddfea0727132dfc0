#pragma once
#include "engine/ecs/ComponentTraits.h"
#include "engine/ecs/TypeHash.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>

namespace Field {

// The mesh and material an entity is drawn with by the instanced renderer. Kept
// after the entity is destroyed so the renderer can still find its batch.
// Equality is identity; the hash uses the resources' creation ids, which are
// unique per object and, unlike addresses, the same in every run. 16 bytes
struct InstancedMeshData {
    ECS_CLEANUP_SHARED("Field.InstancedMeshData");
    const Engine::Mesh* Mesh = nullptr;
    const Engine::Material* Material = nullptr;

    bool operator==(const InstancedMeshData& other) const {
        return Mesh == other.Mesh && Material == other.Material;
    }
    std::uint64_t GetHashCode() const {
        const std::uint64_t ids[2] = {Mesh ? Mesh->Id() : 0, Material ? Material->Id() : 0};
        return ECS::Fnv1a64Bytes(ids, sizeof(ids));
    }
};

} // namespace Field
