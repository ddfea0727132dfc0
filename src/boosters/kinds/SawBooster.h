#pragma once
// The behaviour of the saw: a spinning blade above the harvester replaces its
// reel. Its collection circle harvests plants for the harvester; each frame the
// first other, not invulnerable harvester inside the circle is killed, or else
// the first truck of another harvester's trail (not invulnerable) is cut off with
// everything behind it. At most one kill or one cut per frame.
#include "boosters/BoosterLogicBase.h"
#include "core/IUpdatable.h"
#include "engine/physics/LayerMask.h"
#include "engine/rx/CompositeDisposable.h"

#include <array>
#include <string>

namespace Engine {
class Transform;
namespace Physics {
class Collider;
}
} // namespace Engine
namespace HarvestResources {
class HarvestCollector;
}
namespace Harvesters {
class HarvesterMachine;
class HarvesterReel;
} // namespace Harvesters
namespace Util {
class ABTweener;
}

namespace Boosters {

class BoosterEffect;

class SawBooster : public BoosterLogicBase, public Core::IUpdatable {
public:
    static constexpr std::size_t MaxOverlaps = 32;

    // ---- designer fields
    // Grows the saw in (B) and away (A).
    Util::ABTweener* _showTweener = nullptr;
    HarvestResources::HarvestCollector* _collector = nullptr;
    // Where the blade visual hangs.
    Engine::Transform* _bladesFollowPoint = nullptr;
    // Layers of harvesters and trucks the blade hits.
    Engine::Physics::LayerMask _mask = Engine::Physics::NoLayers;

    // Hides the harvester's reel and puts the blade (template visualsPrefab) in its place.
    void SetupHarvester(Harvesters::HarvesterMachine& harvester, const std::string& visualsPrefab);
    // The per-frame kill or cut.
    void PerformTruckChecks();
    BoosterEffect* Visuals() const { return _visuals; }

    void OnSystemUpdate(float deltaTime) override { PerformTruckChecks(); }
    void Pause() override;
    void UnPause() override;
    void Remove(bool forced) override;
    void Decommission() override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopUpdates();
    void ReturnVisuals(bool atOnce);

    Rx::CompositeDisposable _ltt;
    std::array<Engine::Physics::Collider*, MaxOverlaps> _buffer{};
    Harvesters::HarvesterMachine* _harvester = nullptr;
    Harvesters::HarvesterReel* _reel = nullptr;
    BoosterEffect* _visuals = nullptr;
    bool _updating = false;
    bool _removing = false;
};

} // namespace Boosters
