/*
 * Parents the pooled gift and tracks whether it is taken; PlaceOn shows it, but only Commission
 * marks it in use.
 */
#include "ui/MainMenu/GiftBox.h"

#include "engine/scene/SceneObject.h"

namespace UI::MainMenu {

void GiftBox::PlaceOn(Engine::Transform& parent) {
    Engine::Transform& t = Object().GetTransform();
    t.SetParent(&parent, false);
    t.ResetLocal();
    Object().SetActive(true);
}

void GiftBox::Commission() {
    _inUse = true;
}

void GiftBox::Decommission() {
    _inUse = false;
    Object().SetActive(false);
}

} // namespace UI::MainMenu
