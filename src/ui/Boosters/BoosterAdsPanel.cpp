/*
 * Runs the advert offers from pick-up to booster. A pick-up signal takes a card from the pool,
 * makes it the active one, fills it and shows it; the card later calls back through ApplyBooster
 * when its advert was watched and OnItemRemoved when it closes. Between game start and game over
 * the panel is also updated regularly, passing the advert state to the cards and keeping their
 * parent at the right anchor. Closed cards stay in the pool for reuse, while the list of opened
 * cards is emptied at game over.
 */
#include "ui/Boosters/BoosterAdsPanel.h"

#include "ui/Boosters/BoosterAdsPanelItem.h"

#include "boosters/BoosterBaseData.h"
#include "boosters/BoosterPickup.h"
#include "boosters/BoosterTrackingSystem.h"
#include "boosters/components/BoosterAdsUIActive.h"
#include "core/UpdateSystemExt.h"
#include "core/signals/Hub.h"
#include "engine/ecs/ComponentType.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "harvesters/components/IsAlive.h"
#include "monetization/AdsController.h"
#include "world/EntityContainer.h"

namespace UI {

namespace {
// Cards of one match before the lists grow.
constexpr std::size_t OfferCardsReserved = 4;
} // namespace

// Prepares everything play would otherwise have to allocate, then subscribes. The subscriptions
// capture this and are held in _ltt, which OnDestroy disposes.
void BoosterAdsPanel::Awake() {
    if (ECS::World* world = ECS::World::DefaultGameObjectInjectionWorld) {
        _entityManager = &world->GetEntityManager();
        _boosterTrackingSystem = world->GetExistingSystem<Boosters::Systems::BoosterTrackingSystem>();
    }
    // The tag comes and goes during play: its layout is made now.
    if (_entityContainer) {
        const ECS::ComponentType tag = ECS::ComponentType::Of<Boosters::Components::BoosterAdsUIActive>();
        _entityContainer->PrepareLayout({&tag, 1});
    }
    _buffer.reserve(OfferCardsReserved);
    _items.reserve(OfferCardsReserved);
    _pool.reserve(OfferCardsReserved);
    // Stops at the first failure: without a prefab function, or when it yields no card, further
    // tries would gain nothing.
    for (int i = 0; i < _prewarm; ++i)
        if (!Make()) break;

    using Core::Hub;
    // The user's entity: when its harvester's entity is set up, and again when it is placed for a match.
    Hub::UserHarvesterSpawned.Subscribe([this](ECS::Entity user) { _userEntity = user; }).AddTo(_ltt);
    Hub::PlayerSpawned.Subscribe([this](ECS::Entity user) { _userEntity = user; }).AddTo(_ltt);
    Hub::AdsBoosterPickedUp
        .Subscribe([this](const Core::BoosterAdsPickupData& d) { GenerateAdsSuggestion(d); })
        .AddTo(_ltt);
    Hub::GameOver
        .Subscribe([this](const Core::GameOverData&) {
            StopAdsStateUpdate();
            HideAllItems();
        })
        .AddTo(_ltt);
    Hub::GameStarted.Subscribe([this] { StartAdsStateUpdate(); }).AddTo(_ltt);
    Hub::AdsBannerLoaded.Subscribe([this](Rx::Unit) { _hasBanner = true; }).AddTo(_ltt);
}

// Stops only the updates; the signal subscriptions stay, and the next GameStarted begins updating
// again.
void BoosterAdsPanel::OnDisable() {
    StopAdsStateUpdate();
}

void BoosterAdsPanel::OnDestroy() {
    StopAdsStateUpdate();
    _ltt.Dispose();
}

// Looks the system up again when the default world's entity manager is not the remembered one, so
// a pointer from a replaced world is not used. This also serves a panel that woke before there was
// a world.
Boosters::Systems::BoosterTrackingSystem* BoosterAdsPanel::TrackingSystem() {
    ECS::World* world = ECS::World::DefaultGameObjectInjectionWorld;
    if (!world) return nullptr;
    if (_entityManager != &world->GetEntityManager()) {
        _entityManager = &world->GetEntityManager();
        _boosterTrackingSystem = world->GetExistingSystem<Boosters::Systems::BoosterTrackingSystem>();
    }
    return _boosterTrackingSystem;
}

bool BoosterAdsPanel::CanActivateBooster() const {
    ECS::World* world = ECS::World::DefaultGameObjectInjectionWorld;
    if (!world || _userEntity.IsNull()) return false;
    ECS::EntityManager& em = world->GetEntityManager();
    // Existence is checked first, because the remembered entity may have been destroyed since it
    // was reported.
    return em.Exists(_userEntity) && em.HasComponent<Harvesters::IsAlive>(_userEntity);
}

// Touches the tag only when going from no card to some card or back. If card B opens while A is
// active, the pointer moves to B and the tag stays; A's closing is then ignored by OnItemRemoved,
// and B's closing removes the tag.
void BoosterAdsPanel::SetActiveItem(BoosterAdsPanelItem* item) {
    const bool was = _activeItem != nullptr;
    _activeItem = item;
    if (!_entityContainer || !_entityContainer->IsInitialized() || was == (item != nullptr)) return;
    if (item)
        _entityContainer->Add<Boosters::Components::BoosterAdsUIActive>();
    else
        _entityContainer->Remove<Boosters::Components::BoosterAdsUIActive>();
}

// Adds one switched-off card to the pool, under _content or, without it, under the panel's own
// object. Null means that no card could be made.
BoosterAdsPanelItem* BoosterAdsPanel::Make() {
    if (!_boosterItemPrefab) return nullptr;
    Engine::SceneObject& parent = _content ? _content->Object() : Object();
    BoosterAdsPanelItem* item = _boosterItemPrefab(parent);
    if (!item) return nullptr;
    item->Object().SetActive(false);
    _pool.push_back(item);
    return item;
}

// The first available card wins; the pool grows only when all are in use.
BoosterAdsPanelItem* BoosterAdsPanel::Take() {
    for (BoosterAdsPanelItem* item : _pool)
        if (item->IsAvailable()) return item;
    return Make();
}

void BoosterAdsPanel::GenerateAdsSuggestion(const Core::BoosterAdsPickupData& data) {
    if (!data.BoosterPickup || !data.BoosterPickup->Data()) return;
    OpenSuggestion(*data.BoosterPickup->Data());
}

void BoosterAdsPanel::OpenSuggestion(const Boosters::BoosterBaseData& booster) {
    BoosterAdsPanelItem* item = Take();
    if (!item) return;
    SetActiveItem(item);
    // Commission comes before Init: it switches the object on and hooks up its signals, and Init
    // then starts the timer and the opening animation.
    item->Commission();
    item->Init(booster, *this);
    if (_content) item->AttachTo(_content->GetTransform());
    // A card reused within one match is listed once per opening, so the list can hold duplicates.
    _items.push_back(item);
}

void BoosterAdsPanel::ApplyBooster(const Boosters::BoosterBaseData& booster) {
    // Without a tracking system or a known user entity the request is dropped.
    if (Boosters::Systems::BoosterTrackingSystem* tracking = TrackingSystem();
        tracking && !_userEntity.IsNull())
        tracking->GenerateUserActivationRequest(_userEntity, booster.Id(), true);
}

void BoosterAdsPanel::OnItemRemoved(BoosterAdsPanelItem& item) {
    if (_activeItem == &item) SetActiveItem(nullptr);
}

void BoosterAdsPanel::HideAllItems() {
    // Walks a copy, since Hide calls back into the panel. A card listed twice is harmless: its
    // second Hide returns at once because the first cleared its active state.
    _buffer.assign(_items.begin(), _items.end());
    for (BoosterAdsPanelItem* item : _buffer)
        item->Hide();
    _buffer.clear();
    _items.clear();
}

void BoosterAdsPanel::StartAdsStateUpdate() {
    // The flag pairs each start with one stop, so game over, disabling and destruction may all ask
    // to stop in turn.
    if (_updating) return;
    _updating = true;
    Core::UpdateSystemExt::StartUpdate(this);
}

void BoosterAdsPanel::StopAdsStateUpdate() {
    if (!_updating) return;
    _updating = false;
    Core::UpdateSystemExt::StopUpdate(this);
}

void BoosterAdsPanel::AdjustContentPos() {
    const Engine::RectTransform* anchor = BannerActive() ? _withBannerOffset : _noBannerOffset;
    // A missing anchor leaves the cards where they are.
    if (_content && anchor) _content->AnchoredPosition = anchor->AnchoredPosition;
}

void BoosterAdsPanel::OnSystemUpdate(float) {
    // Read once per update, so all cards show the same state.
    const bool available =
        Monetization::AdsController::IsConnected() && Monetization::AdsController::IsRewardedLoaded();
    for (BoosterAdsPanelItem* item : _items)
        item->UpdateAdsAvailability(available);
    AdjustContentPos();
}

} // namespace UI
