/*
 * Runs the particle systems: enabled ones enter a shared registry, and each update passes the
 * frame time to Simulate. That advances the cycle, gathers what the rate and the bursts owe, emits
 * it, then ages and moves the live particles. Live particles fill the front of a fixed block, with
 * _count as the border: emission appends there and a death moves the last one into the gap, so
 * indices are not stable between frames. Configure has to come before emission, since until then
 * the block is empty and Emit does nothing.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/app/AppLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>

namespace Engine::Particles {

namespace {

std::vector<ParticleSystem*>& Registry() {
    // Created on first use, so it does not depend on the order in which static objects are
    // initialised.
    static std::vector<ParticleSystem*> live = [] {
        std::vector<ParticleSystem*> v;
        v.reserve(1024); // room for every effect of a match, so enabling one allocates nothing
        return v;
    }();
    return live;
}

float Draw(RandomStream& random, const FloatRange& r) {
    // A constant takes no number from the stream, so turning it into a real range shifts the draws
    // that follow for the same seed.
    return r.Min == r.Max ? r.Min : random.Range(r.Min, r.Max);
}

} // namespace

const std::vector<ParticleSystem*>& ParticleSystem::LiveSystems() {
    return Registry();
}

void ParticleSystem::OnEnable() {
    Registry().push_back(this);
    // Disabling leaves the playback state alone, so a system enabled again in mid-cycle continues
    // from its old time, as Play then does nothing.
    if (_settings.PlayOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    auto& live = Registry();
    const auto it = std::find(live.begin(), live.end(), this);
    // Erased in place rather than swapped with the last, which keeps the list in the order of
    // enabling.
    if (it != live.end()) live.erase(it);
}

void ParticleSystem::Update() {
    const AppLoop& loop = GetScene().Loop();
    Simulate(loop.Time().DeltaTime, loop.FramesShown());
}

// ------------------------------------------------------------------ settings

void ParticleSystem::Configure(const ParticleSystemSettings& settings) {
    _settings = settings;
    // A negative maximum gives an empty block, which Emit checks for.
    _particles.assign(static_cast<std::size_t>(std::max(0, settings.MaxParticles)), Particle{});
    _count = 0;
    _random.Seed(settings.Seed);
    // Playback reads this sorted copy, so bursts changed through MutableSettings take effect only
    // after another Configure.
    _bursts = settings.Bursts;
    std::stable_sort(_bursts.begin(), _bursts.end(),
                     [](const Burst& a, const Burst& b) { return a.Time < b.Time; });
    _playing = false;
    _time = 0.0f;
}

// ------------------------------------------------------------------ playback

void ParticleSystem::Play() {
    if (_playing) return;
    _playing = true;
    _time = 0.0f;
    _rateCarry = 0.0f;
    _nextBurst = 0;
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    if (clear) _count = 0;
}

// ------------------------------------------------------------------ emission

void ParticleSystem::Emit(int count) {
    Emit(EmitParams{}, count);
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
    if (count <= 0 || _particles.empty()) return;
    const Transform& t = GetTransform();
    const glm::mat4 localToWorld = t.LocalToWorldMatrix();
    const glm::quat rotation = t.Rotation();
    // The inverse is needed only to store local-space particles, and is worked out once for the
    // whole call.
    const glm::mat4 worldToLocal =
        _settings.Space == SimulationSpace::Local ? glm::inverse(localToWorld) : glm::mat4(1.0f);
    for (int i = 0; i < count && _count < Capacity(); ++i)
        EmitOne(params, localToWorld, rotation, worldToLocal);
}

void ParticleSystem::EmitOne(const EmitParams& params, const glm::mat4& localToWorld,
                             const glm::quat& worldRotation, const glm::mat4& worldToLocal) {
    glm::vec3 shapePos, shapeDir;
    _settings.Shape.Sample(_random, shapePos, shapeDir);
    // The shape is sampled even when its offset is dropped, because the direction is still needed.
    if (!params.ApplyShapeToPosition) shapePos = glm::vec3(0.0f);

    glm::vec3 position, direction;
    // A rotation override replaces the object's rotation instead of adding to it. Only the last
    // case below uses the full matrix, so the object's scale stretches the shape's offset there:
    // at scale 2 an offset of length 1 becomes 2, while in the other two cases it stays 1.
    const glm::quat turn = params.HasRotation ? params.Rotation : worldRotation;
    if (params.HasPosition) {
        position = params.Position + turn * shapePos;
    } else if (params.HasRotation) {
        position = glm::vec3(localToWorld[3]) + turn * shapePos;
    } else {
        position = glm::vec3(localToWorld * glm::vec4(shapePos, 1.0f));
    }
    direction = params.HasVelocity ? params.Velocity : turn * shapeDir;

    // Takes the first free slot; the caller has already checked that _count is below Capacity.
    Particle& p = _particles[static_cast<std::size_t>(_count++)];
    p.Age = 0.0f;
    // The floor keeps the later divisions of Age by Lifetime away from zero.
    p.Lifetime = std::max(1e-4f, Draw(_random, _settings.StartLifetime));
    p.Velocity = direction * Draw(_random, _settings.StartSpeed);
    p.StartSize = Draw(_random, _settings.StartSize);
    p.Rotation = Draw(_random, _settings.StartRotation);
    p.AngularVelocity = Draw(_random, _settings.AngularVelocity);
    p.StartColor = _settings.ColorMode == StartColorMode::RandomFromGradient
                       ? _settings.StartGradient.Evaluate(_random.Value01())
                       : _settings.StartColor;
    if (_settings.Space == SimulationSpace::Local) {
        // The 1 lets the matrix's translation apply to the position, the 0 keeps it out of the
        // velocity. Scale is undone in both: a world speed of 4 under a uniform scale of 2 is
        // stored as 2.
        p.Position = glm::vec3(worldToLocal * glm::vec4(position, 1.0f));
        p.Velocity = glm::vec3(worldToLocal * glm::vec4(p.Velocity, 0.0f));
    } else {
        p.Position = position;
    }
}

// ------------------------------------------------------------------ simulation

void ParticleSystem::Simulate(float dt, bool moving) {
    if (dt <= 0.0f) return;
    if (_playing) {
        _time += dt;
        int toEmit = 0;
        if (EmissionEnabled) {
            // The fraction carries over between frames: at 10 particles per second and steps of
            // 0.04 s the carry goes 0.4, 0.8, 1.2, so the third frame emits one and keeps 0.2.
            // Nothing builds up while emission is off.
            _rateCarry += _settings.RateOverTime * dt;
            toEmit = static_cast<int>(_rateCarry);
            _rateCarry -= static_cast<float>(toEmit);
        }
        // Each burst of a cycle fires once, in the frame that reaches its time; a
        // frame that crosses into the next cycle also fires that cycle's early bursts.
        for (;;) {
            // Bursts that fall due while emission is off are passed over, not saved for later.
            for (; _nextBurst < _bursts.size() && _bursts[_nextBurst].Time <= _time; ++_nextBurst)
                if (EmissionEnabled) toEmit += _bursts[_nextBurst].Count;
            if (_time < _settings.Duration) break;
            // The check on Duration also keeps a zero out of the fmod below. What was gathered
            // before the cycle ended is still emitted after the loop.
            if (!_settings.Looping || _settings.Duration <= 0.0f) {
                _playing = false;
                break;
            }
            // With a Duration of 1, a step from 0.9 to 1.1 first fires the bursts still due, then
            // wraps to about 0.1 and goes round again for those at the start of the new cycle.
            _time = std::fmod(_time, _settings.Duration);
            _nextBurst = 0;
        }
        // Emitted before the loop below, so new particles are aged, and moved if moving is set, by
        // this same step.
        if (toEmit > 0) Emit(toEmit);
    }
    if (_count == 0) return;
    Particle* ps = _particles.data();
    int n = _count;

    // Gravity is a world acceleration: for local particles it is turned into the object's frame.
    glm::vec3 gravity = _settings.Gravity * dt;
    if (_settings.Space == SimulationSpace::Local && gravity != glm::vec3(0.0f))
        gravity = glm::inverse(GetTransform().Rotation()) * gravity;
    // The exponential makes drag independent of the frame rate: two steps of 0.5 s at Drag 1 keep
    // exp(-1) of the velocity, as one step of 1 s does.
    const float keep = _settings.Drag > 0.0f ? std::exp(-_settings.Drag * dt) : 1.0f;
    for (int i = 0; i < n;) {
        Particle& p = ps[i];
        p.Age += dt;
        if (p.Age >= p.Lifetime) {
            // Order of live particles does not matter: the last one fills the gap.
            p = ps[--n];
            // The index stays put, because the particle just moved into this slot has not been
            // aged yet.
            continue;
        }
        // Unmoved particles age and die exactly as moved ones do.
        if (moving) {
            p.Velocity = (p.Velocity + gravity) * keep;
            p.Position += p.Velocity * dt;
            p.Rotation += p.AngularVelocity * dt;
        }
        ++i;
    }
    _count = n;
}

// ------------------------------------------------------------------ reading particles

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    // Simulate removes a particle once Age reaches Lifetime, so for live ones the ratio stays in
    // [0, 1).
    const glm::vec4 over = _settings.ColorOverLife.Empty()
                               ? glm::vec4(1.0f)
                               : _settings.ColorOverLife.Evaluate(p.Age / p.Lifetime);
    return p.StartColor * over;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return p.StartSize * _settings.SizeOverLife.Evaluate(p.Age / p.Lifetime);
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p, const glm::mat4& localToWorld) const {
    if (_settings.Space == SimulationSpace::World) return p.Position;
    return glm::vec3(localToWorld * glm::vec4(p.Position, 1.0f));
}

} // namespace Engine::Particles
