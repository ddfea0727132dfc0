#pragma once
// Steps the debris bodies (see DebrisBody) once per fixed step, in the order
// they were enabled. As the app loop's extension (DebrisWorld::Of) it steps in
// FramePhase::FixedPhysics.
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Engine {
class AppLoop;
}

namespace Engine::Physics {

class DebrisBody;

class DebrisWorld {
public:
    DebrisWorld() = default;
    explicit DebrisWorld(AppLoop& loop);
    ~DebrisWorld();
    DebrisWorld(const DebrisWorld&) = delete;
    DebrisWorld& operator=(const DebrisWorld&) = delete;

    static DebrisWorld& Of(AppLoop& loop);

    glm::vec3 Gravity{0.0f, -9.81f, 0.0f};
    float GroundHeight = 0.0f;
    // Share of the downward speed kept by a bounce.
    float Restitution = 0.3f;
    // Speed lost per second while sliding on the ground, relative to g.
    float Friction = 0.6f;
    // Below these speeds a body on the ground goes to sleep.
    float SleepSpeed = 0.05f;
    float SleepSpin = 0.1f;

    // Moves every simulated body by dt seconds.
    void Step(float dt);
    // Bodies that are enabled (simulated or kinematic).
    std::size_t BodyCount() const { return _bodies.size() - _holes; }
    // The fixed step used for Force and Acceleration pushes.
    float FixedDelta() const { return _fixedDelta; }

private:
    friend class DebrisBody;
    void Add(DebrisBody& b);
    void Remove(DebrisBody& b);
    // Bodies that exist (awoken, not destroyed): the list keeps room for all of
    // them, so enabling a wreck's parts allocates nothing.
    void CountBody(int delta);
    void Integrate(DebrisBody& b, float dt);

    std::vector<DebrisBody*> _bodies; // enabling order; null = removed
    std::size_t _holes = 0;
    std::size_t _existing = 0;
    bool _stepping = false;
    float _fixedDelta = 0.02f;
    AppLoop* _loop = nullptr;
    std::uint64_t _handler = 0;
};

} // namespace Engine::Physics
