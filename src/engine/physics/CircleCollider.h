#pragma once
#include "engine/physics/Collider.h"

namespace Engine::Physics {

// An upright cylinder: a circle in the ground plane, Height only for the bounds.
class CircleCollider : public Collider {
public:
    explicit CircleCollider(float radius = 0.5f, PhysicsWorld* world = nullptr)
        : Collider(world), _radius(radius) {}
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height) { _height = height; }
    Bounds GetBounds() const override;

protected:
    Shape Describe(const glm::vec3& worldScale) const override;

private:
    float _radius;
    float _height = 1.0f;
};

} // namespace Engine::Physics
