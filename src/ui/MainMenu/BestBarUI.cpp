/*
 * Keeps a percentage bar over a world anchor and shows or hides it. Init stores the share that
 * Show tests, so it has to run first. Hide both deactivates the target and scales the bar to zero,
 * and LateUpdate moves the bar only while the target is active.
 */
#include "ui/MainMenu/BestBarUI.h"

#include "ui/NumberTexts.h"

#include "core/signals/Hub.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/Locale.h"

#include <algorithm>

namespace UI::MainMenu {

void BestBarUI::Awake() {
    Core::Hub::SkinScreenOpened.Subscribe([this] { Hide(); }).AddTo(_ltt);
    // Show checks the share again, so a bar without one stays hidden after the skin screen closes.
    Core::Hub::SkinScreenClosed.Subscribe([this] { Show(false); }).AddTo(_ltt);
}

void BestBarUI::OnDestroy() {
    _scaleTween.Kill();
    _ltt.Dispose();
}

bool BestBarUI::Shown() const {
    return _targetGO && _targetGO->ActiveSelf();
}

void BestBarUI::Init(float best) {
    // Only the top is capped here: 120 is kept as 100 and fills the bar, while 37 fills 0.37 of
    // it.
    _percentage = std::min(best, MaxPercentage);
    if (valueImage) valueImage->FillAmount = std::clamp(_percentage / MaxPercentage, 0.0f, 1.0f);
    if (valueText)
        valueText->SetText(Progress::Locale::GetLocal(_bestKey) + " " + NumberTexts::Percentage(_percentage));
}

void BestBarUI::SetScale(float scale) {
    // A pop-up still running would overwrite the new scale on its next step.
    _scaleTween.Kill();
    if (rectTr) rectTr->GetTransform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

void BestBarUI::Show(bool scaleUp) {
    if (_percentage <= 0.0f) {
        Hide();
        return;
    }
    if (_targetGO) _targetGO->SetActive(true);
    // Placed before the first LateUpdate, as the anchor may have moved while the bar was hidden.
    Place();
    if (!rectTr) return;
    if (!scaleUp) {
        SetScale(1.0f);
        return;
    }
    _scaleTween.Kill();
    // Hide left the scale at zero, so growing to one from there makes the pop-up.
    _scaleTween = Engine::Tweening::Scale(rectTr->GetTransform(), glm::vec3(1.0f), _showDuration);
}

void BestBarUI::Hide() {
    SetScale(0.0f);
    if (_targetGO) _targetGO->SetActive(false);
}

void BestBarUI::Colorize(const glm::vec4& color) {
    for (Engine::Text* t : outlineTextForColorize)
        if (t) t->OutlineColor = color;
    for (Engine::Image* i : imagesForColorize)
        if (i) i->Color = color;
}

void BestBarUI::LateUpdate() {
    if (Shown()) Place();
}

void BestBarUI::Place() {
    if (!_anchor || !_camera || !_canvas || !rectTr) return;
    const glm::vec3 viewport = _camera->GetCamera().WorldToViewportPoint(_anchor->Position());
    rectTr->AnchoredPosition = (glm::vec2(viewport) - glm::vec2(0.5f)) * _canvas->Size() + _offset;
}

} // namespace UI::MainMenu
