#pragma once
// The behaviour of the reaper: a collection circle around the harvester that is
// live for FramesToWait frames, long enough for detection to collect every plant
// inside for the harvester, with a sweep ring effect. It stays attached (with
// its effect) until its countdown runs out.
#include "boosters/BoosterLogicBase.h"
#include "core/IUpdatable.h"
#include "engine/ecs/Entity.h"

namespace HarvestResources {
class HarvestCollector;
}

namespace Boosters {

class ReaperBooster : public BoosterLogicBase, public Core::IUpdatable {
public:
    static constexpr int FramesToWait = 2;

    HarvestResources::HarvestCollector* _collector = nullptr;

    // Opens the circle of radius around the harvester, collecting for harvester.
    void StartSweep(ECS::Entity harvester, float radius);
    bool IsSweeping() const { return _framesToWait > 0; }
    void OnSystemUpdate(float deltaTime) override;
    void Remove(bool forced) override;
    void Decommission() override;

protected:
    void OnDisable() override;

private:
    void StopSweep();

    int _framesToWait = 0;
    bool _updating = false;
};

} // namespace Boosters
