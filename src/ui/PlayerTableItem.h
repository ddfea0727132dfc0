#pragma once
// One row of the time-out result's final table: place, name and share, with
// the top places and the user's own row picked out.
#include "engine/scene/Behaviour.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Text;
} // namespace Engine

namespace UI {

class PlayerTableItem : public Engine::Behaviour {
public:
    // Places below this count (the podium) get the highlight colour.
    static constexpr int HighlightedPlaces = 3;

    // ---- designer fields
    Engine::SceneObject* _root = nullptr;
    // Shown on the user's row when the user is on the podium.
    Engine::SceneObject* _topPlaceIcon = nullptr;
    Engine::Text* _positionText = nullptr;
    Engine::Text* _playerNameText = nullptr;
    Engine::Text* _percentageText = nullptr;
    // Active on the user's row only.
    std::vector<Engine::SceneObject*> _playerHighlight;
    // The texts' highlight colour and their normal colours (taken when the row wakes).
    glm::vec4 _highlightColor{1.0f, 0.83f, 0.27f, 1.0f};

    // place counts from 0; share in percent.
    void SetData(int place, const std::string& name, double share, bool isUser);
    void SetActive(bool active);

    bool PositionHighlighted() const { return _positionHighlighted; }
    bool NameHighlighted() const { return _nameHighlighted; }

protected:
    void Awake() override;

private:
    glm::vec4 _positionInitialColor{1.0f};
    glm::vec4 _playerInitialColor{1.0f};
    bool _positionHighlighted = false;
    bool _nameHighlighted = false;
};

} // namespace UI
