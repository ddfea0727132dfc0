#pragma once
// The level-up pop-up over one harvester: the text rises from just above the
// harvester, grows and fades, then the item goes back to its pool. It is drawn
// on the interface canvas at its world point as the game camera sees it, so it
// always faces the player.
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {
class Canvas;
class CameraComponent;
class RectTransform;
class Text;
} // namespace Engine

namespace UI {

class LevelUpItem : public Engine::Behaviour {
public:
    // ---- designer fields
    Engine::Text* _levelText = nullptr;
    // The part that grows and rises.
    Engine::RectTransform* _root = nullptr;
    float m_Duration = 0.5f;
    float m_EndScale = 1.2f;
    float m_ScaleDelay = 0.1f;
    float m_FadeDelay = 0.1f;
    glm::vec4 m_OutlineColor{1.0f};
    // World offsets: where the item starts above the given point, and how far it rises.
    glm::vec3 _startPosOffset{0.0f, 0.5f, 0.0f};
    glm::vec3 _endPos{0.0f, 2.0f, 0.0f};
    // What it is seen through, and the canvas it is drawn on.
    Engine::CameraComponent* _camera = nullptr;
    Engine::Canvas* _canvas = nullptr;

    // Taken from the pool: animations stopped, unit scale, no rise, opaque text.
    void Commission();
    // Back to the pool: animations stopped, hidden.
    void Decommission();
    bool IsAvailable() const { return !_inUse; }
    // Placed at position + _startPosOffset; plays the rise, growth and fade.
    void Init(const glm::vec3& position);

    glm::vec3 WorldPosition() const { return _position + _localOffset; }

protected:
    void LateUpdate() override;

private:
    void StopAnimations();
    void Follow();

    bool _inUse = false;
    glm::vec3 _position{0.0f};
    glm::vec3 _localOffset{0.0f};
    Engine::Tweening::Tween _scale, _fade, _move;
};

} // namespace UI
