/*
 * Shows a plant kind's count against the number needed and counts it up over time. Init sets the
 * starting count, SetupPlantCount works out the target, step and period, and OnSystemUpdate
 * advances the count until it reaches _finalScore. The row is registered for updates only while it
 * counts.
 */
#include "ui/MainMenu/PlantItemUI.h"

#include "ui/NumberTexts.h"

#include "core/UpdateSystemExt.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace UI::MainMenu {

PlantItemUI::~PlantItemUI() {
    StopCounting();
}

void PlantItemUI::ShowCount(int count) {
    _currentCount = count;
    if (curCountText) curCountText->SetText(NumberTexts::Whole(count));
}

void PlantItemUI::Init(const Progress::PlantData& kind, int current, int needed) {
    StopCounting();
    _plantType = &kind;
    if (plantIcon) plantIcon(kind);
    // A negative needed is raised to 0 because std::clamp requires the upper bound not to lie
    // below the lower.
    _finalScore = std::clamp(current, 0, std::max(needed, 0));
    ShowCount(_finalScore);
    if (needCountText) needCountText->SetText("/" + NumberTexts::Whole(needed));
}

void PlantItemUI::SetupPlantCount(int amount, int max, float collectTime, float delay) {
    StopCounting();
    const int target = std::clamp(_currentCount + amount, 0, std::max(max, 0));
    _finalScore = target;
    if (_currentCount >= max || _currentCount >= target) return;
    float period = collectTime / static_cast<float>(target - _currentCount);
    _step = 1;
    if (period <= 0.0f) {
        ShowCount(target);
        return;
    }
    // For example, 20 plants in 0.4 s would need a step each 0.02 s, so they go in threes: ceil(20
    // / 3) = 7 steps about 0.057 s apart, the last adding only 2.
    if (period < MinStepPeriod) {
        _step = FastStep;
        period = collectTime / std::ceil(static_cast<float>(target - _currentCount) / FastStep);
    }
    _period = period;
    _delayLeft = delay;
    // Zero makes the first step fall due as soon as the delay ends, not one period later.
    _untilStep = 0.0f;
    _counting = true;
    if (!_updating) Core::UpdateSystemExt::StartUpdate(this);
    _updating = true;
}

void PlantItemUI::OnSystemUpdate(float deltaTime) {
    if (!_counting) return StopCounting();
    if (_delayLeft > 0.0f) {
        _delayLeft -= deltaTime;
        if (_delayLeft > 0.0f) return;
        deltaTime = -_delayLeft; // what is left of the frame after the delay
        _delayLeft = 0.0f;
    }
    _untilStep -= deltaTime;
    // A long frame may cover several periods, so the loop catches up on all steps due and the min
    // keeps the last from passing the target.
    while (_untilStep <= 0.0f && _currentCount < _finalScore) {
        ShowCount(std::min(_currentCount + _step, _finalScore));
        _untilStep += _period;
    }
    if (_currentCount >= _finalScore) StopCounting();
}

// Safe to repeat, as _updating limits StopUpdate to a registered row; the destructor relies on
// this to unregister.
void PlantItemUI::StopCounting() {
    _counting = false;
    if (_updating) Core::UpdateSystemExt::StopUpdate(this);
    _updating = false;
}

void PlantItemUI::OnDisable() {
    // A hidden row shows where it was counting to.
    if (_counting) ShowCount(_finalScore);
    StopCounting();
}

} // namespace UI::MainMenu
