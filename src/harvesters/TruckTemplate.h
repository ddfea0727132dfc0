#pragma once
// The truck templates: one truck of a harvester's trail (collider, punch and
// grow animations, the shrink before it goes back to the pool) and the truck
// body model that carries the cargo props (the design's model, or the one the
// record's "model" names).
#include "harvesters/HarvesterTemplateAssets.h"

#include <nlohmann/json_fwd.hpp>

namespace Harvesters {

struct TruckTemplate {
    static Engine::SceneObject& BuildTruck(Engine::Scene& scene, Engine::SceneObject* parent,
                                           const HarvesterTemplateAssets& s);
    static Engine::SceneObject& BuildTruckModel(Engine::Scene& scene, const nlohmann::json& record,
                                                Engine::SceneObject* parent,
                                                const HarvesterTemplateAssets& s);
};

} // namespace Harvesters
