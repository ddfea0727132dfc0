#pragma once
// The floating label of one harvester: its name and a bar from its previous
// to its next level goal, tinted with the harvester's colour and kept over
// the harvester on screen. Also the user's share bar in the HUD (limits 0 to
// 100, with the percentage text).
#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace Engine {
class Camera;
class Graphic;
class RectTransform;
class SceneObject;
class Slider;
class Text;
} // namespace Engine
namespace Harvesters {
class HarvesterMachine;
}

namespace UI {

class PlayerOSDUI : public Engine::Behaviour {
public:
    static constexpr glm::vec3 Center{0.5f, 0.5f, 0.0f};

    // ---- designer fields
    Engine::RectTransform* m_Root = nullptr;
    // Added to the projected position, canvas units.
    glm::vec2 m_Offset{0.0f};
    Engine::Text* m_PlayerNameText = nullptr;
    Engine::Slider* m_ProgressBar = nullptr;
    // Tinted with the harvester's colour.
    std::vector<Engine::Graphic*> m_Colorables;
    bool _showPercentage = false;
    Engine::Text* _percentageText = nullptr;
    Engine::SceneObject* _percentageTextGO = nullptr;
    bool _hasPlayerNameText = true;

    // Empty name, limits 0 and 1, progress 0; then the owner's name and colour.
    void SetData(Harvesters::HarvesterMachine* owner);
    // Limits and progress from the owner, and the place over it: its world
    // position in the camera's viewport, less Center, times the canvas size,
    // plus m_Offset. Returns whether the owner is in front of the camera.
    bool UpdateOSD(const Engine::Camera& camera, glm::vec2 canvasSize);
    // min >= max makes min = max - 0.001.
    void SetLimits(float min, float max);
    // The bar shows value (its maximum once the last level is reached); the
    // percentage text follows when shown.
    void SetProgress(double value);
    // Tints the colourables, and the outline of the name and percentage texts.
    void SetColor(const glm::vec4& color);
    // The colour last given (a harvester's colour changes live with colour-blind safe mode).
    const glm::vec4& ShownColour() const { return _shownColour; }

    bool MaxLevelReached() const;
    Harvesters::HarvesterMachine* Owner() const { return _owner; }

private:
    Harvesters::HarvesterMachine* _owner = nullptr;
    glm::vec4 _shownColour{-1.0f};
    float _minLimit = 0.0f;
    float _maxLimit = 1.0f;
};

} // namespace UI
