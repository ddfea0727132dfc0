#pragma once
// The designer data of particle and animation effects (assets/effects.json):
// named emitters, the emitter of each crop's cut-crop burst, the emitters of a
// harvester's wreck, the burst of a gift box opening, the blink after a revive
// and the bobbing of a skin's engine part. Load() checks it all and names file, key
// path and value for anything wrong.
#include "engine/particles/ParticleCurve.h"
#include "engine/particles/ParticleSystem.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Progress {

class EffectsContent {
public:
    static constexpr const char* File = "effects.json";

    // The blink of a revived harvester.
    struct BlinkSettings {
        int Cycles = 3;
        float MinAlpha = 0.3f;
        float MaxAlpha = 1.0f;
    };
    // The bob of a skin's engine part: local y += YPos(phase) * Power over Period seconds.
    struct EngineBobSettings {
        float Power = 0.15f;
        float Period = 1.0f;
        Engine::Particles::Curve YPos = Engine::Particles::Curve::Linear(0.0f, 1.0f);
        // Where the part sits on a body model (model units) until it is seated on the body worn.
        glm::vec3 PartPosition{0.0f, 2.1f, -0.8f};
    };
    // An emitter of a wreck, and whether it takes the skin's destruction colours.
    struct WreckEmitter {
        std::string Emitter;
        bool SkinColors = false;
        bool Wheels = false; // wheel debris: on only for skins with wheels
    };

    // Reads and checks assets/effects.json. Crop ids are checked against cropIds.
    static void Load(const std::filesystem::path& assetsDir, const std::vector<std::string>& cropIds,
                     EffectsContent& out);

    // A named emitter, or nullptr.
    const Engine::Particles::ParticleSystemSettings* Emitter(const std::string& name) const;

    std::map<std::string, Engine::Particles::ParticleSystemSettings> Emitters;
    // (crop id, emitter) in file order; a later entry for a crop replaces an earlier one.
    std::vector<std::pair<std::string, std::string>> HarvestEmitters;
    std::vector<WreckEmitter> Wreck;
    // The emitters of the gift box bursting open in the main menu (empty: no particles), and
    // where on the menu harvester they start.
    std::vector<std::string> GiftBurst;
    glm::vec3 GiftBurstPosition{0.0f, 2.0f, 0.0f};
    BlinkSettings Blink;
    EngineBobSettings EngineBob;
};

} // namespace Progress
