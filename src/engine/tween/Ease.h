#pragma once
// The standard easing curves: f(0) = 0 and f(1) = 1, with the usual
// overshoot of the back and elastic families in between.
#include <cstdint>
#include <string_view>

namespace Engine::Tweening {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Count
};

// The eased fraction for t in [0, 1] (t outside is clamped).
float Evaluate(Ease ease, float t);

// The overshoot of the back family (the classic 1.70158), and the larger one
// its in-out form uses (x 1.525).
inline constexpr float BackOvershoot = 1.70158f;
inline constexpr float BackInOutOvershoot = BackOvershoot * 1.525f;

// Whether the curve leaves [0, 1] or bounces on its way (back, elastic, bounce).
bool Overshoots(Ease ease);

// Designer-data name ("InOutBack") and back.
const char* ToString(Ease ease);
bool TryParseEase(std::string_view name, Ease& out);

} // namespace Engine::Tweening
