#pragma once
// Small types shared by tweens, sequences and the manager.
#include "engine/tween/InplaceFunction.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace Engine::Tweening {

// Generation-checked reference to a pooled tween; a stale one refers to nothing.
// 8 bytes.
struct TweenId {
    std::uint32_t Index = UINT32_MAX;
    std::uint32_t Generation = 0;
    friend bool operator==(const TweenId&, const TweenId&) = default;
};

// How a looping tween starts its next round: again from the start, or back
// the way it came.
enum class LoopType : std::uint8_t { Restart, Yoyo };

// What a tween does for players who asked for reduced motion
// (TweenManager::SetReducedMotion): nothing changes for None; Always and
// Overshoot (when the tween's ease overshoots or bounces) cut to the end value
// as the tween starts. Punches never swing then. Timing and callbacks stay.
enum class Motion : std::uint8_t { None, Always, Overshoot };

using Callback = InplaceFunction<void()>;
// Whether the thing a tween animates still exists; a tween whose link answers
// false is killed before it would touch it.
using LinkCheck = InplaceFunction<bool()>;

using FloatGetter = InplaceFunction<float()>;
using FloatSetter = InplaceFunction<void(float)>;
using Vec3Getter = InplaceFunction<glm::vec3()>;
using Vec3Setter = InplaceFunction<void(const glm::vec3&)>;
using Vec4Getter = InplaceFunction<glm::vec4()>;
using Vec4Setter = InplaceFunction<void(const glm::vec4&)>;
using QuatGetter = InplaceFunction<glm::quat()>;
using QuatSetter = InplaceFunction<void(const glm::quat&)>;

} // namespace Engine::Tweening
