#pragma once
// Draws the on-screen joystick of a JoystickUI on the canvas this behaviour's
// object belongs to: a ring for the base where the finger went down and a disc
// for the handle, shown while the joystick's base is. The joystick decides
// where they go; this only follows it every frame.
#include "engine/scene/Behaviour.h"

#include <glm/vec4.hpp>

namespace Harvesters {
class JoystickUI;
}
namespace Engine {
class Canvas;
class Image;
class SceneObject;
} // namespace Engine

namespace UI {

class JoystickView : public Engine::Behaviour {
public:
    // ---- designer fields
    // The joystick to show; none: the first one found in the scene.
    Harvesters::JoystickUI* _joystick = nullptr;
    // Radius of the handle disc and thickness of the base ring, canvas units.
    float _handleRadius = 60.0f;
    float _ringThickness = 14.0f;
    glm::vec4 _baseColor{1.0f, 1.0f, 1.0f, 0.45f};
    glm::vec4 _handleColor{1.0f, 1.0f, 1.0f, 0.8f};

    // The parts, for tests and screenshots.
    Engine::SceneObject* Base() const { return _base; }
    Engine::SceneObject* Handle() const { return _handle; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    // Finds the joystick and points its units at this canvas.
    bool Bind();

    Engine::Canvas* _canvas = nullptr;
    Engine::SceneObject* _base = nullptr;
    Engine::SceneObject* _handle = nullptr;
};

} // namespace UI
