#pragma once
// The screens of a match's end and its pause, as the designers laid them out
// on the interface canvas: the revive offer, the collision and time-out
// results, the rate-us prompt and the pause overlay, in that draw order, with
// their behaviours on the screens' always-active holder. The revive offer
// joins the screen manager's screens; the others show themselves and are
// listed by name among the visible screens.
namespace Engine {
class Scene;
class SceneObject;
} // namespace Engine

namespace UI {

class GameOverUI;
class PauseOverlay;
class RateUsScreen;
class ReviveScreen;
class TimeoutUI;
class UIManager;

struct EndScreens {
    // Plants a result screen lists, and rows of the final table (one per harvester a match may hold).
    static constexpr int PlantRows = 4;
    static constexpr int TableRows = 8;

    // canvas: the interface canvas's object; behaviours: the inactive holder
    // of the screens' logic (activated by the caller once everything is built).
    static EndScreens Build(Engine::Scene& scene, Engine::SceneObject& canvas,
                            Engine::SceneObject& behaviours, UIManager& manager);

    ReviveScreen* Revive = nullptr;
    GameOverUI* Collision = nullptr;
    TimeoutUI* Timeout = nullptr;
    RateUsScreen* RateUs = nullptr;
    PauseOverlay* Pause = nullptr;
};

} // namespace UI
