#pragma once
// The harvester template: body and skin model, trail anchor, scan points,
// spawn marker, reel, break-apart model, course controller, body trigger and
// entity, all handed to the machine in one HarvesterMachineSettings.
#include "harvesters/HarvesterTemplateAssets.h"

namespace Harvesters {

struct HarvesterTemplate {
    // Builds a harvester; the record's "user" flag makes it the user's.
    static Engine::SceneObject& Build(Engine::Scene& scene, const nlohmann::json& record,
                                      Engine::SceneObject* parent, const HarvesterTemplateAssets& s);
};

} // namespace Harvesters
