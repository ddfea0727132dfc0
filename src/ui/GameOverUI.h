#pragma once
// The collision result: the user's share of the field against the best share
// on it, the plants earned, and the multiplier offer (placement "collect_x"
// followed by the multiplier drawn) when "GameOver_AdsMultiplierChance" allows.
#include "ui/ResultScreenUI.h"

namespace UI {

class PercentBar;

class GameOverUI : public ResultScreenUI {
public:
    static constexpr const char* ScreenName = "GameOverUI";

    // ---- designer fields
    PercentBar* percentBar = nullptr;
    glm::vec4 _elementsColor{1.0f};

    // The advert placement and analytics name of the offer, e.g. "collect_x5".
    std::string CollectStr() const { return "collect_x" + std::to_string(_currentMultiplier); }

protected:
    Core::GameOverReason Reason() const override { return Core::GameOverReason::Collision; }
    std::string Placement() const override { return CollectStr(); }
    float MultiplierChance() const override;
    void SetUpAfter(float share, float best) override;
    void OnMultiplierDrawn(int multiplier) override { _currentMultiplier = multiplier; }

private:
    int _currentMultiplier = 0;
};

} // namespace UI
