#pragma once
// The settings drop-down of the main menu: sound, vibration, language and,
// while the rating is not settled for good, rate us. Opening grows the
// background and pops the buttons in; closing shrinks them away.
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>

#include <vector>

namespace Engine {
class Button;
class RectTransform;
class SceneObject;
class Transform;
} // namespace Engine

namespace UI::MainMenu {

class SettingsPanel : public Engine::Behaviour {
public:
    // Seconds after the background starts opening before the buttons pop in.
    static constexpr float ButtonsDelay = 0.03f;

    ~SettingsPanel() override;

    // ---- designer fields
    glm::vec2 _tweenDurationMinMax{0.15f, 0.2f};
    float _panelSize = 610.0f;
    float _panelSizeNoRateUs = 610.0f;
    float _closePanelSize = 141.0f;
    Engine::RectTransform* settingsBg = nullptr;
    // The buttons that pop in, the rate-us one last.
    std::vector<Engine::Transform*> buttonTransforms;
    Engine::Button* _rateUsBtn = nullptr;
    Engine::Transform* _rateUsTrm = nullptr;
    Engine::SceneObject* _rateUsGO = nullptr;
    Engine::SceneObject* _gameObject = nullptr;
    float timeToShowPanel = 0.2f;

    bool IsShown() const { return isShow; }
    bool IsTweening() const { return isTweening; }

    // Closes when open, opens when closed; ignored while animating.
    void Toggle();
    void Open();
    void Close();
    // Collapsed at once, routines stopped.
    void ForceClose();
    // The rate-us button: the prompt, asked for from the menu, and the panel closes.
    void RateUs();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Collapse();
    void SetBackgroundHeight(float h);
    float Background() const;
    std::vector<Engine::Transform*> Buttons() const;
    void KillTweens();

    bool isShow = false;
    bool isTweening = false;
    std::vector<Engine::Tweening::Tween> _tweens;
};

} // namespace UI::MainMenu
