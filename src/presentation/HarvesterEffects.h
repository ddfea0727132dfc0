#pragma once
// Fits a harvester with its presentation effects: the cut-crop bursts at the
// reel (one emitter per crop of the designer data), the blink after a revive,
// the fire, smoke and debris of its wreck and the bobbing engine part. The
// user's harvester is equipped once built; rivals through their template.
#include <vector>

namespace Engine {
class ModelLibrary;
class SceneObject;
} // namespace Engine
namespace Progress {
class EffectsContent;
class GameContent;
} // namespace Progress

namespace Presentation {

class HarvesterEffects {
public:
    // Model of the bobbing engine part.
    static constexpr const char* EngineModel = "engine_block";

    // harvester is the root of a harvester template (with a HarvesterMachine).
    // Emitters are built from content's effects; models may be null (no engine part).
    static void Equip(Engine::SceneObject& harvester, const Progress::GameContent& content,
                      const Engine::ModelLibrary* models);
};

} // namespace Presentation
