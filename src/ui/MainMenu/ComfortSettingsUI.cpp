/*
 * Each press writes the new value to GameData and then calls Refresh, which reads the settings
 * back, applies them and updates the labels. No copy is kept here, so the rows show what GameData
 * holds.
 */
#include "ui/MainMenu/ComfortSettingsUI.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"
#include "progress/LocaleExt.h"

#include <string>

namespace UI::MainMenu {

using Progress::GameData;

void ComfortSettingsUI::Apply(Engine::Canvas& canvas) {
    // The saved value is a percentage: 125 becomes a factor of 1.25.
    canvas.TextScale = static_cast<float>(GameData::TextScale()) / 100.0f;
    Engine::Tweening::TweenManager::Of(canvas.GetScene().Loop()).SetReducedMotion(GameData::ReducedMotion());
}

int ComfortSettingsUI::NextTextScale(int percent) {
    switch (percent) {
    case 100:
        return 125;
    case 125:
        return 150;
    // 150 wraps round to 100, and so does a value outside the steps, such as 110, which brings it
    // back into the cycle.
    default:
        return 100;
    }
}

void ComfortSettingsUI::Awake() {
    if (motionBtn) motionBtn->OnClick.Subscribe([this](Rx::Unit) { OnMotionClick(); }).AddTo(_ltt);
    if (textSizeBtn) textSizeBtn->OnClick.Subscribe([this](Rx::Unit) { OnTextSizeClick(); }).AddTo(_ltt);
    Refresh();
}

void ComfortSettingsUI::OnDestroy() {
    _ltt.Dispose();
}

void ComfortSettingsUI::OnMotionClick() {
    GameData::SetReducedMotion(!GameData::ReducedMotion());
    Refresh();
}

void ComfortSettingsUI::OnTextSizeClick() {
    GameData::SetTextScale(NextTextScale(GameData::TextScale()));
    Refresh();
}

void ComfortSettingsUI::Refresh() {
    // Without a canvas the choice is still stored and the labels still change, but nothing is
    // applied from here.
    if (canvas) Apply(*canvas);
    const bool reduced = GameData::ReducedMotion();
    if (motionOffIcon) motionOffIcon->SetActive(reduced);
    if (motionLabel) Progress::LocaleExt::Bind(*motionLabel, reduced ? "motionReduced" : "motionFull");
    if (textSizeLabel)
        Progress::LocaleExt::BindFormat(*textSizeLabel, "textSize", {std::to_string(GameData::TextScale())});
}

} // namespace UI::MainMenu
