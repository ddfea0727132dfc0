#pragma once
// Base of the full screens. The behaviour stays on an always-active object;
// its visuals hang under rootView, which Show and Hide switch on and off.
// A screen is created hidden.
#include "ui/EScreenType.h"

#include "engine/scene/Behaviour.h"

namespace Engine {
class SceneObject;
}

namespace UI {

class WindowUI : public Engine::Behaviour {
public:
    // ---- designer fields
    // The object holding the screen's visuals.
    Engine::SceneObject* rootView = nullptr;

    virtual EScreenType ScreenType() const = 0;

    // Activates rootView; OnShowBegin when it was not active before.
    virtual void Show();
    // OnHideBegin when rootView is active; then deactivates it.
    virtual void Hide();
    // Deactivates rootView without OnHideBegin.
    virtual void ForceHide();
    bool IsActive() const;

protected:
    // Deactivates rootView, then OnAwake.
    void Awake() override;
    // OnStart.
    void Start() override;

    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual void OnHideBegin() {}
    virtual void OnShowBegin() {}
};

} // namespace UI
