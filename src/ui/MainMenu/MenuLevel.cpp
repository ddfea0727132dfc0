/*
 * Drives one carousel field: its plant is hidden, grown at once or grown over time by changing
 * only the y scale, and a gift box can be placed on it. ShowPlant, HidePlant and GrowPlant each
 * kill a running growth first, so an older tween can't overwrite the height the latest call set.
 */
#include "ui/MainMenu/MenuLevel.h"

#include "ui/MainMenu/GiftBox.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace UI::MainMenu {

namespace {
// The height a growing plant starts from.
constexpr float Sprout = 0.01f;
} // namespace

float MenuLevel::PlantHeight() const {
    return plant ? plant->LocalScale().y : 0.0f;
}

bool MenuLevel::PlantShown() const {
    return plant && plant->Object().ActiveSelf();
}

void MenuLevel::SetPlantHeight(float height) {
    if (!plant) return;
    glm::vec3 s = plant->LocalScale();
    s.y = height;
    plant->SetLocalScale(s);
}

void MenuLevel::ShowPlant() {
    _grow.Kill();
    if (!plant) return;
    plant->Object().SetActive(true);
    SetPlantHeight(maxScale);
}

void MenuLevel::HidePlant() {
    _grow.Kill();
    if (!plant) return;
    SetPlantHeight(0.0f);
    plant->Object().SetActive(false);
}

void MenuLevel::GrowPlant() {
    _grow.Kill();
    if (!plant) return;
    plant->Object().SetActive(true);
    SetPlantHeight(Sprout);
    // With the default fields the height runs from 0.01 to 10 in 0.8 seconds.
    _grow = Engine::Tweening::ManagerOf(*plant)
                .FromTo([this](float h) { SetPlantHeight(h); }, Sprout, maxScale, growDuration)
                .SetTarget(plant);
}

void MenuLevel::ShowGift(GiftBox& gift) {
    HideGift();
    _giftBox = &gift;
    gift.PlaceOn(Object().GetTransform());
}

void MenuLevel::HideGift() {
    if (GiftBox* gift = _giftBox) {
        // Cleared before the box is decommissioned, so Gift() no longer returns a box that is
        // being given back.
        _giftBox = nullptr;
        gift->Decommission();
    }
}

// The growth's setter captures this, so the tween must not outlive the field.
void MenuLevel::OnDestroy() {
    _grow.Kill();
}

} // namespace UI::MainMenu
