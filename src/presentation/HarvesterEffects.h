#pragma once
// Fits a harvester with its presentation effects: the cut-crop bursts at the
// reel (one emitter per crop of the designer data), the blink after a revive,
// the fire, smoke and debris of its wreck and the bobbing engine part. The
// user's harvester is equipped once built; rivals through their template.
#include <vector>

namespace Engine {
class MeshRenderer;
class ModelLibrary;
class SceneObject;
} // namespace Engine
namespace Progress {
class EffectsContent;
class EngineAnimation;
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
    // Gives a skin object its engine part: the model seated on top of body (drawn under body's
    // object), bobbing by fx's engine animation once started (the skin's own engine start and
    // stop drive it when skin is a SkinObject). Nothing without the model; returns the animation.
    static Progress::EngineAnimation* EquipEnginePart(Engine::SceneObject& skin, Engine::MeshRenderer& body,
                                                      const Progress::EffectsContent& fx,
                                                      const Engine::ModelLibrary* models);
};

} // namespace Presentation
