#pragma once
// The loading overlay of the start-up, between the splash cover and the main
// menu: it shows from the first frame with a bar that fills as the start-up's
// last steps are done (the interface is up, the remote configuration has
// answered or given up, the menu harvester wears the user's skin), and lets
// the menu in once the bar is full.
#include "engine/scene/Behaviour.h"

namespace Engine {
class SceneObject;
}

namespace UI {
class ProgressBarUI;
}

namespace UI::MainMenu {

class HarvesterUI;

class StartUpLoading : public Engine::Behaviour {
public:
    static constexpr int Steps = 3;

    // ---- designer fields
    // The bar's object on the loading overlay (shown during the start-up only) and its fill.
    Engine::SceneObject* _barRoot = nullptr;
    ProgressBarUI* _bar = nullptr;
    HarvesterUI* _harvester = nullptr;

    // Steps done so far (0 ... Steps).
    int StepsDone() const;
    bool Finished() const { return _finished; }

protected:
    void Start() override;
    void Update() override;

private:
    bool _finished = false;
    int _shown = -1;
};

} // namespace UI::MainMenu
