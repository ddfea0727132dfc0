#pragma once
// A CPU particle emitter on a scene object: emits over time and in bursts during
// a cycle of Duration seconds (looping or once), or on request (Emit); moves
// every live particle with gravity and drag; ages it, fades its colour and
// scales its size over its life; drops it at the end of its life.
//
// Particles live in a block of MaxParticles reserved at configuration, so a
// running system allocates nothing; emission past the block is dropped. Random
// draws come from the system's own stream (never the gameplay generator). The
// system simulates in its behaviour update (where the loop's frames are not shown,
// particles only age: when each dies stays the same); ParticleBatcher draws every live
// system, one draw call per material. World-space particles stay where they
// were emitted when the object moves; local-space ones move with it.
//
// Sections: settings; playback; emission; simulation; reading particles.
#include "engine/particles/EmitterShape.h"
#include "engine/particles/ParticleCurve.h"
#include "engine/particles/ParticleGradient.h"
#include "engine/particles/ParticleRandom.h"
#include "engine/scene/Behaviour.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace Engine {
class Material;
}

namespace Engine::Particles {

enum class SimulationSpace : std::uint8_t { World, Local };
// Start colour: the constant StartColor, or a random point of StartGradient.
enum class StartColorMode : std::uint8_t { Constant, RandomFromGradient };

// A value drawn uniformly from [Min, Max] for each particle. 8 bytes.
struct FloatRange {
    float Min = 0.0f;
    float Max = 0.0f;
};

// Particles emitted at one time of the cycle. 8 bytes.
struct Burst {
    float Time = 0.0f;
    int Count = 0;
};

// Everything designer data says about an emitter (checked when loaded).
struct ParticleSystemSettings {
    float Duration = 1.0f; // seconds of one cycle
    bool Looping = false;
    bool PlayOnEnable = false;
    float RateOverTime = 0.0f; // particles per second while playing
    std::vector<Burst> Bursts;
    FloatRange StartLifetime{1.0f, 1.0f}; // seconds
    FloatRange StartSpeed{1.0f, 1.0f};    // units per second along the shape's direction
    FloatRange StartSize{0.2f, 0.2f};     // world units
    FloatRange StartRotation{0.0f, 0.0f}; // radians on screen
    FloatRange AngularVelocity{0.0f, 0.0f};
    glm::vec3 Gravity{0.0f}; // world units per second squared
    float Drag = 0.0f;       // share of velocity lost per second, as exp(-Drag t)
    StartColorMode ColorMode = StartColorMode::Constant;
    glm::vec4 StartColor{1.0f};
    ColorGradient StartGradient;
    ColorGradient ColorOverLife; // multiplies the start colour
    Curve SizeOverLife;          // multiplies the start size
    SimulationSpace Space = SimulationSpace::World;
    EmitterShape Shape;
    int MaxParticles = 128;
    std::uint32_t Seed = 1;
};

// One live particle, in world or local space as the system says. 64 bytes.
struct Particle {
    glm::vec3 Position{0.0f};
    float Age = 0.0f;
    glm::vec3 Velocity{0.0f};
    float Lifetime = 1.0f;
    glm::vec4 StartColor{1.0f};
    float StartSize = 1.0f;
    float Rotation = 0.0f;
    float AngularVelocity = 0.0f;
    float Padding = 0.0f;
};
static_assert(sizeof(Particle) == 64);

// Overrides of one emission (an unset field keeps what the shape and settings give).
struct EmitParams {
    bool HasPosition = false;
    glm::vec3 Position{0.0f}; // world space
    bool ApplyShapeToPosition = true;
    bool HasRotation = false; // turns the shape's offsets and directions
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool HasVelocity = false; // world-space direction; its length scales the start speed
    glm::vec3 Velocity{0.0f};
};

class ParticleSystem : public Behaviour {
public:
    // ---- settings
    // Takes the settings and sizes the particle block; live particles are dropped.
    void Configure(const ParticleSystemSettings& settings);
    const ParticleSystemSettings& Settings() const { return _settings; }
    // The settings in place (changes to MaxParticles need Configure).
    ParticleSystemSettings& MutableSettings() { return _settings; }
    // Drawn with this material (nullptr: the batcher's soft dot).
    const Material* RenderMaterial = nullptr;
    int Layer = 0;

    // ---- playback
    // Starts a cycle (when not playing). Emission over time and bursts happen only while playing.
    void Play();
    // Ends the cycle; with clear, live particles go too.
    void Stop(bool clear = false);
    void Clear() { _count = 0; }
    bool IsPlaying() const { return _playing; }
    // The emission switch: while off, playing emits nothing over time or in bursts (Emit still does).
    bool EmissionEnabled = true;
    // Playing, or particles still alive.
    bool IsAlive() const { return _playing || _count > 0; }
    float CycleTime() const { return _time; }

    // ---- emission
    // count particles from the shape at the object's pose.
    void Emit(int count);
    void Emit(const EmitParams& params, int count);

    // ---- simulation
    // Advances playback and particles by dt seconds. With moving false the particles only age
    // (and die when their life ends, exactly as when moving): for loops whose frames nobody sees.
    void Simulate(float dt, bool moving = true);

    // ---- reading particles
    int ParticleCount() const { return _count; }
    int Capacity() const { return static_cast<int>(_particles.size()); }
    const Particle* Particles() const { return _particles.data(); }
    // Colour and size of particle i now.
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    // Maps the stored position of a particle to world space.
    glm::vec3 WorldPosition(const Particle& p, const glm::mat4& localToWorld) const;

    // Every enabled system, in the order they were enabled (the batcher reads it).
    static const std::vector<ParticleSystem*>& LiveSystems();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EmitOne(const EmitParams& params, const glm::mat4& localToWorld, const glm::quat& worldRotation,
                 const glm::mat4& worldToLocal);

    ParticleSystemSettings _settings;
    std::vector<Particle> _particles; // the block; the first _count are live
    int _count = 0;
    RandomStream _random{1};
    bool _playing = false;
    float _time = 0.0f;
    float _rateCarry = 0.0f;
    std::size_t _nextBurst = 0;
    std::vector<Burst> _bursts; // sorted by time
};

} // namespace Engine::Particles
