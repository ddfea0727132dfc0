#pragma once
// Base of a 3-D preview in the interface: a root object holding what it
// shows, switched on by Show and off by Hide. Created: Init; before its first
// frame: Show (derived previews change both).
#include "engine/scene/Behaviour.h"

namespace Engine {
class SceneObject;
}

namespace UI::SkinScreens {

class Preview : public Engine::Behaviour {
public:
    // ---- designer fields
    Engine::SceneObject* _root = nullptr;

    bool IsActive = false;

    virtual void Init() {}
    virtual void Show();
    virtual void Hide();

protected:
    void Awake() override { OnCreated(); }
    void Start() override { OnBeforeFirstFrame(); }
    virtual void OnCreated() { Init(); }
    virtual void OnBeforeFirstFrame() { Show(); }
};

} // namespace UI::SkinScreens
