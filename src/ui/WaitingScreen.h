#pragma once
// The overlay shown while the game waits on something outside it (screen type
// WaitingScreen): a row of columns, one of them chosen at random every
// nextColumnTime seconds stretching up and back.
#include "ui/WindowUI.h"

#include "engine/tween/Tween.h"

#include <vector>

namespace Engine {
class RectTransform;
}

namespace UI {

class WaitingScreen : public WindowUI {
public:
    // ---- designer fields
    float nextColumnTime = 1.0f;
    float upTime = 0.5f;
    float downTime = 0.5f;
    float upScale = 1.3f;
    std::vector<Engine::RectTransform*> columnList;

    EScreenType ScreenType() const override { return EScreenType::WaitingScreen; }

    // Base Show, then (re)starts the column routine.
    void Show() override;
    bool IsWaitingWork() const { return _isWaitingWork; }

protected:
    void Update() override;
    void OnHideBegin() override;

private:
    // One step of the routine: a column stretches up, then back.
    void StretchColumn();
    void StopRoutine();

    bool _isWaitingWork = false;
    bool _routineRunning = false;
    float _untilNextColumn = 0.0f;
    // Kept at -1: a column may be chosen twice in a row (a repeat just plays again).
    [[maybe_unused]] int lastIndex = -1;
    std::vector<Engine::Tweening::Tween> _columnTweens;
};

} // namespace UI
