/*
 * Opening and closing are built from a shared list of tweens and two flags. Open and Close each
 * kill what is running, set isTweening, queue a height tween for the background and a scale tween
 * per button, and end with a delayed call that clears isTweening once the longest has had its
 * time. Toggle does nothing while that flag is set, whereas Open, Close and ForceClose called
 * directly replace whatever is in progress.
 */
#include "ui/MainMenu/SettingsPanel.h"

#include "core/signals/Hub.h"
#include "engine/app/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "progress/GameData.h"

namespace UI::MainMenu {

namespace Tw = Engine::Tweening;

SettingsPanel::~SettingsPanel() {
    // The queued tweens and delayed calls capture this, so they are killed before the members they
    // use go away.
    KillTweens();
}

void SettingsPanel::Awake() {
    if (_rateUsBtn) _rateUsBtn->OnClick.Subscribe([this](Rx::Unit) { RateUs(); });
    Collapse();
    if (_gameObject) _gameObject->SetActive(false);
}

void SettingsPanel::OnDestroy() {
    KillTweens();
}

void SettingsPanel::KillTweens() {
    for (Tw::Tween& t : _tweens)
        t.Kill();
    _tweens.clear();
}

std::vector<Engine::Transform*> SettingsPanel::Buttons() const {
    std::vector<Engine::Transform*> out;
    // The rate-us transform is left out while its object is inactive; without a _rateUsGO it
    // counts as an ordinary button.
    for (Engine::Transform* t : buttonTransforms)
        if (t && (t != _rateUsTrm || !_rateUsGO || _rateUsGO->ActiveSelf())) out.push_back(t);
    return out;
}

float SettingsPanel::Background() const {
    return settingsBg ? settingsBg->SizeDelta.y : 0.0f;
}

void SettingsPanel::SetBackgroundHeight(float h) {
    if (settingsBg) settingsBg->SizeDelta.y = h;
}

void SettingsPanel::Collapse() {
    SetBackgroundHeight(_closePanelSize);
    for (Engine::Transform* t : buttonTransforms)
        if (t) t->SetLocalScale({0.0f, 0.0f, 1.0f});
}

void SettingsPanel::Toggle() {
    if (isTweening) return;
    if (isShow)
        Close();
    else
        Open();
}

void SettingsPanel::Open() {
    KillTweens();
    isTweening = true;
    Collapse();
    const bool rateUs = !Progress::GameData::RateUsDeniedCompletely();
    // Has to come before Buttons() below, which reads this active state to decide whether the
    // rate-us button pops in.
    if (_rateUsGO) _rateUsGO->SetActive(rateUs);
    if (_gameObject) _gameObject->SetActive(true);
    Tw::TweenManager& tweens = Tw::TweenManager::Of(GetScene().Loop());
    _tweens.push_back(tweens
                          .To([this] { return Background(); }, [this](float h) { SetBackgroundHeight(h); },
                              rateUs ? _panelSize : _panelSizeNoRateUs, timeToShowPanel)
                          .SetEase(Tw::Ease::InOutBack)
                          .SetMotion(Tw::Motion::Overshoot)
                          .SetTarget(this));
    float longest = 0.0f;
    for (Engine::Transform* t : Buttons()) {
        const float d = Engine::Random::Range(_tweenDurationMinMax.x, _tweenDurationMinMax.y);
        longest = std::max(longest, d);
        _tweens.push_back(
            Tw::Scale(*t, glm::vec3(1.0f), d).SetDelay(ButtonsDelay).SetEase(Tw::Ease::InOutBack));
    }
    // A longest button of 0.2 s ends at 0.03 + 0.2 = 0.23 s, later than the background's default
    // 0.2 s, so the panel counts as shown after 0.23 s.
    _tweens.push_back(tweens.DelayedCall(std::max(timeToShowPanel, ButtonsDelay + longest), [this] {
        isShow = true;
        isTweening = false;
    }));
}

void SettingsPanel::Close() {
    KillTweens();
    isTweening = true;
    // Dropped at the start of closing but raised at the end of opening, so IsShown() is false
    // during both animations.
    isShow = false;
    Tw::TweenManager& tweens = Tw::TweenManager::Of(GetScene().Loop());
    float longest = 0.0f;
    for (Engine::Transform* t : Buttons()) {
        const float d = Engine::Random::Range(_tweenDurationMinMax.x, _tweenDurationMinMax.y);
        longest = std::max(longest, d);
        _tweens.push_back(Tw::Scale(*t, glm::vec3(0.0f, 0.0f, 1.0f), d).SetEase(Tw::Ease::InBack));
    }
    _tweens.push_back(tweens
                          .To([this] { return Background(); }, [this](float h) { SetBackgroundHeight(h); },
                              _closePanelSize, timeToShowPanel)
                          .SetEase(Tw::Ease::InBack)
                          .SetMotion(Tw::Motion::Overshoot)
                          .SetTarget(this));
    // The object stays active until the shrinking has had its time; hiding it sooner would cut the
    // animation off.
    _tweens.push_back(tweens.DelayedCall(std::max(timeToShowPanel, longest), [this] {
        if (_gameObject) _gameObject->SetActive(false);
        isTweening = false;
    }));
}

void SettingsPanel::ForceClose() {
    // Without this, a delayed call left from Open could set isShow again on a panel already
    // collapsed.
    KillTweens();
    isShow = false;
    isTweening = false;
    Collapse();
    if (_gameObject) _gameObject->SetActive(false);
}

void SettingsPanel::RateUs() {
    Core::Hub::ShowRateUs.Fire(true, false);
    Close();
}

} // namespace UI::MainMenu
