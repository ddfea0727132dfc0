/*
 * Answers the level-up signal with a pop-up: the handler drops harvesters that are out of sight,
 * takes the first free item or makes another, and calls Commission before Init. Items free
 * themselves when their rise ends, so the pool never gives any back here and only grows.
 */
#include "ui/LevelUpPanel.h"

#include "ui/LevelUpItem.h"

#include "core/signals/Hub.h"
#include "engine/scene/SceneObject.h"
#include "field/VisibilitySystem.h"
#include "harvesters/HarvesterMachine.h"

namespace UI {

void LevelUpPanel::Awake() {
    Core::Hub::PlayerLevelUp.Subscribe([this](Harvesters::HarvesterMachine* h) { OnPlayerLevelUp(h); })
        .AddTo(_ltt);
    // Room for eight more than the prewarmed ones before the vector has to reallocate.
    _pool.reserve(static_cast<std::size_t>(_prewarm) + 8);
    // Stops at the first failure, when there is no factory or it returns null.
    for (int i = 0; i < _prewarm; ++i)
        if (!Make()) break;
}

LevelUpItem* LevelUpPanel::Make() {
    if (!_levelUpItem) return nullptr;
    LevelUpItem* item = _levelUpItem(_itemsRoot ? *_itemsRoot : Object());
    if (!item) return nullptr;
    item->Object().SetActive(false);
    _pool.push_back(item);
    return item;
}

void LevelUpPanel::OnDestroy() {
    _ltt.Dispose();
}

LevelUpItem* LevelUpPanel::Take() {
    for (LevelUpItem* item : _pool)
        if (item->IsAvailable()) return item;
    return Make();
}

void LevelUpPanel::OnPlayerLevelUp(Harvesters::HarvesterMachine* harvester) {
    if (!harvester || !Field::VisibilitySystem::IsItemVisible(harvester->VisibilityIndex())) return;
    LevelUpItem* item = Take();
    if (!item) return;
    item->Commission();
    item->Init(harvester->Position() + harvester->Forward() * _forwardDistanceOffset);
}

} // namespace UI
