#pragma once
// The template kinds of booster behaviours and their visuals, and the booster
// templates of the designer data (assets/boosters/templates.json: {"Name":
// {"kind": Kind, ...record}}). Kinds and their records:
//   BoosterEffect           model, spin (degrees/s), lifetime (s), grow / shrink (s), scale [x, y, z]
//   EffectBooster, FreezeBooster, InvulnerabilityBooster
//                           model (optional), modelOffset [x, y, z], spin
//   ReaperBooster           as above
//   SawBooster              model, collectorOffset [x, y, z], gatheringRadius, hitLayers [layer, ...]
//   CompanionBooster        gatheringRadius
// Every record key is optional except where a model is needed; a bad value
// throws Engine::TemplateError naming the template kind, the key and the value.
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {
class ModelLibrary;
class TemplateRegistry;
} // namespace Engine

namespace Progress {
class EffectsContent;
}

namespace Boosters {

class BoosterDataList;

class BoosterTemplates {
public:
    static constexpr const char* TemplatesFile = "boosters/templates.json";

    // Registers the kinds above (once) and the templates of assetsDir's templates file, and
    // returns the names of those templates. The models must outlive the registry.
    // A visual's "particles" name emitters of effects (none without effects).
    static std::vector<std::string> Register(Engine::TemplateRegistry& templates,
                                             const Engine::ModelLibrary& models,
                                             const std::filesystem::path& assetsDir,
                                             const Progress::EffectsContent* effects = nullptr);
    // The kinds only (tests define their own templates).
    static void RegisterKinds(Engine::TemplateRegistry& templates, const Engine::ModelLibrary* models,
                              const Progress::EffectsContent* effects = nullptr);
    // The truck body templates the truck multipliers of catalogue put on (each named after its
    // model); the harvester templates must be registered already.
    static void DefineTruckBodies(Engine::TemplateRegistry& templates, const BoosterDataList& catalogue);
    // The components of booster entities, registered with the type registry.
    static void RegisterComponents();
};

} // namespace Boosters
