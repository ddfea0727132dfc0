/*
 * Checks the loading of the particle effects file and the bobbing of the harvester's engine part.
 * The loader is run on the game's own assets and on a small document spoilt in one place at a
 * time, where the error text must lead to the mistake. The bob is run on a real loop and scene and
 * compared with heights worked out from its rest position, power and period.
 */
#include "progress/EffectsContent.h"
#include "progress/ContentError.h"
#include "progress/EngineAnimation.h"

#include "engine/app/AppLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/AssetsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>

namespace {

using J = nlohmann::json;

// One emitter with a harvest entry and a wreck entry that refer to it by name, so each kind of
// reference can be broken. The gift burst is left out, and the case that needs it adds it.
J Minimal() {
    return J::parse(R"({"emitters": {"dust": {"lifetime": [0.5, 1], "shape": {"type": "cone", "angle": 30}}},
                        "harvest": [{"crop": "wheat", "emitter": "dust"}],
                        "wreck": [{"emitter": "dust", "skinColors": true}]})");
}

} // namespace

TEST(EffectsContent, TheGameEffectsLoad) {
    Progress::EffectsContent fx;
    Progress::EffectsContent::Load(TestSupport::AssetsDir(),
                                   {"wheat", "barley", "corn", "sunflower", "pumpkin", "cabbage"}, fx);
    // One emitter for each of the six crops passed in, so a crop without harvest particles shows
    // up here.
    EXPECT_EQ(fx.HarvestEmitters.size(), 6u);
    EXPECT_FALSE(fx.Wreck.empty());
    EXPECT_FALSE(fx.GiftBurst.empty()) << "the gift bursts open with particles";
    for (const auto& [name, settings] : fx.Emitters)
        EXPECT_GT(settings.MaxParticles, 0) << name;
}

// An error names a list element by its index and an emitter by its name, as in harvest[0].crop and
// emitters.dust.lifetime.
TEST(EffectsContent, BadDataNamesFileKeyPathAndValue) {
    struct Case {
        std::function<void(J&)> change;
        const char* message;
    };
    const Case cases[] = {
        {[](J& j) { j["harvest"][0]["crop"] = "rice"; },
         "effects.json: harvest[0].crop: not a plant kind of plants.json: \"rice\""},
        {[](J& j) { j["harvest"][0]["emitter"] = "smoke"; },
         "effects.json: harvest[0].emitter: no emitter of that name: \"smoke\""},
        {[](J& j) {
             // Both numbers are fine alone; it is the order, minimum 2 over maximum 1, that must
             // be refused.
             j["emitters"]["dust"]["lifetime"] = J::array({2, 1});
         },
         "effects.json: emitters.dust.lifetime: min above max: [2,1]"},
        {[](J& j) { j["emitters"]["dust"]["shape"]["type"] = "torus"; },
         "effects.json: emitters.dust.shape.type: unknown shape (expected point, sphere, cone, box or mesh): "
         "\"torus\""},
        {[](J& j) { j["emitters"]["dust"]["colour"] = "#FFFFFF"; }, "emitters.dust"},
        {[](J& j) {
             j["emitters"]["dust"]["colorOverLife"] = J::array({J::array({1.5, "#FFFFFF"})});
         },
         "effects.json: emitters.dust.colorOverLife[0][0]: time must be in [0, 1], found 1.5"},
        {[](J& j) {
             // "dust" exists and "confetti" does not, so the error has to point at index 1 and not
             // at the list as a whole.
             j["giftBurst"] = {{"emitters", J::array({"dust", "confetti"})}};
         },
         "effects.json: giftBurst.emitters[1]: no emitter of that name: \"confetti\""},
        {[](J& j) { j["emitters"]["dust"]["maxParticles"] = 0; },
         "effects.json: emitters.dust.maxParticles: must be from 1 to 10000, found 0"},
    };
    for (const Case& c : cases) {
        // A fresh folder and document for each case, so no earlier mistake is carried along.
        TestSupport::TempDir dir;
        J doc = Minimal();
        c.change(doc);
        dir.Write("effects.json", doc.dump());
        Progress::EffectsContent fx;
        try {
            // Wheat is the one crop known here, which is what makes "rice" an error.
            Progress::EffectsContent::Load(dir.Path(), {"wheat"}, fx);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const Progress::ContentError& e) {
            // The expected text may stand anywhere in the message, so a longer path in front of
            // the file name does no harm.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Stopping the bob mid-period and starting it again carries on from the stored
// phase; a disabled and re-enabled animation resumes by itself.
TEST(EngineAnimation, ResumesItsPhase) {
    Engine::AppLoop loop; // 1/60 s frames
    Engine::Scene scene{loop};
    Engine::SceneObject& skin = scene.CreateObject("Skin");
    Engine::SceneObject& part = scene.CreateObject("Engine", &skin);
    auto& bob = skin.AddComponent<Progress::EngineAnimation>();
    bob.StartAnim();
    EXPECT_FALSE(bob.IsPlaying()) << "no target: nothing";
    bob._target = &part.GetTransform();
    // The rest position is the base the bob is added to, so it matches the place given to the part
    // below.
    bob._initialLocalPos = {0.5f, 2.0f, 0.0f};
    bob._power = 0.5f;
    bob._period = 1.0f;
    part.GetTransform().SetLocalPosition({0.5f, 2.0f, 0.0f});
    const auto y = [&] { return part.GetTransform().LocalPosition().y; };

    bob.StartAnim();
    loop.RunFrames(18); // 0.3 s
    // The height is rest + phase * power: 2.0 + 0.3 * 0.5 = 2.15.
    EXPECT_NEAR(y(), 2.0f + 0.3f * 0.5f, 1e-4f);
    bob.StopAnim();
    loop.RunFrames(30);
    EXPECT_NEAR(bob.Elapsed(), 0.3f, 1e-4f) << "stopped: the phase stays";
    bob.StartAnim();
    // 12 frames add 0.2 s to the stored 0.3 s, giving 2.0 + 0.5 * 0.5 = 2.25. Restarting from zero
    // would give 2.1.
    loop.RunFrames(12);
    EXPECT_NEAR(y(), 2.0f + 0.5f * 0.5f, 1e-4f) << "carries on from 0.3 s";
    bob.SetEnabled(false);
    // These 10 frames must not count, since the phase stands still while the component is
    // disabled.
    loop.RunFrames(10);
    bob.SetEnabled(true);
    loop.RunFrames(36); // 0.6 s more: wraps past the period
    // 0.5 + 0.6 = 1.1 s, which wraps in the 1 s period to 0.1 s and puts the part at 2.05.
    EXPECT_NEAR(bob.Elapsed(), 0.1f, 1e-3f);
    EXPECT_NEAR(y(), 2.0f + 0.1f * 0.5f, 1e-3f);
    EXPECT_EQ(part.GetTransform().LocalPosition().x, 0.5f) << "only the height moves";
}
