#pragma once
// The match clock: minutes and seconds as two-digit texts, a ring that drains
// from full to empty over the round, and a countdown message with its
// animations at each of the designer's last-seconds thresholds.
#include "ui/UITweenAnimation.h"

#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace UI {

class GameTimerUI : public Engine::Behaviour {
public:
    GameTimerUI();

    // ---- designer fields
    // Locale key of the text after the countdown number.
    std::string _secondsLeftKey = "secondsLeft";
    Engine::Image* m_TimerFiller = nullptr;
    Engine::Text* m_LastSecText = nullptr;
    // Seconds-left thresholds in the order they are reached (descending).
    std::vector<int> m_LastSeconds;
    std::vector<UITweenAnimation> m_Animations;
    Engine::Text* _minutesText = nullptr;
    Engine::Text* _secondsText = nullptr;

    // A new round of t seconds: full ring, thresholds from the first.
    void SetTimer(float seconds);
    void UpdateTime(float secondsLeft);

    // Index of the next threshold; setting it clamps to [0, count - 1] (0 for none).
    int NextThresholdIndex() const { return _shownSecondsIndex; }
    void SetNextThresholdIndex(int index);
    float OriginTime() const { return _originTime; }

private:
    void ShowThreshold(int threshold);

    int _shownSecondsIndex = 0;
    float _originTime = 0.0f;
    // The last threshold has played: it plays once, not again every frame below it.
    bool _lastThresholdShown = false;
    // The localised words, read when a round starts; the message is built in place.
    std::string _secondsLeftText;
    std::string _message;
};

} // namespace UI
