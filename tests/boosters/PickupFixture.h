#pragma once
// The booster world with pick-ups: the shipped pick-up design and template, the
// pick-up system, and collecting detectors made directly (boxes and circles
// working for a harvester), so a test puts pick-ups and contacts exactly where
// it wants them.
#include "BoosterFixture.h"

#include "boosters/BoosterPickup.h"
#include "boosters/BoosterPickupDesign.h"
#include "boosters/BoosterPickupSystem.h"
#include "boosters/TickDurationSystem.h"
#include "detection/BoosterUser.h"
#include "detection/DetectionBox2DData.h"
#include "detection/DetectionCircleData.h"
#include "detection/HarvesterReference.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/TemplateRegistry.h"
#include "world/EntityContainer.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace BoosterTests {

class PickupFixture : public BoosterFixture {
protected:
    static constexpr const char* Template = "BoosterPickup";

    void SetUp() override {
        BoosterFixture::SetUp();
        look = std::make_unique<Boosters::BoosterPickupLook>(
            Boosters::BoosterPickupDesign::Load(TestSupport::AssetsDir(), content->Catalogue()));
        Boosters::BoosterPickup::RegisterTemplateKind(scene->Templates(), *look);
        scene->Templates().DefineTemplate(Template, Boosters::BoosterPickup::TemplateKind);
        pickups = world->GetExistingSystem<Boosters::Systems::BoosterPickupSystem>();
        world->GetExistingSystem<Boosters::TickDurationSystem>()->Enabled = true;
    }
    void TearDown() override {
        pickups = nullptr;
        BoosterFixture::TearDown();
        look.reset();
    }

    // A pick-up of booster id lying at ground point at (its entity filled from the next frame).
    Boosters::BoosterPickup& Place(const std::string& id, glm::vec2 at, bool adsBased = false,
                                   float duration = 20.0f) {
        auto& p = scene->Pooler().Pool<Boosters::BoosterPickup>(Template);
        p.SetPosition({at.x, 1.5f, at.y});
        p.Init(Kind(id), duration, adsBased);
        return p;
    }
    // A detector working for harvester with axis-aligned boxes (centre, full size) or circles (centre,
    // radius).
    ECS::Entity Collector(ECS::Entity harvester, std::initializer_list<std::pair<glm::vec2, glm::vec2>> boxes,
                          std::initializer_list<std::pair<glm::vec2, float>> circles = {}) {
        using namespace Detection::Components;
        const ECS::Entity e = em().CreateEntity();
        em().AddComponent<BoosterUser>(e);
        em().AddComponentData(e, HarvesterReference{harvester});
        if (boxes.size() > 0) {
            auto buffer = em().AddBuffer<DetectionBox2DData>(e);
            for (const auto& [center, size] : boxes)
                buffer.Add(
                    DetectionBox2DData::FromMarker({center.x, 0.0f, center.y}, {size.x, 1.0f, size.y}, 0.0f));
        }
        if (circles.size() > 0) {
            auto buffer = em().AddBuffer<DetectionCircleData>(e);
            for (const auto& [center, radius] : circles)
                buffer.Add(DetectionCircleData::Make(center, radius));
        }
        return e;
    }
    // Whether the pick-up's entity is still on the field.
    bool OnField(const Boosters::BoosterPickup& p) const {
        return p.IsCommissioned && !p.PickedUp() && p._entityContainer->IsInitialized();
    }

    std::unique_ptr<Boosters::BoosterPickupLook> look;
    Boosters::Systems::BoosterPickupSystem* pickups = nullptr;
};

} // namespace BoosterTests
