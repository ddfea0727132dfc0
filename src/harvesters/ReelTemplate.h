#pragma once
// The reel part of the harvester template: the reel element with its model,
// the harvest collector (the detector that mows plants and sweeps up sheaves)
// that scales with it, and the tweener that hides it.
#include "harvesters/HarvesterTemplateAssets.h"

namespace Harvesters {

class HarvesterReel;

struct ReelTemplate {
    // Builds the reel under root (switched off) and returns it.
    static HarvesterReel& Build(Engine::Scene& scene, Engine::SceneObject& root,
                                const HarvesterTemplateAssets& s);
};

} // namespace Harvesters
