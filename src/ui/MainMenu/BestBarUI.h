#pragma once
// The bar with the best share reached on the selected field. It floats over
// its field (the anchor the carousel gives it, seen by the menu camera) and
// pops up when the carousel stops on a field the user has a share on.
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace Engine {
class CameraComponent;
class Canvas;
class Image;
class RectTransform;
class SceneObject;
class Text;
class Transform;
} // namespace Engine

namespace UI::MainMenu {

class BestBarUI : public Engine::Behaviour {
public:
    static constexpr float MaxPercentage = 100.0f;

    // ---- designer fields
    std::string _bestKey = "best";
    Engine::Image* valueImage = nullptr;
    Engine::Text* valueText = nullptr;
    std::vector<Engine::Text*> outlineTextForColorize;
    std::vector<Engine::Image*> imagesForColorize;
    Engine::RectTransform* rectTr = nullptr;
    Engine::SceneObject* _targetGO = nullptr;
    // What places the bar over its anchor.
    Engine::CameraComponent* _camera = nullptr;
    Engine::Canvas* _canvas = nullptr;
    // Canvas units from the anchor's point on screen.
    glm::vec2 _offset{0.0f};
    float _showDuration = 0.2f;

    Engine::RectTransform* RectTr() const { return rectTr; }
    float Percentage() const { return _percentage; }
    bool Shown() const;

    // The fill and the text for a best share (capped at 100).
    void Init(float best);
    // Stays hidden without a share; otherwise shows, popping up (scaleUp) or at once.
    void Show(bool scaleUp);
    void Hide();
    void Colorize(const glm::vec4& color);
    void FollowAnchor(Engine::Transform* anchor) { _anchor = anchor; }
    void SetScale(float scale);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Place();
    Engine::Transform* _anchor = nullptr;
    float _percentage = 0.0f;
    Engine::Tweening::Tween _scaleTween;
    Rx::CompositeDisposable _ltt;
};

} // namespace UI::MainMenu
