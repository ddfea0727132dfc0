#pragma once
// One icon of the active-booster panel: the booster's badge (its icon-font
// glyph on a disc) with a ring that drains with the time left. It grows in
// when its booster starts helping the user's harvester and shrinks away when
// it ends; the panel only asks for a change of state, so a running animation
// is never restarted. The badge is switched off while hidden, so a hidden
// icon is not drawn (nor written out with the interface).
#include "boosters/BoosterId.h"
#include "ui/Boosters/BoosterIconLook.h"

#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Boosters {
class BoosterBaseData;
}
namespace Engine {
class Button;
class Image;
class RectTransform;
class SceneObject;
class Text;
} // namespace Engine
namespace Util {
class ABTweener;
}

namespace UI {

class BoosterPanelItem : public Engine::Behaviour {
public:
    // ---- designer fields
    // Colour of the icon while its booster runs (white otherwise).
    glm::vec4 _activeColor{1.0f};
    Engine::Text* _icon = nullptr;
    Engine::Image* _background = nullptr;
    // The background's two looks: usable and not usable (our sprites are flat colours).
    glm::vec4 _activeBackground{1.0f};
    glm::vec4 _inActiveBackground{0.5f, 0.5f, 0.5f, 1.0f};
    // A button without an action of its own (none in our layout: presses go on to the field).
    Engine::Button* _button = nullptr;
    Engine::SceneObject* _fillBarGO = nullptr;
    Engine::Image* _fillBar = nullptr;
    // A hidden, B shown.
    Util::ABTweener* _showTweener = nullptr;
    // What is drawn: switched off once the icon is hidden.
    Engine::SceneObject* _badge = nullptr;
    Engine::RectTransform* _transform = nullptr;

    // ---- properties
    const Boosters::BoosterId& Id() const { return _id; }
    const Boosters::BoosterBaseData* Data() const { return _data; }
    Engine::RectTransform* Transform() const { return _transform; }
    glm::vec3 LocalPosition() const;
    // The show animation is running (a hiding icon keeps its slot until it ends).
    bool PerformingScaleAnimation() const;
    bool State() const { return _state; }

    // ---- operations
    // Remembers the definition, shows its icon and hides the fill bar.
    void SetData(const Boosters::BoosterBaseData& data, const BoosterIconLook& icon);
    // Fill amount p; the bar is shown only while p > 0.
    void SetProgressBar(float p);
    void SetActiveColor(bool active);
    // Animates to shown or hidden; nothing when already in (or moving to) that state.
    void MoveToActiveState(bool state);
    // Jumps to shown or hidden.
    void ForceToActiveState(bool state);
    void SetUsabilityState(bool usable);
    void SetLocalPosition(const glm::vec3& position);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HookTweener();

    const Boosters::BoosterBaseData* _data = nullptr;
    Boosters::BoosterId _id;
    bool _state = false;
    bool _hooked = false;
    Rx::CompositeDisposable _ltt;
};

} // namespace UI
