/*
 * Turns the seconds left in a round into clock digits, a draining ring and a countdown message.
 * SetTimer comes first: it stores the length the ring is measured against and rewinds the
 * thresholds. UpdateTime then plays at most one threshold per call and steps to the next, until
 * _lastThresholdShown ends the series.
 */
#include "ui/GameTimerUI.h"

#include "ui/NumberTexts.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/Locale.h"

#include <algorithm>
#include <cmath>

namespace UI {

GameTimerUI::GameTimerUI() {
    _message.reserve(128);
    _secondsLeftText.reserve(96);
}

void GameTimerUI::SetNextThresholdIndex(int index) {
    const int count = static_cast<int>(m_LastSeconds.size());
    _shownSecondsIndex = count == 0 ? 0 : std::clamp(index, 0, count - 1);
}

void GameTimerUI::SetTimer(float seconds) {
    _originTime = seconds;
    if (m_TimerFiller) m_TimerFiller->FillAmount = 1.0f;
    SetNextThresholdIndex(0);
    _lastThresholdShown = false;
    _secondsLeftText = Progress::Locale::GetLocal(_secondsLeftKey);
    for (UITweenAnimation& a : m_Animations)
        a.Kill();
    if (m_LastSecText) m_LastSecText->SetText({});
}

void GameTimerUI::UpdateTime(float left) {
    const int count = static_cast<int>(m_LastSeconds.size());
    const int index = _shownSecondsIndex;
    const int next = index >= 0 && index < count ? m_LastSeconds[static_cast<std::size_t>(index)] : 0;
    // Skipped thresholds catch up one call at a time: if the time drops from 31 to 9, this call
    // shows 30 and the next shows 10.
    if (left <= static_cast<float>(next) && !_lastThresholdShown) {
        ShowThreshold(next);
        if (index >= count - 1) _lastThresholdShown = true;
        SetNextThresholdIndex(index + 1);
    }
    if (m_TimerFiller)
        m_TimerFiller->FillAmount = _originTime > 0.0f ? std::clamp(left / _originTime, 0.0f, 1.0f) : 0.0f;
    const float clamped = std::max(left, 0.0f);
    const int minutes = static_cast<int>(std::floor(clamped / 60.0f));
    // 125.9 seconds give 2 minutes and 5 seconds; rounding down means 00:00 appears during the
    // last second.
    const int seconds = static_cast<int>(std::floor(std::fmod(clamped, 60.0f)));
    if (_minutesText) _minutesText->SetText(NumberTexts::TwoDigits(minutes));
    if (_secondsText) _secondsText->SetText(NumberTexts::TwoDigits(seconds));
}

void GameTimerUI::ShowThreshold(int threshold) {
    if (m_LastSecText) {
        // Thresholds are whole seconds already; the text is the number and the localised words.
        _message.assign(NumberTexts::Whole(threshold));
        if (!_secondsLeftText.empty()) {
            _message += ' ';
            _message += _secondsLeftText;
        }
        m_LastSecText->SetText(_message);
    }
    for (UITweenAnimation& a : m_Animations)
        a.Restart();
}

} // namespace UI
