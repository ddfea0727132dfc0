#include "ui/WaitingScreen.h"

#include "engine/app/AppLoop.h"
#include "engine/app/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSequence.h"
#include "engine/ui/RectTransform.h"

namespace UI {

void WaitingScreen::Show() {
    WindowUI::Show();
    _isWaitingWork = true;
    StopRoutine();
    _routineRunning = true;
    _untilNextColumn = nextColumnTime;
}

void WaitingScreen::OnHideBegin() {
    StopRoutine();
}

void WaitingScreen::StopRoutine() {
    _routineRunning = false;
    // Completed, not just stopped: every column is back at rest for the next show.
    for (auto& t : _columnTweens)
        t.Kill(true);
    _columnTweens.clear();
}

void WaitingScreen::Update() {
    if (!_routineRunning || !_isWaitingWork) return;
    // The overlay waits on the outside world: real time, not the game's.
    _untilNextColumn -= GetScene().Loop().Time().UnscaledDeltaTime;
    if (_untilNextColumn > 0.0f) return;
    _untilNextColumn += nextColumnTime;
    StretchColumn();
}

void WaitingScreen::StretchColumn() {
    if (columnList.empty()) return;
    const int index = Engine::Random::Range(0, static_cast<int>(columnList.size()));
    Engine::RectTransform* column = columnList[static_cast<std::size_t>(index)];
    if (!column) return;
    Engine::Transform& t = column->GetTransform();
    namespace Tw = Engine::Tweening;
    Tw::TweenManager& tweens = Tw::ManagerOf(t);
    Tw::TweenSequence seq = tweens.Sequence();
    seq.Append(Tw::Scale(t, glm::vec3(1.0f, upScale, 1.0f), upTime).SetEase(Tw::Ease::Linear))
        .Append(Tw::Scale(t, glm::vec3(1.0f), downTime).SetEase(Tw::Ease::Linear))
        .SetUnscaled();
    // Finished animations are dropped from the list as new ones come.
    std::erase_if(_columnTweens, [](const Tw::Tween& tw) { return !tw.IsActive(); });
    _columnTweens.push_back(seq);
}

} // namespace UI
