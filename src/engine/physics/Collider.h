#pragma once
// A collider in the ground plane, attached to a scene object: a box or a
// circle that follows the object's world position and yaw (a 2-D point (x, y)
// of the physics world is the world point (x, z)). Each collider is its own
// body: dynamic for harvesters (they form the contacts), kinematic or static
// for trucks and walls. A trigger only senses; it pushes nothing.
//
// Layers and masks: a pair of colliders touches when either one's mask holds
// the other's layer; a collider hears about a touch only when its own mask
// holds the other's layer.
#include "engine/physics/Bounds.h"
#include "engine/physics/ColliderHandle.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Behaviour.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

class b2Body;
class b2Fixture;

namespace Engine::Physics {

class ITriggerListener;
class PhysicsWorld;

// Static and kinematic bodies both follow their objects and touch only dynamic ones; kinematic
// says the object moves (both are Box2D static bodies inside, see PhysicsWorld.cpp).
enum class BodyKind : std::uint8_t { Static, Kinematic, Dynamic };

class Collider : public Behaviour {
public:
    ~Collider() override;

    // Layer 0..31 (throws std::out_of_range otherwise).
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    // The layers this collider touches and hears about.
    LayerMask Mask() const { return _mask; }
    void SetMask(LayerMask mask);
    // A trigger senses without pushing.
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    BodyKind Kind() const { return _kind; }
    void SetBodyKind(BodyKind kind);
    // A query-only collider answers casts and overlaps but never touches anything, and nothing
    // touches it: static geometry that only queries look at (the arena's walls). It sits apart
    // from the colliders that touch, so their steps and its queries each look at fewer.
    bool IsQueryOnly() const { return _queryOnly; }
    void SetQueryOnly(bool queryOnly);
    // Offset of the shape in the object's local space (y only shifts the bounds).
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);

    // The collider's box in the world, from the object's current pose.
    virtual Bounds GetBounds() const = 0;

    // Where trigger calls go. By default (null) to every enabled behaviour of
    // this collider's object that implements ITriggerListener.
    void SetListener(ITriggerListener* listener) { _listener = listener; }
    ITriggerListener* Listener() const { return _listener; }

    // Null until the collider first wakes up in a world.
    ColliderHandle Handle() const { return _handle; }
    // Order of registration in its world; decides the order of trigger calls.
    std::uint64_t Serial() const { return _serial; }
    PhysicsWorld* World() const { return _world; }

protected:
    // world null: the physics world of the scene's app loop.
    explicit Collider(PhysicsWorld* world) : _world(world) {}

    // The shape in body space, for the given world scale of the object.
    struct Shape {
        bool IsCircle = false;
        glm::vec2 Offset{0.0f};
        glm::vec2 HalfSize{0.5f}; // boxes
        float Radius = 0.5f;      // circles
    };
    virtual Shape Describe(const glm::vec3& worldScale) const = 0;
    // Rebuilds the physics shape after a size change.
    void ShapeChanged();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;

    PhysicsWorld* _world;
    ITriggerListener* _listener = nullptr;
    ColliderHandle _handle;
    std::uint64_t _serial = 0;
    int _layer = 0;
    LayerMask _mask = AllLayers;
    bool _isTrigger = false;
    bool _queryOnly = false;
    BodyKind _kind = BodyKind::Static;
    glm::vec3 _center{0.0f};

    // Owned by the world.
    b2Body* _body = nullptr;
    b2Fixture* _fixture = nullptr;
    int _countedLayer = -1; // the layer its world counts it on while it has a body
    glm::vec2 _pushedPosition{0.0f};
    float _pushedAngle = 0.0f;
    glm::quat _angleRotation{1.0f, 0.0f, 0.0f, 0.0f}; // world rotation _pushedAngle was taken from
    glm::vec3 _pushedScale{1.0f};
    // Distance from the body's origin to the farthest point of its shape (see PhysicsWorld::Step).
    float _reach = 0.0f;
    // The pose of the last step when the step left the body where it was (nothing that
    // forms contacts was near either pose): queries that may see the body move it there first.
    glm::vec2 _stepPosition{0.0f};
    glm::quat _stepRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace Engine::Physics
