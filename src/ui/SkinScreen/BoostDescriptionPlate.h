#pragma once
// The plate that advertises a skin group's boost: the percentage in a badge
// and the localised description beside it, both in the given colour. The
// skin screen shows it for the group in the centre; the main menu for a
// group just unpacked.
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace Engine {
class Graphic;
class SceneObject;
class Text;
} // namespace Engine
namespace Progress {
struct BoostData;
}

namespace UI::SkinScreens {

class BoostDescriptionPlate {
public:
    // ---- designer fields
    Engine::Text* _percentageText = nullptr;
    Engine::Text* _descriptionText = nullptr;
    // Graphics tinted with the plate's colour.
    std::vector<Engine::Graphic*> _setColorTo;
    Engine::SceneObject* _gameObject = nullptr;

    // The truncated whole percentage followed by "%" (0.15 shows "15%").
    static std::string PercentageText(float fraction);

    // Fills the plate from boost: its percentage, its description (a locale key whose
    // {0} takes the percentage text) and every graphic in colour.
    void SetToBoostData(const Progress::BoostData& boost, const glm::vec4& colour);
    bool IsActive() const;
    void SetActive(bool active);
};

} // namespace UI::SkinScreens
