/*
 * Keeps the HUD's icons in step with the boosters attached to the user. Hub signals feed it:
 * UpdateBoosterUI claims a slot for an id, PlayerSpawned names the user and starts the frame
 * updates, GameOver and Cleanup take the icons away. Each frame OnSystemUpdate gathers the icons
 * to show in _buffer, SwapActive turns that into the active set and drops finished ids from the
 * order, and the remaining order decides the slots. _lookup, filled once by InitializeItems, links
 * ids to icons throughout.
 */
#include "ui/Boosters/BoosterPanel.h"

#include "boosters/BoosterBaseData.h"
#include "boosters/BoosterDataList.h"
#include "boosters/BoosterLogicBase.h"
#include "boosters/BoosterReactions.h"
#include "boosters/BoosterUIData.h"
#include "core/UpdateSystemExt.h"
#include "core/signals/Hub.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/World.h"

#include <algorithm>

namespace UI {

namespace {
// The sets are plain vectors searched from the front, which suits their few entries and keeps
// insertion order. Adding a value twice or removing a missing one changes nothing.
template <class T> bool PanelSetHas(const std::vector<T>& set, const T& value) {
    return std::find(set.begin(), set.end(), value) != set.end();
}
template <class T> void PanelSetAdd(std::vector<T>& set, const T& value) {
    if (!PanelSetHas(set, value)) set.push_back(value);
}
template <class T> void PanelSetRemove(std::vector<T>& set, const T& value) {
    set.erase(std::remove(set.begin(), set.end(), value), set.end());
}
} // namespace

void BoosterPanel::Awake() {
    InitializeItems();
}

void BoosterPanel::OnDisable() {
    // Nothing here resumes the updates on enabling; they start again with the next PlayerSpawned.
    StopUpdating();
}

void BoosterPanel::OnDestroy() {
    // The update system and the hub both reach this object, so both ties are cut before it goes. A
    // second stop after OnDisable does nothing.
    StopUpdating();
    _ltt.Dispose();
}

void BoosterPanel::InitializeItems() {
    // A second run would subscribe to every signal twice and bind the items again.
    if (_initialized) return;
    _initialized = true;
    const std::size_t count = _allBoosters ? _allBoosters->Boosters().size() : 0;
    _lookup.reserve(count);
    // The shorter list sets the limit: with five boosters and three items, two boosters get no
    // entry and ItemFor returns nullptr for them.
    for (std::size_t i = 0; i < count && i < _uiItems.size(); ++i) {
        const Boosters::BoosterBaseData* data = _allBoosters->Boosters()[i];
        BoosterPanelItem* item = _uiItems[i];
        if (!data || !item) continue;
        _lookup.push_back({data->Id(), item});
        item->SetData(*data, _icons ? _icons(data->UIIcon()) : BoosterIconLook{});
        item->ForceToActiveState(false);
    }
    // Room for every booster at once: a frame of the match never grows them.
    for (auto* v : {&_activeItems, &_withDurationItems, &_buffer})
        v->reserve(count);
    _activeItemIds.reserve(count);
    _orderedItems.reserve(std::max<std::size_t>(10, count));

    using Core::Hub;
    Hub::UpdateBoosterUI
        .Subscribe([this](const Boosters::BoosterUIData* data) {
            if (data) UpdateBooster(*data);
        })
        .AddTo(_ltt);
    Hub::PlayerSpawned.Subscribe([this](ECS::Entity user) { OnPlayerSpawned(user); }).AddTo(_ltt);
    Hub::Cleanup
        .Subscribe([this](Rx::Unit) {
            // The icons are hidden at once, without animation, so the order can be emptied here
            // without waiting for any icon to finish shrinking.
            HideAllItems();
            _orderedItems.clear();
            _activeItems.clear();
            _activeItemIds.clear();
        })
        .AddTo(_ltt);
    // Every booster is dropped at game over: their icons go with them.
    Hub::GameOver
        .Subscribe([this](const Core::GameOverData&) {
            // Stopped first, so that no later frame reads the attached boosters and brings an icon
            // back. The active set stays filled until Cleanup or the next SwapActive.
            StopUpdating();
            for (BoosterPanelItem* item : _activeItems) {
                item->SetProgressBar(0.0f);
                item->MoveToActiveState(false);
            }
        })
        .AddTo(_ltt);
}

BoosterPanelItem* BoosterPanel::ItemFor(const Boosters::BoosterId& id) const {
    for (const Entry& e : _lookup)
        if (e.Id == id) return e.Item;
    return nullptr;
}

Engine::RectTransform* BoosterPanel::GetTargetForBooster(const Boosters::BoosterId& id) const {
    BoosterPanelItem* item = ItemFor(id);
    return item ? item->Transform() : nullptr;
}

bool BoosterPanel::ShouldPerformFlightAnim(const Boosters::BoosterUIData& data) const {
    const Boosters::BoosterReactions* reactions = UserReactions();
    const Boosters::BoosterBaseData* booster = _allBoosters ? _allBoosters->Find(data.Id) : nullptr;
    // An id missing from the catalogue, or a user without reactions, counts as a flight to
    // perform.
    return !(booster && booster->IsPermanent() && reactions && reactions->HasBoosterAttached(*booster));
}

void BoosterPanel::UpdateBooster(const Boosters::BoosterUIData& data) {
    BoosterPanelItem* item = ItemFor(data.Id);
    if (!item) return;
    // This only claims a place: the next frame keeps the icon if the booster is attached, timed
    // and helpful, and otherwise drops it. It is also the one spot where ids enter _orderedItems.
    PanelSetAdd(_activeItems, item);
    PanelSetAdd(_orderedItems, data.Id);
}

void BoosterPanel::HideAllItems() {
    for (const Entry& e : _lookup)
        e.Item->ForceToActiveState(false);
}

void BoosterPanel::OnPlayerSpawned(ECS::Entity user) {
    // On a respawn during running updates only the entity changes, since StartUpdating ignores a
    // repeated call.
    _userEntity = user;
    StartUpdating();
}

void BoosterPanel::StartUpdating() {
    if (_updating) return;
    _updating = true;
    Core::UpdateSystemExt::StartUpdate(this);
}

void BoosterPanel::StopUpdating() {
    if (!_updating) return;
    _updating = false;
    Core::UpdateSystemExt::StopUpdate(this);
}

Boosters::BoosterReactions* BoosterPanel::UserReactions() const {
    ECS::World* world = ECS::World::DefaultGameObjectInjectionWorld;
    // Looked up anew on each call, because the entity may be gone since the last frame. With no
    // reactions _buffer stays empty, so SwapActive hides all active icons.
    if (!world || _userEntity.IsNull()) return nullptr;
    ECS::EntityManager& em = world->GetEntityManager();
    if (!em.Exists(_userEntity) || !em.HasComponent<Boosters::BoosterReactions>(_userEntity)) return nullptr;
    return em.GetComponentObject<Boosters::BoosterReactions>(_userEntity);
}

void BoosterPanel::OnSystemUpdate(float) {
    _buffer.clear();
    _withDurationItems.clear();
    Boosters::BoosterReactions* reactions = UserReactions();

    // Durations of the boosters that help the user now.
    if (reactions)
        for (const auto& [data, logic] : reactions->AttachedBoosters()) {
            if (!data || !logic || !logic->PositiveEffect()) continue;
            BoosterPanelItem* item = ItemFor(data->Id());
            if (!item) continue;
            if (data->IsPermanent()) {
                item->MoveToActiveState(false);
                PanelSetRemove(_buffer, item);
                continue;
            }
            // The full time must include the advert bonus when the booster has it, or the ring
            // would stay full for too long. With 7.5 of 10 seconds left the ring shows 0.75; a
            // full time of 0 gives an empty ring instead of a division by zero.
            const float full = data->GetDuration(logic->HasAdsBonus());
            item->SetProgressBar(full > 0.0f ? std::clamp(logic->DurationLeft() / full, 0.0f, 1.0f) : 0.0f);
            item->SetActiveColor(true);
            PanelSetAdd(_buffer, item);
            PanelSetAdd(_withDurationItems, item);
        }

    // Has to follow the loop that fills _buffer and precede the next one, which walks the new
    // active set.
    SwapActive();

    // Usability: a timed booster always; anything else as its definition allows.
    for (BoosterPanelItem* item : _activeItems) {
        bool usable = PanelSetHas(_withDurationItems, item);
        if (!usable && reactions && item->Data()) {
            bool refresh = false;
            usable = item->Data()->CanBeUsed(*reactions, refresh);
        }
        item->SetUsabilityState(usable);
    }

    // Slots in display order; an icon out of the list keeps its last place.
    for (std::size_t i = 0; i < _orderedItems.size() && i < _positions.size(); ++i)
        if (BoosterPanelItem* item = ItemFor(_orderedItems[i])) item->SetLocalPosition(_positions[i]);
}

void BoosterPanel::SwapActive() {
    for (BoosterPanelItem* item : _activeItems) {
        if (PanelSetHas(_buffer, item)) continue;
        item->SetActiveColor(false);
        item->SetProgressBar(0.0f);
        item->MoveToActiveState(false);
    }
    _activeItems.clear();
    _activeItemIds.clear();
    for (BoosterPanelItem* item : _buffer) {
        item->MoveToActiveState(true);
        _activeItems.push_back(item);
        _activeItemIds.push_back(item->Id());
    }
    // A hiding icon keeps its slot until its animation is over.
    for (std::size_t i = _orderedItems.size(); i-- > 0;) {
        if (PanelSetHas(_activeItemIds, _orderedItems[i])) continue;
        BoosterPanelItem* item = ItemFor(_orderedItems[i]);
        // Relies on the hiding pass above having run first: a shrink begun there is what this
        // check sees.
        if (item && item->PerformingScaleAnimation()) continue;
        // Going from the back, an erase shifts only entries already visited. If B is done in A, B,
        // C, the order becomes A, C and C moves up from slot 2 to slot 1.
        _orderedItems.erase(_orderedItems.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

} // namespace UI
