/*
 * Switches a screen's visuals and calls its hooks only when visibility really changes. Both hooks
 * run with rootView active: Show activates it first, Hide deactivates it last. Without a rootView,
 * neither does anything.
 */
#include "ui/WindowUI.h"

#include "engine/scene/SceneObject.h"

namespace UI {

void WindowUI::Awake() {
    if (rootView) rootView->SetActive(false);
    OnAwake();
}

void WindowUI::Start() {
    OnStart();
}

void WindowUI::Show() {
    if (!rootView) return;
    const bool wasActive = rootView->ActiveSelf();
    rootView->SetActive(true);
    if (!wasActive) OnShowBegin();
}

void WindowUI::Hide() {
    if (!rootView) return;
    if (rootView->ActiveSelf()) OnHideBegin();
    rootView->SetActive(false);
}

void WindowUI::ForceHide() {
    if (rootView) rootView->SetActive(false);
}

bool WindowUI::IsActive() const {
    return rootView && rootView->ActiveSelf();
}

} // namespace UI
