/*
 * Keeps the splash overlay's root up until the app reports the splash finished and an extra delay
 * has run out, then hides it and stops its own updates.
 */
#include "ui/SplashOverlayBlocker.h"

#include "core/UpdateSystemExt.h"
#include "engine/app/AppLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace UI {

void SplashOverlayBlocker::OnEnable() {
    _timer = _extraDelay;
    Core::UpdateSystemExt::StartUpdate(this);
    _registered = true;
}

void SplashOverlayBlocker::OnDisable() {
    if (_registered) Core::UpdateSystemExt::StopUpdate(this);
    _registered = false;
}

bool SplashOverlayBlocker::Blocking() const {
    return _root && _root->ActiveSelf();
}

void SplashOverlayBlocker::OnSystemUpdate(float deltaTime) {
    if (!GetScene().Loop().App().SplashFinished) return;
    // The delay only counts down once the splash has finished.
    _timer -= deltaTime;
    if (_timer > 0.0f) return;
    if (_root) _root->SetActive(false);
    Core::UpdateSystemExt::StopUpdate(this);
    _registered = false;
}

} // namespace UI
