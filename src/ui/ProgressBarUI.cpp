/*
 * Moves an image's fill towards a clamped target from the shared update list. ProgressChanged
 * joins the list, OnSystemUpdate takes the steps, and StopFilling leaves the list. _filling
 * mirrors that membership, which keeps the start and stop calls paired.
 */
#include "ui/ProgressBarUI.h"

#include "core/UpdateSystemExt.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace UI {

namespace {
// Closer than this counts as there.
constexpr float Arrived = 1e-4f;
} // namespace

ProgressBarUI::~ProgressBarUI() {
    StopFilling();
}

float ProgressBarUI::Fill() const {
    return _progressBar ? _progressBar->FillAmount : 0.0f;
}

void ProgressBarUI::ProgressChanged(float target, bool isInstant) {
    _fillToValue = std::clamp(target, 0.0f, 1.0f);
    if (!_progressBar) return;
    if (isInstant) {
        _progressBar->FillAmount = _fillToValue;
        StopFilling();
        return;
    }
    // A target given during a fill only replaces _fillToValue; the running fill turns towards it.
    if (!_filling) Core::UpdateSystemExt::StartUpdate(this);
    _filling = true;
}

void ProgressBarUI::OnSystemUpdate(float deltaTime) {
    if (!_progressBar) {
        StopFilling();
        return;
    }
    float& fill = _progressBar->FillAmount;
    const float step = _fillSpeed * deltaTime;
    const float gap = _fillToValue - fill;
    // A gap no larger than one step is closed exactly, or the fill would swing around its target.
    // At speed 1 and 0.02 s the step is 0.02, so 0.49 lands on 0.5.
    if (std::fabs(gap) <= std::max(step, Arrived)) {
        fill = _fillToValue;
        StopFilling();
        return;
    }
    fill += gap > 0.0f ? step : -step;
}

void ProgressBarUI::OnDisable() {
    // A hidden bar shows its target when it comes back.
    if (_filling && _progressBar) _progressBar->FillAmount = _fillToValue;
    StopFilling();
}

void ProgressBarUI::StopFilling() {
    if (_filling) Core::UpdateSystemExt::StopUpdate(this);
    _filling = false;
}

} // namespace UI
