#pragma once
// The advert offer panel of the HUD. When the user's harvester drives over an
// advert pick-up it opens a card that offers the booster, with its advert
// bonus, for watching a rewarded advert; the card closes by itself after its
// open time. While a card is open the panel's entity carries
// BoosterAdsUIActive, so the pick-up system leaves the user's next advert
// pick-ups on the field. Cards sit above the bottom banner once one has
// loaded. Accepting goes through booster tracking only
// (GenerateUserActivationRequest with the bonus).
#include "core/IUpdatable.h"
#include "ui/Boosters/BoosterIconLook.h"

#include "engine/ecs/Entity.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"
#include "world/IEntitySupplier.h"

#include <functional>
#include <vector>

namespace Boosters {
class BoosterBaseData;
namespace Systems {
class BoosterTrackingSystem;
}
} // namespace Boosters
namespace Core {
struct BoosterAdsPickupData;
}
namespace ECS {
class EntityManager;
}
namespace Engine {
class RectTransform;
class SceneObject;
} // namespace Engine
namespace EntitiesExt {
class EntityContainer;
}

namespace UI {

class BoosterAdsPanelItem;

class BoosterAdsPanel : public Engine::Behaviour,
                        public Core::IUpdatable,
                        public EntitiesExt::IEntitySupplier {
public:
    // ---- designer fields
    // Makes one hidden card under the given parent (the card template's pool grows through it).
    std::function<BoosterAdsPanelItem*(Engine::SceneObject& parent)> _boosterItemPrefab;
    // Parent of the cards, placed at one of the two anchors.
    Engine::RectTransform* _content = nullptr;
    Engine::RectTransform* _noBannerOffset = nullptr;
    Engine::RectTransform* _withBannerOffset = nullptr;
    // The panel's own entity (nothing added at set-up).
    EntitiesExt::EntityContainer* _entityContainer = nullptr;
    // The look of the definitions' advert icons.
    BoosterIconLookup _icons;
    // Cards made when the panel wakes.
    int _prewarm = 2;

    // ---- properties
    // The user's harvester is alive.
    bool CanActivateBooster() const;
    bool BannerActive() const { return _hasBanner; }
    BoosterAdsPanelItem* ActiveItem() const { return _activeItem; }
    // Records the BoosterAdsUIActive change of the panel's entity (at the next begin-frame playback).
    void SetActiveItem(BoosterAdsPanelItem* item);
    // Every card opened since the last game over.
    const std::vector<BoosterAdsPanelItem*>& Items() const { return _items; }
    const std::vector<BoosterAdsPanelItem*>& Pool() const { return _pool; }
    const BoosterIconLookup& Icons() const { return _icons; }

    // ---- operations
    // Subscribed to Hub.AdsBoosterPickedUp: opens a card for the pick-up's booster.
    void GenerateAdsSuggestion(const Core::BoosterAdsPickupData& data);
    // The same for a definition.
    void OpenSuggestion(const Boosters::BoosterBaseData& booster);
    // The user's harvester takes booster, with its advert bonus, from the next frame on.
    void ApplyBooster(const Boosters::BoosterBaseData& booster);
    // A card closed: when it is the active one, none is.
    void OnItemRemoved(BoosterAdsPanelItem& item);
    // Closes every card opened since the last game over.
    void HideAllItems();
    void StartAdsStateUpdate();
    void StopAdsStateUpdate();
    // The cards' parent at the anchor that suits the banner.
    void AdjustContentPos();
    void SetupEntity(ECS::Entity entity, ECS::EntityCommandBuffer& ecb) override {}
    bool IsUpdating() const { return _updating; }

    void OnSystemUpdate(float deltaTime) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    BoosterAdsPanelItem* Take();
    BoosterAdsPanelItem* Make();
    Boosters::Systems::BoosterTrackingSystem* TrackingSystem();

    bool _hasBanner = false;
    bool _updating = false;
    std::vector<BoosterAdsPanelItem*> _buffer;
    std::vector<BoosterAdsPanelItem*> _items;
    std::vector<BoosterAdsPanelItem*> _pool;
    Boosters::Systems::BoosterTrackingSystem* _boosterTrackingSystem = nullptr;
    ECS::Entity _userEntity = ECS::Entity::Null();
    ECS::EntityManager* _entityManager = nullptr;
    BoosterAdsPanelItem* _activeItem = nullptr;
    Rx::CompositeDisposable _ltt;
};

} // namespace UI
