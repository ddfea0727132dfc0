/*
 * Runs the booster side of a match from hub signals. Setup fills a weighted table, the arrival of
 * the areas draws the first booster with its delay, and gameplay entry turns on the per-frame
 * updates that count this delay down. A spawn takes a pick-up from the scene's pool, and the draw
 * after it sets the next booster and the next delay together. Setup has to come before the areas,
 * because the first draw reads the table. _spawnedPickups holds pointers to pooled objects that
 * may have gone back to the pool, so code acting on them checks IsCommissioned first.
 */
#include "boosters/BoosterSpawner.h"

#include "boosters/BoosterBaseData.h"
#include "boosters/BoosterContent.h"
#include "boosters/BoosterGroupData.h"
#include "boosters/BoosterPickup.h"
#include "boosters/BoosterPickupSystem.h"
#include "boosters/BoosterTrackingSystem.h"
#include "core/UpdateSystemExt.h"
#include "core/signals/Hub.h"
#include "engine/app/Random.h"
#include "engine/ecs/World.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"
#include "progress/LevelData.h"

#include <algorithm>
#include <cmath>

namespace Boosters {

using Core::Hub;

void BoosterSpawner::Awake() {
    if (s_instance == nullptr) s_instance = this;
    // The catalogue is initialised before the tracking system below receives it as its lookup.
    if (_content) _content->Catalogue().Initialize();
    if (ECS::World* world = ECS::World::DefaultGameObjectInjectionWorld) {
        _boosterPickupSystem = world->GetOrCreateSystem<Systems::BoosterPickupSystem>();
        _boosterPickupSystem->SetProlongationSettings(_prolongNearbyDuration, _playerProlongationDistance);
        if (_content)
            world->GetOrCreateSystem<Systems::BoosterTrackingSystem>()->SetBoosterLookup(
                _content->Catalogue());
    }
    // Room for a match's worth of pick-ups and boosters, so a match grows nothing.
    _spawnedPickups.reserve(32);
    _buffer.reserve(16);
    _boosterToSettingsLookup.reserve(16);
    _boosterProbabilities.Reserve(16);
    _boosterGroupProbabilities.Reserve(8);

    // The handlers capture this, so their subscriptions are collected in _ltt and OnDestroy
    // disposes of them; one left behind would call into a destroyed spawner.
    _ltt.Add(Hub::LevelGenerated.Subscribe([this](const Progress::LevelData* level) {
        if (level) SetupBoosterProperties(*level);
    }));
    // A null list counts as an empty one: the areas are marked as arrived, and StartLogic then
    // finds none and starts nothing.
    _ltt.Add(Hub::BoosterBoundsReady.Subscribe([this](const Core::HubBoxList* bounds) {
        Initialize(bounds ? *bounds : std::vector<Field::AABB2D>{});
    }));
    _ltt.Add(Hub::GameplayEntered.Subscribe([this](Core::GameState) { StartLogic(); }));
    _ltt.Add(Hub::GameplayExited.Subscribe([this] { StopLogic(); }));
    _ltt.Add(Hub::PlayerSpawned.Subscribe([this](ECS::Entity user) { _userEntity = user; }));
    _ltt.Add(Hub::Cleanup.Subscribe([this] { ResetToInitialState(); }));
}

void BoosterSpawner::OnDisable() {
    StopLogic();
}

void BoosterSpawner::OnDestroy() {
    StopLogic();
    _ltt.Dispose();
    if (s_instance == this) s_instance = nullptr;
}

// ------------------------------------------------------------------ the match's boosters

void BoosterSpawner::SetupBoosterProperties(const Progress::LevelData& level) {
    _boosterGroupProbabilities.Clear();
    _boosterProbabilities.Clear();
    _boosterToSettingsLookup.clear();
    if (!_content) return;
    for (const BoosterGroupSettings& group : _content->GroupsOf(level))
        _boosterGroupProbabilities.Add(group.ChanceWeight, group.BoosterGroup);
    // Each pass draws one group by weight and removes it below, so the next pass chooses among the
    // rest. With groups A, B and C and a limit of 2, a first draw of B leaves A and C for the
    // second.
    for (int i = 0; i < level.MaxBoosterGroups() && !_boosterGroupProbabilities.IsEmpty(); ++i) {
        const BoosterGroupData* group = _boosterGroupProbabilities.RollRandom();
        if (!group) break;
        for (const BoosterSettings& settings : group->AvailableBoosters()) {
            const auto known =
                std::find_if(_boosterToSettingsLookup.begin(), _boosterToSettingsLookup.end(),
                             [&](const BoosterSettings& s) { return s.Booster == settings.Booster; });
            // A booster found in two drawn groups keeps one lookup record, the later one, while
            // both settings are added to the weighted table. A draw uses the delays of the entry
            // it hit, but the advert chance, read through SettingsOf, comes from the later group.
            if (known != _boosterToSettingsLookup.end())
                *known = settings;
            else
                _boosterToSettingsLookup.push_back(settings);
            _boosterProbabilities.Add(settings.ChanceWeight, settings);
        }
        _boosterGroupProbabilities.RemoveElement(group);
    }
    // The pool size depends on the delays in the finished table, so this step comes last.
    ReservePickups();
}

std::size_t BoosterSpawner::PickupsAtOnce(float pickupDuration,
                                          const Util::ProbabilityTable<BoosterSettings>& table) {
    if (table.IsEmpty()) return 0;
    // The quickest booster spawning again and again, each lying its whole time (and a little
    // more near the user), with the last ones still shrinking.
    float quickest = pickupDuration;
    // The floor of MinSpawnInterval keeps a delay near zero from asking for a huge pool. With 20
    // seconds on the field and a shortest delay of 2.5, 20 / 2.5 + 4 gives 12; a shortest delay of
    // 0.2 counts as 1 and gives 24.
    for (const auto& entry : table)
        quickest = std::min(quickest, std::max(entry.Element.DelayBeforeSpawnMin, MinSpawnInterval));
    return static_cast<std::size_t>(std::ceil(pickupDuration / quickest)) + 4;
}

void BoosterSpawner::ReservePickups() {
    const std::size_t count = PickupsAtOnce(_pickupDuration, _boosterProbabilities);
    if (count == 0 || _boosterPrefab.empty()) return;
    GetScene().Pooler().Reserve<BoosterPickup>(_boosterPrefab, count);
    _spawnedPickups.reserve(std::max(_spawnedPickups.capacity(), count));
    if (_boosterPickupSystem) _boosterPickupSystem->ReservePickups(count);
}

void BoosterSpawner::Initialize(const std::vector<Field::AABB2D>& bounds) {
    _bounds = bounds;
    _boundsArrived = true;
    // Drawn before the start, so the first update already has a booster and a delay to count down.
    PickNextRandomBooster();
    if (_shouldStartLogicAfterInit) StartLogic();
}

void BoosterSpawner::PickNextRandomBooster() {
    // A roll without a booster leaves _nextBooster null and the timer at 0; DoSpawningLogic then
    // returns without placing anything.
    const BoosterSettings next = _boosterProbabilities.RollRandom();
    _nextBooster = next.Booster;
    _timer = next.Booster ? Engine::Random::Range(next.DelayBeforeSpawnMin, next.DelayBeforeSpawnMax) : 0.0f;
}

const BoosterSettings* BoosterSpawner::SettingsOf(const BoosterBaseData& booster) const {
    for (const BoosterSettings& s : _boosterToSettingsLookup)
        if (s.Booster == &booster) return &s;
    return nullptr;
}

// ------------------------------------------------------------------ running

void BoosterSpawner::StartLogic() {
    if (!_boundsArrived) {
        // Gameplay may be entered before the areas arrive; the request is remembered here and
        // Initialize carries it out.
        _shouldStartLogicAfterInit = true;
        return;
    }
    // A field without booster areas has no boosters.
    if (_bounds.empty()) return;
    _shouldStartLogicAfterInit = false;
    _spawning = true;
    Core::UpdateSystemExt::StartUpdate(this);
}

void BoosterSpawner::StopLogic() {
    _spawning = false;
    _shouldStartLogicAfterInit = false;
    Core::UpdateSystemExt::StopUpdate(this);
}

void BoosterSpawner::OnSystemUpdate(float deltaTime) {
    ECS::World* world = ECS::World::DefaultGameObjectInjectionWorld;
    if (world) {
        // Failing boosters are collected first, because removing one changes the table this loop
        // walks.
        _buffer.clear();
        for (const auto& entry : _boosterProbabilities)
            if (entry.Element.Booster &&
                !entry.Element.Booster->SpawnConditionsMet(_userEntity, world->GetEntityManager()))
                _buffer.push_back(entry.Element.Booster);
        for (const BoosterBaseData* booster : _buffer)
            RemoveBoosterFromSpawning(*booster);
    }
    _timer -= deltaTime;
    if (_timer <= 0.0f) DoSpawningLogic();
}

void BoosterSpawner::RemoveBoosterFromSpawning(const BoosterBaseData& booster) {
    const BoosterSettings* entry = nullptr;
    for (const auto& e : _boosterProbabilities)
        if (e.Element.Booster == &booster) entry = &e.Element;
    if (!entry) return;
    // entry points into the table, so the settings are copied before RemoveElement changes it.
    const BoosterSettings removed = *entry;
    _boosterProbabilities.RemoveElement(removed);
    // A listed pick-up may be back in the pool or carry another booster by now, hence the checks;
    // one already picked up is left alone.
    for (BoosterPickup* pickup : _spawnedPickups)
        if (pickup->IsCommissioned && !pickup->PickedUp() && pickup->Data() == &booster) pickup->Expire();
    PickNextRandomBooster();
}

glm::vec2 BoosterSpawner::RandomSpawnPoint() const {
    // Needs at least one area, which DoSpawningLogic checks beforehand. Areas are chosen with
    // equal chance whatever their size, so a 10 by 10 area gets as many spawns as a 20 by 20 one,
    // at four times the density.
    const Field::AABB2D& area =
        _bounds[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(_bounds.size())))];
    const glm::vec2 lo = area.Min(), hi = area.Max();
    const float x = Engine::Random::Range(lo.x, hi.x);
    const float y = Engine::Random::Range(lo.y, hi.y);
    return {x, y};
}

void BoosterSpawner::DoSpawningLogic() {
    if (!_nextBooster || _bounds.empty()) return;
    const BoosterBaseData& booster = *_nextBooster;
    // The extra radius widens the gap kept to other pick-ups. Without a pick-up system no point
    // counts as crowded, and the first draw is used.
    const float radius = booster.PickupRadius() + _extraDistributionRadius;
    const glm::vec2 point = ChooseSpawnPoint([this] { return RandomSpawnPoint(); },
                                             [&](glm::vec2 p) {
                                                 return _boosterPickupSystem &&
                                                        _boosterPickupSystem->CheckBoosterOverlap(p, radius);
                                             },
                                             _maxDistributionAttempts);
    const BoosterSettings* settings = SettingsOf(booster);
    const float adsChance = settings ? settings->AdsChance : 0.0f;
    // The first test matters for a chance of 0: a roll of exactly 0 would otherwise pass the
    // comparison.
    const bool adsBased = adsChance > 0.0f && adsChance >= Engine::Random::Value01();
    // The second field axis becomes the world's z; the height comes from _yOffset.
    PlacePickup(booster, {point.x, _yOffset, point.y}, adsBased);
    PickNextRandomBooster();
    // Fired after the next draw, so a listener asking NextBooster sees the following booster, not
    // the one just placed.
    SignalsFramework::SignalExt::Fire(Hub::BoosterSpawned);
}

BoosterPickup& BoosterSpawner::PlacePickup(const BoosterBaseData& booster, glm::vec3 position,
                                           bool adsBased) {
    BoosterPickup& pickup = GetScene().Pooler().Pool<BoosterPickup>(_boosterPrefab);
    pickup.SetPosition(position);
    pickup.Init(booster, _pickupDuration, adsBased);
    // The pool can hand back an object already placed in this match, so its pointer is listed only
    // if it is not there yet.
    if (std::find(_spawnedPickups.begin(), _spawnedPickups.end(), &pickup) == _spawnedPickups.end())
        _spawnedPickups.push_back(&pickup);
    return pickup;
}

BoosterPickup& BoosterSpawner::SpawnPickupAt(const BoosterBaseData& booster, glm::vec3 position,
                                             bool adsBased) {
    return PlacePickup(booster, {position.x, _yOffset, position.z}, adsBased);
}

void BoosterSpawner::ResetToInitialState() {
    StopLogic();
    for (BoosterPickup* pickup : _spawnedPickups)
        if (pickup->IsCommissioned) pickup->Decommission();
    _spawnedPickups.clear();
    // The next match waits for its own field's areas.
    _bounds.clear();
    // From here until the next areas arrive, StartLogic only notes that a start is wanted. The
    // booster tables stay filled until SetupBoosterProperties clears them.
    _boundsArrived = false;
    _nextBooster = nullptr;
    _timer = 0.0f;
}

} // namespace Boosters
