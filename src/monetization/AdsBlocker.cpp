/*
 * Shows or hides the advert overlay on Hub signals and publishes the same flag as the pause state.
 */
#include "monetization/AdsBlocker.h"

#include "core/signals/Hub.h"

#include "engine/scene/SceneObject.h"

namespace Monetization {

using Core::Hub;

void AdsBlocker::Awake() {
    // Hidden directly, not through Show, so starting up sends no pause signal.
    if (_root) _root->SetActive(false);
    _subscriptions.Add(Hub::ShowAdsBlocker.Subscribe([this] { Show(true); }));
    _subscriptions.Add(Hub::HideAdsBlocker.Subscribe([this] { Show(false); }));
}

void AdsBlocker::OnDestroy() {
    _subscriptions.Dispose();
}

void AdsBlocker::Show(bool show) {
    _showing = show;
    if (_root) _root->SetActive(show);
    Hub::PauseStateChanged.OnNext(show);
}

} // namespace Monetization
