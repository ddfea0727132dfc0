#pragma once
// One field of the carousel: its plant (grown on an open field, gone on a
// locked one), where the best-share bar attaches, and the gift box of a
// locked field that grants a skin group.
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Transform;
}

namespace UI::MainMenu {

class GiftBox;

class MenuLevel : public Engine::Behaviour {
public:
    // ---- designer fields
    Engine::Transform* plant = nullptr;
    Engine::Transform* barRoot = nullptr;
    // The plant's height scale when grown.
    float maxScale = 10.0f;
    // Seconds the plant takes to grow.
    float growDuration = 0.8f;

    Engine::Transform* BarRoot() const { return barRoot; }
    GiftBox* Gift() const { return _giftBox; }
    // The plant's height scale now.
    float PlantHeight() const;
    bool PlantShown() const;

    // Grown at once.
    void ShowPlant();
    void HidePlant();
    // From a sprout to full height.
    void GrowPlant();
    // Puts gift on the field (the previous gift, if any, goes back to its pool).
    void ShowGift(GiftBox& gift);
    void HideGift();

protected:
    void OnDestroy() override;

private:
    void SetPlantHeight(float height);
    GiftBox* _giftBox = nullptr;
    Engine::Tweening::Tween _grow;
};

} // namespace UI::MainMenu
