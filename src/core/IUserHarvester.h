#pragma once
// What the game flow asks of the user's harvester. The harvester implements it
// and is handed to GameManager::SetPlayer together with its identity, the
// pointer the hub carries (Harvesters::HarvesterMachine*).
#include <string>

namespace Engine {
class Transform;
}

namespace Core {

class IUserHarvester {
public:
    virtual ~IUserHarvester() = default;

    // The harvester's root transform (parked above the field in the menus).
    virtual Engine::Transform& MachineTransform() = 0;
    // Whether the one revive of the match was used.
    virtual bool WasRevivedPreviously() const = 0;
    // Percentage of the field's crop value harvested in this life.
    virtual double HarvestedAmount() const = 0;
    // After death: "enemy" or "suicide"; empty while alive.
    virtual const std::string& DeathReason() const = 0;
    // Rivals destroyed in the current life.
    virtual int TotalKills() const = 0;
    // Brings the dead harvester back for its one revive.
    virtual void Revive() = 0;
    // Blows up the trucks it kept for a possible revive.
    virtual void ExplodeCarts() = 0;
};

} // namespace Core
