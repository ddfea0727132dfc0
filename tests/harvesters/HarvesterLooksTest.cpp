// One colour and alpha for body, reel and trucks, and the see-through spell that ends on the
// materials the harvester wore before it. Trucks are listed in the order they joined.
#include "HarvesterFixture.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/scene/SceneObject.h"
#include "harvesters/HarvesterReel.h"
#include "harvesters/TruckTrailModel.h"

#include <gtest/gtest.h>

namespace HarvesterTests {
namespace {

using Harvesters::HarvesterMachine;

class HarvesterLooksTest : public HarvesterFixture {
protected:
    // The tint and alpha a renderer shows: its block on the tinted slot, else its whole-renderer block.
    static glm::vec4 Tint(const Engine::Renderer& r, float& alpha) {
        Engine::MaterialPropertyBlock block;
        for (int slot = 0; slot < r.MaterialCount(); ++slot)
            if (const Engine::MaterialPropertyBlock* b = r.BlockFor(slot);
                b && b->Has(Engine::ShaderIds::Color))
                block.CopyFrom(*b);
        glm::vec4 color(-1.0f);
        block.TryGetVector(Engine::ShaderIds::Color, color);
        alpha = 1.0f;
        block.TryGetFloat(Engine::PropertyToId("_Alpha"), alpha);
        return color;
    }
    static bool AnyTransparent(const Engine::Renderer& r) {
        for (const Engine::Material* m : r.SharedMaterials())
            if (m && m->IsTransparent()) return true;
        return false;
    }
};

TEST_F(HarvesterLooksTest, ColourAndAlphaReachBodyReelAndEveryTruckAndOpaqueRestoresTheOwnMaterials) {
    HarvesterMachine& h = Spawn(false);
    h.GatherHarvestable(Wheat(), h.AmountPerTruck());
    ASSERT_EQ(h.TrailCount(), 1);
    const auto& body = *h.SkinObject()->GetComponent<Engine::MeshRenderer>();
    const auto& reel = *h.Reel()->Object().GetComponentInChildren<Engine::MeshRenderer>(true);
    const auto truckOf = [](const Harvesters::TruckTrail* t) -> const Engine::MeshRenderer& {
        return *t->Model()->Object().GetComponentInChildren<Engine::MeshRenderer>(true);
    };
    const std::vector<const Engine::Material*> own = body.SharedMaterials();

    const glm::vec4 blue{0.1f, 0.2f, 0.9f, 1.0f};
    h.SetColor(blue);
    h.SetAlpha(0.5f);
    h.GatherHarvestable(Wheat(), h.AmountPerTruck()); // a truck joining while see-through
    ASSERT_EQ(h.TrailCount(), 2);
    struct Part {
        const char* name;
        const Engine::Renderer* renderer;
        bool seeThrough; // a new truck starts on its own materials
    };
    const Part parts[] = {{"body", &body, true},
                          {"reel", &reel, true},
                          {"first truck", &truckOf(h.Trails()[0]), true},
                          {"new truck", &truckOf(h.Trails()[1]), false}};
    for (const Part& p : parts) {
        SCOPED_TRACE(p.name);
        float alpha = -1.0f;
        EXPECT_EQ(Tint(*p.renderer, alpha), blue);
        EXPECT_EQ(AnyTransparent(*p.renderer), p.seeThrough);
        if (p.seeThrough) {
            EXPECT_FLOAT_EQ(alpha, 0.5f);
        }
    }
    EXPECT_EQ(h.Color(), blue);

    h.SetAlpha(1.0f);
    EXPECT_EQ(body.SharedMaterials(), own);
    EXPECT_FALSE(AnyTransparent(reel));
    EXPECT_FALSE(AnyTransparent(truckOf(h.Trails()[0])));
}

} // namespace
} // namespace HarvesterTests
