#pragma once
// The pause overlay of a match: Escape (the phone's back button) during play
// pauses the match and opens it; resume (or Escape again) goes back to play,
// menu leaves the match for the main menu without a result.
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

namespace Engine {
class Button;
class SceneObject;
} // namespace Engine

namespace UI {

class PauseOverlay : public Engine::Behaviour {
public:
    static constexpr const char* ScreenName = "PauseOverlay";

    // ---- designer fields
    Engine::SceneObject* _root = nullptr;
    Engine::Button* _resumeBtn = nullptr;
    Engine::Button* _menuBtn = nullptr;

    bool IsShowing() const;
    // Opens the overlay when a match is in play and not paused otherwise.
    void Open();
    void Resume();
    void LeaveToMenu();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Close();
    Rx::CompositeDisposable _ltt;
};

} // namespace UI
