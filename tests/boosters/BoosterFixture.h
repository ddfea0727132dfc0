#pragma once
// The harvester world with boosters: the booster systems, the shipped booster
// catalogue and templates, and harvesters that carry their BoosterReactions.
// Booster tracking is on (as in play) and has the catalogue.
#include "boosters/BoosterBaseData.h"
#include "boosters/BoosterContent.h"
#include "boosters/BoosterLogicBase.h"
#include "boosters/BoosterReactions.h"
#include "boosters/BoosterSystems.h"
#include "boosters/BoosterTemplates.h"
#include "boosters/BoosterTrackingSystem.h"
#include "boosters/components/BoosterData.h"
#include "harvesters/HarvesterFixture.h"
#include "harvesters/StatModifiers.h"
#include "progress/LevelData.h"

#include <memory>
#include <string>

namespace BoosterTests {

class BoosterFixture : public HarvesterTests::HarvesterFixture {
protected:
    void RegisterMoreSystems(ECS::SystemTypeRegistry& registry) override {
        HarvesterFixture::RegisterMoreSystems(registry);
        Boosters::RegisterBoosterSystems(registry);
    }

    void SetUp() override {
        HarvesterFixture::SetUp();
        content = Boosters::BoosterContent::Load(TestSupport::AssetsDir(), {});
        Boosters::BoosterTemplates::Register(scene->Templates(), models, TestSupport::AssetsDir());
        Boosters::BoosterTemplates::DefineTruckBodies(scene->Templates(), content->Catalogue());
        tracking = world->GetExistingSystem<Boosters::Systems::BoosterTrackingSystem>();
        tracking->SetBoosterLookup(content->Catalogue());
        tracking->Enabled = true;
    }
    void TearDown() override {
        tracking = nullptr;
        HarvesterFixture::TearDown();
        content.reset();
    }

    // A running harvester with its reactions; its entity exists after one frame.
    Harvesters::HarvesterMachine& Equipped(bool user, glm::vec3 position = {}) {
        Harvesters::HarvesterMachine& h = Spawn(user, position);
        Boosters::BoosterReactions::Equip(h.Object());
        return h;
    }
    static Boosters::BoosterReactions& Reactions(const Harvesters::HarvesterMachine& h) {
        return *h.Object().GetComponent<Boosters::BoosterReactions>();
    }
    Boosters::BoosterBaseData& Kind(const std::string& id) const {
        Boosters::BoosterBaseData* d = content->Catalogue().Find(Boosters::BoosterId(id));
        EXPECT_NE(d, nullptr) << id;
        return *d;
    }
    // Activates id on h at once, as tracking does for a request it accepts; false when refused.
    bool Activate(Harvesters::HarvesterMachine& h, const std::string& id, bool bonus = false) {
        Boosters::BoosterBaseData* data = nullptr;
        bool refresh = false;
        if (!tracking->CanActivateBooster(Boosters::BoosterId(id), Reactions(h), data, refresh)) return false;
        tracking->ActivateBoosterFor(h.Entity(), *data, refresh, bonus);
        return true;
    }
    // The pick-up component of id as a spawned pick-up would carry it.
    Boosters::Components::BoosterData PickupOf(const std::string& id, float aiChance = 1.0f) const {
        const Boosters::BoosterBaseData& d = Kind(id);
        Boosters::Components::BoosterData data;
        data.Id = d.Id();
        data.AIUsageChance = aiChance;
        data.AIUsageDelayMin = d.AIUsageDelayMin();
        data.AIUsageDelayMax = d.AIUsageDelayMax();
        return data;
    }
    // Frames enough for seconds of play at the fixture's frame rate (one more for the playbacks).
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f) + 2); }

    std::unique_ptr<Boosters::BoosterContent> content;
    Boosters::Systems::BoosterTrackingSystem* tracking = nullptr;
};

} // namespace BoosterTests
