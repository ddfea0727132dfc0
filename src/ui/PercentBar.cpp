/*
 * Shows a share as a bar fill and a text beside the best value, and tints the listed outlines and
 * images.
 */
#include "ui/PercentBar.h"

#include "ui/NumberTexts.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/Locale.h"

#include <algorithm>

namespace UI {

void PercentBar::Init(float share, float best) {
    // Shares are percentages: 45 fills 0.45, and 120 is held at 1.
    if (valueImage) valueImage->FillAmount = std::clamp(share / 100.0f, 0.0f, 1.0f);
    if (valueText) valueText->SetText(NumberTexts::Percentage(share));
    if (_bestText)
        _bestText->SetText(Progress::Locale::GetLocal(_bestKey) + " " + NumberTexts::Percentage(best));
}

void PercentBar::Colorize(const glm::vec4& color) {
    for (Engine::Text* t : outlineTextForColorize)
        if (t) t->OutlineColor = color;
    for (Engine::Image* i : imagesForColorize)
        if (i) i->Color = color;
}

} // namespace UI
