/*
 * Applies pause signals to the update dispatch, which is fetched before subscribing and released
 * only after the subscription is disposed.
 */
#include "core/PauseSystem.h"

#include "core/UpdateSystemExt.h"
#include "core/signals/Hub.h"

namespace Core {

void PauseSystem::Awake() {
    _updateSystem = UpdateSystemExt::Get();
    _sub = Hub::PauseStateChanged.Subscribe([this](bool paused) {
        if (_updateSystem) _updateSystem->TimeScaleMultiplier = paused ? 0.0f : 1.0f;
    });
}

void PauseSystem::OnDestroy() {
    _sub.Dispose();
    _updateSystem = nullptr;
}

} // namespace Core
