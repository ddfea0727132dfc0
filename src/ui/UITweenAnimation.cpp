/*
 * Plays one configured animation again on demand; Kill stops it where it stands, and Restart gives
 * each kind the same ease and delay at the end.
 */
#include "ui/UITweenAnimation.h"

#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"

namespace UI {

namespace Tw = Engine::Tweening;

void UITweenAnimation::Kill() {
    _tween.Kill();
}

void UITweenAnimation::Restart() {
    _tween.Kill();
    switch (What) {
    case Kind::Scale:
    case Kind::PunchScale: {
        if (!Target) return;
        // With reduced motion a bouncing scale is a cut: it starts where it ends.
        const bool cut =
            What == Kind::Scale && Tw::Overshoots(Easing) && Tw::ManagerOf(*Target).ReducedMotion();
        // Written before the tween is built, so From already shows during the delay. PunchScale is
        // given no base scale: it swings around the one set here.
        Target->SetLocalScale(cut ? To : From);
        _tween =
            What == Kind::Scale ? Tw::Scale(*Target, To, Duration) : Tw::PunchScale(*Target, To, Duration, 6);
        break;
    }
    case Kind::Fade: {
        // With nothing to animate, the old tween stays killed and no new one starts.
        if (!Group) return;
        Engine::CanvasGroup* group = Group;
        group->Alpha = From.x;
        _tween = Tw::ManagerOf(group->GetTransform())
                     .FromTo([group](float a) { group->Alpha = a; }, From.x, To.x, Duration)
                     .SetTarget(group);
        break;
    }
    }
    _tween.SetEase(Easing).SetDelay(Delay);
}

} // namespace UI
