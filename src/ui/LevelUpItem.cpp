/*
 * Plays one pooled pop-up. Commission resets it, Init places it and starts three tweens, and
 * LateUpdate turns the moving world point into a canvas position while the item is in use.
 * Commission has to run before Init, because Init neither marks the item used nor clears the
 * offset left by the last rise.
 */
#include "ui/LevelUpItem.h"

#include "engine/render/CameraComponent.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace UI {

namespace Tw = Engine::Tweening;

void LevelUpItem::StopAnimations() {
    _scale.Kill();
    _fade.Kill();
    _move.Kill();
}

void LevelUpItem::Commission() {
    StopAnimations();
    _inUse = true;
    _localOffset = glm::vec3(0.0f);
    if (_root) _root->GetTransform().SetLocalScale(glm::vec3(1.0f));
    if (_levelText) _levelText->SetAlpha(1.0f);
}

void LevelUpItem::Decommission() {
    StopAnimations();
    _inUse = false;
    Object().SetActive(false);
}

void LevelUpItem::Init(const glm::vec3& position) {
    _position = position + _startPosOffset;
    if (_levelText) _levelText->OutlineColor = m_OutlineColor;
    Object().SetActive(true);
    // Placed right away, so the item does not wait for the next LateUpdate at its last user's
    // spot.
    Follow();
    if (!_root) return;
    Engine::Transform& t = _root->GetTransform();
    Tw::TweenManager& tweens = Tw::ManagerOf(t);
    _scale = Tw::Scale(t, m_EndScale, m_Duration).SetDelay(m_ScaleDelay);
    if (Engine::Text* text = _levelText)
        _fade = tweens.FromTo([text](float a) { text->SetAlpha(a); }, 1.0f, 0.0f, m_Duration - m_FadeDelay)
                    .SetDelay(m_FadeDelay)
                    .SetTarget(this);
    // The rise sets how long the item lives, by default 0.5 - 0.1 = 0.4 s; its end calls
    // Decommission, which kills the other two tweens.
    _move = tweens
                .To([this] { return _localOffset; }, [this](const glm::vec3& v) { _localOffset = v; },
                    _endPos, m_Duration - m_ScaleDelay)
                .SetMotion(Tw::Motion::Always) // with reduced motion the label stays and fades
                .SetTarget(this)
                .OnComplete([this] { Decommission(); });
}

void LevelUpItem::Follow() {
    if (!_camera || !_canvas || !_root) return;
    const glm::vec3 viewport = _camera->GetCamera().WorldToViewportPoint(WorldPosition());
    // Viewport 0.5 is the canvas centre: x = 0.75 on a canvas 1000 wide gives 250.
    _root->AnchoredPosition = (glm::vec2(viewport) - glm::vec2(0.5f)) * _canvas->Size();
}

void LevelUpItem::LateUpdate() {
    if (_inUse) Follow();
}

} // namespace UI
