// A harvester takes its parts and tuning once, and refuses settings with a part
// missing or a value out of range, naming the field.
#include "support/HarvesterTestWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/TemplateRegistry.h"
#include "harvesters/TruckTrail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using Harvesters::HarvesterMachineSettings;

class HarvesterConfigureTest : public TestSupport::HarvesterTestWorld {};

// Each case takes the settings MakeHarvester builds and spoils a single field through the
// callback, so the exception can be traced to that field. The message has to carry two things: the
// machine's own name, "broken", and the field with its value.
TEST_F(HarvesterConfigureTest, SettingsWithAPartMissingOrAValueOutOfRangeAreRefusedNamingTheField) {
    struct Case {
        std::function<void(HarvesterMachineSettings&)> breakIt;
        const char* message;
    };
    // The NaN case is there because NaN compares false with every number: a check written as
    // "value <= 0" would let it through, while "not above 0" refuses it. The bounds differ too: a
    // Speed of exactly 0 is refused, while FirstTrailOffset may be 0 and is refused only below it.
    const Case cases[] = {
        {[](HarvesterMachineSettings& s) { s.Steerer = nullptr; }, "Steerer is missing"},
        {[](HarvesterMachineSettings& s) { s.EntityContainer = nullptr; }, "EntityContainer is missing"},
        {[](HarvesterMachineSettings& s) { s.Collider = nullptr; }, "Collider is missing"},
        {[](HarvesterMachineSettings& s) { s.Reel = nullptr; }, "Reel is missing"},
        {[](HarvesterMachineSettings& s) { s.ExplosionModel = nullptr; }, "ExplosionModel is missing"},
        {[](HarvesterMachineSettings& s) { s.SpawnCollider = nullptr; }, "SpawnCollider is missing"},
        {[](HarvesterMachineSettings& s) { s.TruckTemplate.clear(); }, "TruckTemplate is missing"},
        {[](HarvesterMachineSettings& s) { s.Speed = 0.0f; }, "Speed is 0, it must be above 0"},
        {[](HarvesterMachineSettings& s) { s.Scan._maxScanDistance = NAN; },
         "Scan._maxScanDistance is nan, it must be above 0"},
        {[](HarvesterMachineSettings& s) { s.FirstTrailOffset = -1.0f; },
         "FirstTrailOffset is -1, it must be at least 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            MakeHarvester("broken", false, false, c.breakIt);
            ADD_FAILURE() << "accepted";
        } catch (const Engine::TemplateError& e) {
            // Both parts are looked for as substrings, so wording around them may change without
            // breaking the test.
            const std::string what = e.what();
            EXPECT_NE(what.find("HarvesterMachine on \"broken\": "), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

// Covers both ends of the rule: a second Configure throws even though it is handed the machine's
// own accepted settings, and a machine that was never configured throws when it is woken.
TEST_F(HarvesterConfigureTest, AMachineIsConfiguredOnceAndNeverWakesWithout) {
    Harvesters::HarvesterMachine& h = MakeHarvester("once", false, false);
    EXPECT_THROW(h.Configure(h.GetSettings()), Engine::TemplateError);

    Engine::SceneObject& bare = scene->CreateObject("bare");
    // The object is switched off before the component is added, so that waking waits for
    // SetActive(true) and the exception comes from that call.
    bare.SetActive(false);
    bare.AddComponent<Harvesters::HarvesterMachine>();
    EXPECT_THROW(bare.SetActive(true), Engine::TemplateError);
}

// Problem() returns text instead of throwing, so these settings can be checked without building a
// harvester.
TEST_F(HarvesterConfigureTest, ReelAndTruckSettingsNameTheirFirstProblem) {
    Engine::SceneObject& obj = scene->CreateObject("parts");
    Engine::Transform& element = obj.GetTransform();
    auto& collider = obj.AddComponent<Engine::Physics::BoxCollider>(glm::vec3(1.0f));
    using Reel = Harvesters::HarvesterReel::Settings;
    using Truck = Harvesters::TruckTrail::Settings;
    // The smallest reel that passes: one element and two levels holding one value each, since
    // every level needs as many values as there are elements.
    Reel reel;
    reel.ReelElements = {&element};
    reel.DataPerLevel = {{{{}}}, {{{}}}};
    Truck truck;
    truck.TruckCollider = &collider;
    // The unspoiled settings have to pass first; otherwise a case below could be reporting a
    // problem that was there before its own change.
    ASSERT_EQ(reel.Problem(), "");
    ASSERT_EQ(truck.Problem(), "");

    struct Case {
        std::function<std::string()> problem;
        const char* expected;
    };
    const Case cases[] = {
        {[&] {
             // The lambdas capture the valid settings by reference, so each works on a copy and
             // leaves them intact for the cases after it.
             Reel r = reel;
             r.ReelElements = {nullptr};
             return r.Problem();
         },
         "ReelElements[0] is missing"},
        {[&] {
             Reel r = reel;
             r.DataPerLevel.clear();
             return r.Problem();
         },
         "DataPerLevel is empty"},
        {[&] {
             Reel r = reel;
             // Only the second level is emptied, which shows that levels past the first are
             // checked and that the index in the message counts from 0.
             r.DataPerLevel[1].Values.clear();
             return r.Problem();
         },
         "DataPerLevel[1] has 0 values for 1 elements"},
        {[&] {
             Reel r = reel;
             r.AnimDuration = 0.0f;
             return r.Problem();
         },
         "AnimDuration is 0"},
        {[&] {
             Truck t = truck;
             t.TruckCollider = nullptr;
             return t.Problem();
         },
         "TruckCollider is missing"},
        {[&] {
             Truck t = truck;
             t.TruckLength = -3.0f;
             return t.Problem();
         },
         "TruckLength is -3"},
    };
    // rfind with start position 0 can match only at the beginning, so a result of 0 means the
    // message starts with the expected text; whatever follows it is left open.
    for (const Case& c : cases)
        EXPECT_EQ(c.problem().rfind(c.expected, 0), 0u) << c.problem();
}

} // namespace
