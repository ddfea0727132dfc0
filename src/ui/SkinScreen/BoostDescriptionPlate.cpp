/*
 * Fills the plate from one boost and switches its object on or off. The percentage is turned into
 * text once and that same string serves both the badge and the description, so the two agree.
 * Designer fields left null are skipped.
 */
#include "ui/SkinScreen/BoostDescriptionPlate.h"

#include "ui/NumberTexts.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "progress/BoostData.h"
#include "progress/LocaleExt.h"

namespace UI::SkinScreens {

// The margin takes the sign of the fraction, so -0.29 gives "-29%" just as 0.29 gives "29%", while
// 0.155 becomes 15.5001 and is cut to "15%".
std::string BoostDescriptionPlate::PercentageText(float fraction) {
    // A small margin keeps 0.29 x 100 (28.999...) from showing 28; truncation still drops real fractions.
    const int whole = static_cast<int>(static_cast<double>(fraction) * 100.0 + (fraction < 0 ? -1e-4 : 1e-4));
    return NumberTexts::Whole(whole) + "%";
}

void BoostDescriptionPlate::SetToBoostData(const Progress::BoostData& boost, const glm::vec4& colour) {
    const std::string percentage = PercentageText(boost.Percentage());
    if (_percentageText) _percentageText->SetText(percentage);
    if (_descriptionText)
        Progress::LocaleExt::BindFormat(*_descriptionText, boost.DescriptionKey(), {percentage});
    for (Engine::Graphic* g : _setColorTo)
        if (g) g->Color = colour;
}

// A plate without an object counts as inactive.
bool BoostDescriptionPlate::IsActive() const {
    return _gameObject && _gameObject->ActiveSelf();
}

void BoostDescriptionPlate::SetActive(bool active) {
    if (_gameObject && _gameObject->ActiveSelf() != active) _gameObject->SetActive(active);
}

} // namespace UI::SkinScreens
