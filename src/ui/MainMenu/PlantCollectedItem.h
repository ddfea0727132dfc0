#pragma once
// A plant icon flying from the menu harvester into its row of the next-field
// panel. Pooled by the main menu; it gives itself back when it arrives.
#include "engine/scene/Behaviour.h"
#include "engine/scene/IGenericPoolElement.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>

#include <functional>

namespace Engine {
class RectTransform;
}
namespace Progress {
class PlantData;
}

namespace UI::MainMenu {

class PlantCollectedItem : public Engine::Behaviour, public Engine::IGenericPoolElement {
public:
    ~PlantCollectedItem() override;

    // ---- designer fields
    Engine::RectTransform* _transform = nullptr;
    // Shows a kind's icon.
    std::function<void(const Progress::PlantData&)> _image;

    // Flies from one canvas point to another (both relative to the canvas centre) in
    // duration seconds, linearly; arrived runs on arrival, then the icon goes back.
    void Fly(const Progress::PlantData& kind, glm::vec2 from, glm::vec2 to, float duration,
             std::function<void()> arrived);

    bool IsAvailable() const override { return !_inUse; }
    void Commission() override;
    void Decommission() override;

protected:
    void OnDestroy() override;

private:
    bool _inUse = false;
    std::function<void()> _callback;
    Engine::Tweening::Tween _flight;
};

} // namespace UI::MainMenu
