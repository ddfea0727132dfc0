#pragma once
// Where the on-screen joystick stands: its base appears where the finger went
// down and its handle sits on a circle of _maxRadius around the base centre in
// the finger's direction. This is the overlay's logic; the window layer draws
// the base and the handle where it says. The overlay is drawn in screen space,
// scaled by _canvasScale screen pixels per overlay unit.
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>

namespace Harvesters {

class JoystickUI : public Engine::Behaviour {
public:
    // ---- designer fields
    // Distance of the handle from the base centre, overlay units.
    float _maxRadius = 100.0f;
    // Screen pixels per overlay unit (the canvas scale).
    float _canvasScale = 1.0f;
    // Screen position of the local origin of the area the base is placed in.
    glm::vec2 _boundToRectOrigin{0.0f};
    // Centre of the handle's own rectangle, in its parent's space.
    glm::vec2 _handleRectCenter{0.0f};
    // Resting positions; captured as the defaults at creation.
    glm::vec2 rootPosition{0.0f};
    glm::vec2 handlePosition{0.0f};

    // ---- what the overlay shows
    bool BaseVisible() const { return _baseVisible; }
    // The base, local to the area it is placed in.
    glm::vec2 BasePosition() const { return rootPosition; }
    // The handle, local to the base.
    glm::vec2 HandlePosition() const { return handlePosition; }
    bool MatchRunning() const { return _matchRunning; }

    // A press at screen point p (only during a match): base shown there, handle towards p.
    void DoTapDown(glm::vec2 p);
    // The finger moved to p (only during a match).
    void DoTapHeld(glm::vec2 p);
    // Puts the handle on the circle in the direction of p (the centre when p is the centre).
    void RepositionHandleToDirection(glm::vec2 p);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Hide(bool restore);

    glm::vec2 _rootDefaultPos{0.0f};
    glm::vec2 _handleDefaultPos{0.0f};
    // Screen position of the base centre since the last press.
    glm::vec2 _baseScreen{0.0f};
    bool _baseVisible = false;
    bool _matchRunning = false;
    Rx::CompositeDisposable _ltt;
};

} // namespace Harvesters
