#pragma once
// A timeline of tweens and callbacks played as one tween. Tweens placed in a
// sequence are driven by it alone: they start when the timeline reaches them
// (taking their start value then), and are killed with it.
#include "engine/tween/Tween.h"

namespace Engine::Tweening {

class TweenSequence : public Tween {
public:
    using Tween::Tween;

    // After everything placed so far.
    TweenSequence& Append(Tween tween);
    // At the same time as the tween placed last (or at the start).
    TweenSequence& Join(Tween tween);
    // At an absolute time on the timeline.
    TweenSequence& Insert(float atSeconds, Tween tween);
    // A gap after everything placed so far.
    TweenSequence& AppendInterval(float seconds);
    // Shifts everything placed so far later by `seconds`.
    TweenSequence& PrependInterval(float seconds);
    // A call after everything placed so far.
    TweenSequence& AppendCallback(Callback fn);
    // A call at an absolute time on the timeline.
    TweenSequence& InsertCallback(float atSeconds, Callback fn);

    // Settings, returning the sequence for chaining.
    TweenSequence& SetDelay(float s) { return Tween::SetDelay(s), *this; }
    TweenSequence& SetUnscaled(bool u = true) { return Tween::SetUnscaled(u), *this; }
    TweenSequence& SetTarget(const void* t) { return Tween::SetTarget(t), *this; }
    TweenSequence& SetLink(LinkCheck alive) { return Tween::SetLink(std::move(alive)), *this; }
    TweenSequence& OnStart(Callback fn) { return Tween::OnStart(std::move(fn)), *this; }
    TweenSequence& OnComplete(Callback fn) { return Tween::OnComplete(std::move(fn)), *this; }
    TweenSequence& OnKill(Callback fn) { return Tween::OnKill(std::move(fn)), *this; }
};

} // namespace Engine::Tweening
