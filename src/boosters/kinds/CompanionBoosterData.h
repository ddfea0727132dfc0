#pragma once
// Companion: a drone in its harvester's look orbits the harvester and collects
// the plants under it while it lasts.
#include "boosters/BoosterBaseData.h"

#include <glm/vec3.hpp>

#include <functional>

namespace Boosters {

class CompanionBoosterData : public BoosterBaseData {
public:
    // Radians per second about the vertical axis.
    float _rotationSpeed = 2.0f;
    float _gatheringRadius = 3.0f;
    // Where the drone hangs from the orbit's centre (its x and z make the orbit's radius).
    glm::vec3 _modelOffset{0.0f, 10.0f, 0.0f};
    std::string _companionPrefab;
    // Drone template worn when the harvester's look names none.
    std::string _defaultDronePrefab;

    // The drone template a harvester's companion wears; the skins replace it (unset: the default).
    std::function<std::string(const Harvesters::HarvesterMachine&)> DroneTemplateFor;

    std::string_view KindName() const override { return "companion"; }
    void ActivateBoosterFor(EntitiesExt::EntityContainer& harvester, bool applyAdsBonus) override;
};

} // namespace Boosters
