#pragma once
// The active-booster panel of the HUD: one icon per timed booster that helps
// the user's harvester now, each with a ring for the time left, in the order
// the boosters arrived. Permanent boosters and ones that hinder the user (a
// rival's freeze) never show. An icon whose booster ended shrinks away and
// keeps its slot until its animation is over; then the icons behind it close
// up towards slot 0.
//
// It learns of boosters only from Hub.UpdateBoosterUI (a pick-up the user
// drove over, and again right before its activation) and from the user
// harvester's BoosterReactions, read every frame of a match.
#include "boosters/BoosterId.h"
#include "core/IUpdatable.h"
#include "ui/Boosters/BoosterPanelItem.h"

#include "engine/ecs/Entity.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Boosters {
class BoosterBaseData;
class BoosterDataList;
class BoosterReactions;
struct BoosterUIData;
} // namespace Boosters

namespace UI {

class BoosterPanel : public Engine::Behaviour, public Core::IUpdatable {
public:
    // ---- designer fields
    const Boosters::BoosterDataList* _allBoosters = nullptr;
    // Entry i belongs to catalogue entry i.
    std::vector<BoosterPanelItem*> _uiItems;
    // Local positions of the slots, slot 0 first: one for every booster of the catalogue.
    std::vector<glm::vec3> _positions;
    BoosterIconLookup _icons;

    // Subscribed to Hub.UpdateBoosterUI: the id's icon is shown this frame and takes the next
    // free slot unless it has one.
    void UpdateBooster(const Boosters::BoosterUIData& data);
    // Binds every item to its booster, all hidden; subscribes to the hub.
    void InitializeItems();
    // Every icon hidden at once.
    void HideAllItems();
    void StopUpdating();

    // The item's transform for id (nullptr for an unknown one).
    Engine::RectTransform* GetTargetForBooster(const Boosters::BoosterId& id) const;
    // False only for a permanent booster already attached to the user.
    bool ShouldPerformFlightAnim(const Boosters::BoosterUIData& data) const;

    // ---- state, for tests and tools
    // Display order, oldest first.
    const std::vector<Boosters::BoosterId>& OrderedItems() const { return _orderedItems; }
    BoosterPanelItem* ItemFor(const Boosters::BoosterId& id) const;
    bool IsUpdating() const { return _updating; }

    void OnSystemUpdate(float deltaTime) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnPlayerSpawned(ECS::Entity user);
    void StartUpdating();
    Boosters::BoosterReactions* UserReactions() const;
    void SwapActive();

    struct Entry {
        Boosters::BoosterId Id;
        BoosterPanelItem* Item;
    };
    std::vector<Entry> _lookup;
    // The user's harvester; its reactions are looked up from it each frame.
    ECS::Entity _userEntity = ECS::Entity::Null();
    // Small sets (one entry per catalogue booster at most) kept in insertion order.
    std::vector<Boosters::BoosterId> _activeItemIds;
    std::vector<BoosterPanelItem*> _activeItems;
    std::vector<BoosterPanelItem*> _withDurationItems;
    std::vector<BoosterPanelItem*> _buffer;
    std::vector<Boosters::BoosterId> _orderedItems;
    bool _updating = false;
    bool _initialized = false;
    Rx::CompositeDisposable _ltt;
};

} // namespace UI
