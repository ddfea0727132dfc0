#pragma once
// The ground-plane physics world over Box2D 2.4: zero gravity, colliders that
// follow their scene objects, trigger calls delivered after each step, and
// ray, line and circle queries filtered by layer masks.
//
// The step only records contacts (Box2D calls back while it is locked);
// DeliverTriggers hands them to the listeners afterwards, in a fixed order:
// by the pair's registration serials (lower first), then by the order they
// were recorded; within a pair the lower-serial collider hears first. Made as
// the app loop's extension (PhysicsWorld::Of), the world steps in
// FramePhase::FixedPhysics and delivers in FramePhase::FixedTriggers.
//
// Sections: lifetime · stepping · queries · colliders (internal).
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class b2World;
class b2Fixture;

namespace Engine {
class AppLoop;
}

namespace Engine::Physics {

// Whether queries see triggers.
enum class QueryTriggers : std::uint8_t { Collide, Ignore };

class PhysicsWorld {
public:
    PhysicsWorld();
    // Steps itself with the loop's fixed delta and delivers triggers.
    explicit PhysicsWorld(AppLoop& loop);
    // Colliders still registered are detached (they no longer take part).
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The loop's world, created on first use.
    static PhysicsWorld& Of(AppLoop& loop);

    // --- stepping
    // Moves every body to its object's pose, then steps Box2D by dt seconds,
    // recording the contacts that begin and end. A static or kinematic body with
    // no dynamic body near its old pose or its new one cannot begin or end a
    // touch: it stays where it is, its new pose kept for the queries that may
    // see it, which move it there first (its broad-phase update is the cost).
    void Step(float dt);
    // Calls the listeners of the contacts recorded since the last delivery.
    // Contacts that end while listeners run are delivered the next time.
    void DeliverTriggers();
    // Moves every body to its object's current pose now (the step does this
    // itself; call it after teleporting objects when a query must see them).
    void SyncTransforms();
    // Recorded contacts not yet delivered.
    std::size_t PendingTriggerCount() const { return _events.size(); }

    // --- queries. 3-D casts treat colliders as upright prisms: the ray's
    // ground-plane part finds the hit, Distance is along the 3-D ray.
    // Distances ≤ 0 or infinite mean "unbounded" (UnboundedDistance).
    static constexpr float UnboundedDistance = 1.0e5f;

    // The nearest hit of a ray on the mask's layers.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      LayerMask mask = AllLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide) const;
    // The nearest hit between two points.
    std::optional<RaycastHit> Linecast(const glm::vec3& from, const glm::vec3& to, LayerMask mask = AllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide) const;
    // Every hit along a ray, nearest first (ties by serial), into out (cleared first).
    std::size_t RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::vector<RaycastHit>& out, LayerMask mask = AllLayers,
                           QueryTriggers triggers = QueryTriggers::Collide) const;
    // Colliders overlapping a circle in the ground plane (centre's x, z), in
    // registration order, written into out; returns how many were written
    // (at most out.size()).
    std::size_t OverlapCircle(const glm::vec3& center, float radius, std::span<Collider*> out,
                              LayerMask mask = AllLayers,
                              QueryTriggers triggers = QueryTriggers::Collide) const;
    // The same, every overlapping collider into out (cleared first).
    std::size_t OverlapCircle(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                              LayerMask mask = AllLayers,
                              QueryTriggers triggers = QueryTriggers::Collide) const;

    // --- colliders
    // The collider behind a handle, or null once it was destroyed.
    Collider* Resolve(ColliderHandle handle) const;
    std::size_t ColliderCount() const { return _count; }

private:
    friend class Collider;
    class Callbacks;
    struct QueryFilter;

    struct Event {
        ColliderHandle A, B; // A has the lower serial
        std::uint64_t SerialA, SerialB;
        std::uint32_t Order;
        bool Enter;
    };

    void Register(Collider& c);
    void Unregister(Collider& c);
    void CreateBody(Collider& c);
    void DestroyBody(Collider& c);
    void MoveToItsWorld(Collider& c);
    b2World& WorldFor(const Collider& c) const { return c._queryOnly ? *_queryWorld : *_world; }
    // Queries skip a Box2D world that holds no collider on any layer of their mask.
    bool MayHold(const b2World& world, LayerMask mask) const {
        return (mask & (&world == _world.get() ? _touchingLayers : _queryLayers)) != 0;
    }
    void Count(Collider& c, int delta);
    // Whether the step pushes the collider's pose: it has a body, and the body is enabled.
    void SetPushed(const Collider& c, bool pushed) {
        SetBit(_pushed, c, pushed);
        if (!pushed) SetBehind(c, false);
    }
    // Whether the body lags the pose of the last step (see Step).
    void SetBehind(const Collider& c, bool behind) const {
        if (behind == IsBehind(c)) return;
        SetBit(_behind, c, behind);
        _behindCount = behind ? _behindCount + 1 : _behindCount - 1;
    }
    bool IsBehind(const Collider& c) const {
        const std::size_t slot = c._handle.Index - 1;
        return (_behind[slot / 64] >> (slot % 64) & 1) != 0;
    }
    static void SetBit(std::vector<std::uint64_t>& bits, const Collider& c, bool on) {
        const std::size_t slot = c._handle.Index - 1;
        const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
        if (on)
            bits[slot / 64] |= bit;
        else
            bits[slot / 64] &= ~bit;
    }
    void RebuildFixture(Collider& c);
    void Push(Collider& c, bool force);
    // Sets the body to a pose (its angle taken again only when the rotation changed).
    void MoveBody(Collider& c, const glm::vec2& position, const glm::quat& rotation, bool force) const;
    // Pushes the poses a step needs: see Step.
    void PushForStep();
    // Whether a shape of this reach at position may touch a dynamic body of the step.
    bool NearDynamic(const glm::vec2& position, float reach) const;
    // Moves the bodies on the mask's layers that lag the last step, and whose shapes may
    // reach into the box from lower to upper, to the step's poses.
    void CatchUp(LayerMask mask, const glm::vec2& lower, const glm::vec2& upper) const;
    void SetEnabled(Collider& c, bool enabled);
    void Refilter(Collider& c);
    void SetBodyKind(Collider& c);
    void SetSensor(Collider& c);
    Collider* OwnerOf(b2Fixture* fixture) const;
    void Record(Collider* a, Collider* b, bool enter);
    void Notify(Collider& own, Collider& other, bool enter);
    bool Accepts(const Collider& c, LayerMask mask, QueryTriggers triggers) const;
    std::size_t Overlaps(const glm::vec3& center, float radius, LayerMask mask, QueryTriggers triggers) const;

    std::unique_ptr<b2World> _world;      // colliders that touch: stepped, with contacts
    std::unique_ptr<b2World> _queryWorld; // query-only colliders: never stepped
    std::unique_ptr<Callbacks> _callbacks;
    // Colliders with bodies per layer in each world, and the layers that have any.
    std::uint32_t _touchingCount[LayerCount] = {}, _queryCount[LayerCount] = {};
    LayerMask _touchingLayers = NoLayers, _queryLayers = NoLayers;
    struct Slot {
        Collider* Owner = nullptr;
        std::uint32_t Generation = 1;
    };
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _freeSlots;
    // A bit per slot (see SetPushed): the step walks these, in slot order, past pooled colliders.
    std::vector<std::uint64_t> _pushed;
    // A bit per slot whose body lags the last step's pose (see SetBehind), and how many.
    mutable std::vector<std::uint64_t> _behind;
    mutable std::size_t _behindCount = 0;
    // The dynamic bodies of a step by x, and the largest reach among them.
    struct Reaching {
        float X, Y, Reach;
    };
    std::vector<Reaching> _dynamic;
    float _dynamicReach = 0.0f;
    std::size_t _count = 0;
    std::uint64_t _nextSerial = 1;

    static constexpr std::size_t EventRoom = 1024;
    static constexpr std::size_t DynamicRoom = 64;
    std::vector<Event> _events;     // recorded, not yet delivered
    std::vector<Event> _delivering; // being delivered
    std::uint32_t _eventOrder = 0;
    mutable std::vector<Collider*> _scratch;

    AppLoop* _loop = nullptr;
    std::uint64_t _stepHandler = 0, _triggerHandler = 0;
};

} // namespace Engine::Physics
