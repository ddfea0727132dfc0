/*
 * Moves a pooled icon in a straight line between two canvas points and reports its arrival.
 * Commission marks the icon as taken, Fly shows and moves it, and the tween's completion hides it,
 * frees it and runs the callback. A Decommission before arrival kills the flight and drops the
 * callback, so a flight cut short reports nothing.
 */
#include "ui/MainMenu/PlantCollectedItem.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace UI::MainMenu {

namespace Tw = Engine::Tweening;

PlantCollectedItem::~PlantCollectedItem() {
    _flight.Kill();
}

void PlantCollectedItem::OnDestroy() {
    _flight.Kill();
}

void PlantCollectedItem::Commission() {
    _flight.Kill();
    _inUse = true;
}

void PlantCollectedItem::Decommission() {
    _flight.Kill();
    _inUse = false;
    _callback = nullptr;
    Object().SetActive(false);
}

void PlantCollectedItem::Fly(const Progress::PlantData& kind, glm::vec2 from, glm::vec2 to, float duration,
                             std::function<void()> arrived) {
    if (_image) _image(kind);
    _callback = std::move(arrived);
    Object().SetActive(true);
    // With nothing to move, the plants count as arrived at once, so the caller still gets its
    // callback.
    if (!_transform) {
        if (_callback) _callback();
        Decommission();
        return;
    }
    Engine::RectTransform* rect = _transform;
    rect->AnchoredPosition = from;
    _flight = Tw::TweenManager::Of(GetScene().Loop())
                  .FromTo([rect](const glm::vec3& p) { rect->AnchoredPosition = glm::vec2(p); },
                          glm::vec3(from, 0.0f), glm::vec3(to, 0.0f), duration)
                  .SetMotion(Tw::Motion::Always)
                  .SetTarget(this)
                  .OnComplete([this] {
                      // Taken out first because Decommission clears _callback, and run last, when
                      // the icon is already free to be taken for another flight.
                      std::function<void()> done = std::move(_callback);
                      Decommission();
                      if (done) done();
                  });
}

} // namespace UI::MainMenu
