#pragma once
// One of the skin screen's arrows: shown while there is a group that way.
namespace Engine {
class SceneObject;
}

namespace UI::SkinScreens {

struct PreviewArrow {
    Engine::SceneObject* _gameObject = nullptr;

    void Toggle(bool shown) const;
    bool Shown() const;
};

} // namespace UI::SkinScreens
