#pragma once
#include "engine/physics/Collider.h"

namespace Engine::Physics {

// A box: Size is the full size along the object's local x, y and z.
class BoxCollider : public Collider {
public:
    explicit BoxCollider(const glm::vec3& size = glm::vec3(1.0f), PhysicsWorld* world = nullptr)
        : Collider(world), _size(size) {}
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);
    Bounds GetBounds() const override;

protected:
    Shape Describe(const glm::vec3& worldScale) const override;

private:
    glm::vec3 _size;
};

} // namespace Engine::Physics
