/*
 * Adds the share bar and the offer's chance to the shared result screen; the chance is 0 without
 * settings, and a missing bar is skipped.
 */
#include "ui/GameOverUI.h"

#include "ui/PercentBar.h"

#include "progress/Settings.h"

namespace UI {

float GameOverUI::MultiplierChance() const {
    const Progress::MonetizationSettings* settings = Progress::Settings::MonetizationSettings;
    return settings ? settings->GetFloat("GameOver_AdsMultiplierChance") : 0.0f;
}

void GameOverUI::SetUpAfter(float share, float best) {
    if (!percentBar) return;
    percentBar->Colorize(_elementsColor);
    percentBar->Init(share, best);
}

} // namespace UI
