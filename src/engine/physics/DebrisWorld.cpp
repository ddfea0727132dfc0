/*
 * Moves debris bodies through gravity, pushes, drag and ground contact, then writes the new pose
 * to their transforms. A world built on an app loop steps from its handler; a default-built one
 * moves only when Step is called. Bodies enter and leave the list as they are enabled and
 * disabled, and removals during a step leave holes that are swept out afterwards.
 */
#include "engine/physics/DebrisWorld.h"

#include "engine/app/AppLoop.h"
#include "engine/physics/DebrisBody.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine::Physics {

DebrisWorld::DebrisWorld(AppLoop& loop) : _loop(&loop) {
    _handler = loop.AddHandler(FramePhase::FixedPhysics, [this] {
        _fixedDelta = _loop->Time().FixedDeltaTime;
        Step(_fixedDelta);
    });
}

DebrisWorld::~DebrisWorld() {
    if (_loop) _loop->RemoveHandler(_handler);
    for (DebrisBody* b : _bodies)
        if (b) {
            b->_world = nullptr;
            b->_listed = false;
        }
}

DebrisWorld& DebrisWorld::Of(AppLoop& loop) {
    return loop.Extension<DebrisWorld>();
}

void DebrisWorld::CountBody(int delta) {
    // Converting -1 to an unsigned type wraps, so the addition subtracts one; the check stops the
    // count at zero.
    _existing = delta < 0 && _existing == 0 ? 0 : _existing + static_cast<std::size_t>(delta);
    if (_bodies.capacity() < _existing) _bodies.reserve(_existing + _existing / 2);
}

void DebrisWorld::Add(DebrisBody& b) {
    _bodies.push_back(&b);
    b._listed = true;
}

void DebrisWorld::Remove(DebrisBody& b) {
    auto it = std::find(_bodies.begin(), _bodies.end(), &b);
    b._listed = false;
    if (it == _bodies.end()) return;
    // Erasing during a step would shift later bodies down and make the loop skip one.
    if (_stepping) {
        *it = nullptr;
        ++_holes;
    } else {
        _bodies.erase(it);
    }
}

void DebrisWorld::Step(float dt) {
    if (!(dt > 0.0f)) return;
    _stepping = true;
    // Indexing survives a list that grows during the step, where iterators could be invalidated.
    for (std::size_t i = 0; i < _bodies.size(); ++i)
        if (DebrisBody* b = _bodies[i]; b && !b->_kinematic) Integrate(*b, dt);
    _stepping = false;
    if (_holes) {
        _bodies.erase(std::remove(_bodies.begin(), _bodies.end(), nullptr), _bodies.end());
        _holes = 0;
    }
}

void DebrisWorld::Integrate(DebrisBody& b, float dt) {
    // Skipped until a push or Stop clears the flag.
    if (b._sleeping) return;
    Transform& t = b.GetTransform();
    glm::vec3 p = t.Position();
    glm::quat q = t.Rotation();

    glm::vec3 v = b.Velocity + (b._force + (b.UseGravity ? Gravity : glm::vec3(0.0f))) * dt;
    glm::vec3 w = b.AngularVelocity + b._torque * dt;
    // Cleared after one use, so a lasting push must be added again before each step.
    b._force = b._torque = glm::vec3(0.0f);
    // Dividing, unlike subtracting a share, cannot reverse the motion however large the drag.
    v /= 1.0f + std::max(0.0f, b.Drag) * dt;
    w /= 1.0f + std::max(0.0f, b.AngularDrag) * dt;

    p += v * dt;
    // Adds half the spin times the rotation for this step, then normalizes, as the sum is no
    // longer of unit length.
    q = glm::normalize(q + glm::quat(0.0f, w.x, w.y, w.z) * q * (0.5f * dt));

    const float ground = GroundHeight + b.GroundOffset;
    if (p.y <= ground) {
        p.y = ground;
        // With g = 9.81 and dt = 0.02 the limit is 0.3924: falling at 2 bounces up at 0.6 with
        // Restitution 0.3, falling at 0.3 stops.
        const float g = glm::length(Gravity);
        // A landing slower than what gravity adds in a couple of steps is a rest, not a bounce.
        v.y = (-v.y > 2.0f * g * dt) ? -v.y * Restitution : 0.0f;
        glm::vec3 slide(v.x, 0.0f, v.z);
        const float speed = glm::length(slide);
        // At those values and Friction 0.6 a step removes about 0.118 of speed, so 1 keeps 0.882
        // and anything slower than 0.118 stops.
        const float kept = speed > 0.0f ? std::max(0.0f, speed - Friction * g * dt) / speed : 0.0f;
        v.x *= kept;
        v.z *= kept;
        w /= 1.0f + 5.0f * dt; // rolling on the ground soon stops the spin
        if (glm::length(v) < SleepSpeed && glm::length(w) < SleepSpin) {
            v = w = glm::vec3(0.0f);
            b._sleeping = true;
        }
    }
    b.Velocity = v;
    b.AngularVelocity = w;
    t.SetPositionAndRotation(p, q);
}

} // namespace Engine::Physics
