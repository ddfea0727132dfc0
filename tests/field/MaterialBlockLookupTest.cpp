// Property blocks on ordinary renderers: whole blocks at once, single changes
// collected and applied together once per frame, destroyed renderers skipped.
#include "field/MaterialBlockLookup.h"
#include "engine/app/AppLoop.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Field::MaterialBlockLookup;

// The second slot lets the tests tell a change that reaches the whole renderer from one that stops
// at slot 0.
const char* kTwoSlots = R"({"slots":[{"name":"body","color":"#FF0000"},{"name":"trim","color":"#0000FF"}],
  "primitives":[{"type":"box","slot":"body","size":[1,1,1]},{"type":"box","slot":"trim","position":[0,1,0],"size":[1,1,1]}]})";

const Engine::ShaderPropertyId kFade = Engine::PropertyToId("_Fade");

class MaterialBlockLookupTest : public ::testing::Test {
protected:
    // The lookup is used through static functions, so its queue and remembered blocks would carry
    // over into the next test. TearDown runs before the fixture's members are destroyed, so the
    // entries go while the renderers still exist.
    void SetUp() override { MaterialBlockLookup::Reset(); }
    void TearDown() override { MaterialBlockLookup::Reset(); }

    Engine::MeshRenderer& Spawn() {
        auto& r = scene.CreateObject("truck prop").AddComponent<Engine::MeshRenderer>();
        r.SetModel(*model);
        return r;
    }
    // Gives -1 in all four components when the slot has no block or its block holds no colour. The
    // tests set no negative colours, so the result can't be mistaken for a real one.
    static glm::vec4 ColourOf(const Engine::MeshRenderer& r, int slot) {
        const Engine::MaterialPropertyBlock* b = r.BlockFor(slot);
        glm::vec4 c(-1.0f);
        if (b) b->TryGetVector(Engine::ShaderIds::Color, c);
        return c;
    }

    // Must stay above the scene, which is built from it and, by reverse order of destruction, is
    // gone before it.
    Engine::AppLoop loop;
    Engine::Scene scene{loop};
    std::unique_ptr<Engine::Model> model = Engine::ModelLibrary::Parse(kTwoSlots, "two.json", "two");
};

TEST_F(MaterialBlockLookupTest, WholeBlocksReachEverySlotAtOnceAndShareOneBlockPerColour) {
    Engine::MeshRenderer& a = Spawn();
    Engine::MeshRenderer& b = Spawn();
    Engine::Renderer* both[] = {&a, &b};
    const glm::vec4 wheat(0.9f, 0.8f, 0.3f, 1.0f);
    MaterialBlockLookup::SetSharedColorBlock(both, wheat);
    for (auto* r : {&a, &b})
        for (int slot = 0; slot < 2; ++slot)
            EXPECT_EQ(ColourOf(*r, slot), wheat);
    EXPECT_EQ(&MaterialBlockLookup::GetSharedColorBlock(wheat),
              &MaterialBlockLookup::GetSharedColorBlock(wheat));
    // Many colours later, the first block is still where it was.
    const auto* first = &MaterialBlockLookup::GetSharedColorBlock(wheat);
    // The greys run from 0.00 to 0.99 with four equal components, so none of them matches wheat.
    // Adding them makes the store grow, which must not move a block whose address a caller has
    // kept.
    for (int i = 0; i < 100; ++i)
        MaterialBlockLookup::GetSharedColorBlock(glm::vec4(0.01f * i));
    EXPECT_EQ(&MaterialBlockLookup::GetSharedColorBlock(wheat), first);

    MaterialBlockLookup::ResetBlock(both);
    EXPECT_FALSE(a.HasPropertyBlock());
    EXPECT_FALSE(b.HasPropertyBlock());
}

TEST_F(MaterialBlockLookupTest, SingleChangesCollectAndApplyTogetherOnTheNextFrame) {
    // Ties the queue to the loop, so that RunFrame below applies it without a direct call to
    // ApplyQueued.
    MaterialBlockLookup::Init(loop);
    Engine::MeshRenderer& r = Spawn();
    MaterialBlockLookup::SetColor(r, MaterialBlockLookup::Color, {0, 1, 0, 1});
    MaterialBlockLookup::SetFloat(r, kFade, 0.5f);
    EXPECT_FALSE(r.HasPropertyBlock()) << "applied by the per-frame step, not at once";
    EXPECT_EQ(MaterialBlockLookup::QueuedCount(), 1) << "one renderer, one queued block";

    loop.RunFrame();
    EXPECT_EQ(MaterialBlockLookup::QueuedCount(), 0);
    EXPECT_EQ(ColourOf(r, 0), glm::vec4(0, 1, 0, 1));
    float fade = 0.0f;
    ASSERT_NE(r.BlockFor(0), nullptr);
    EXPECT_TRUE(r.BlockFor(0)->TryGetFloat(kFade, fade));
    EXPECT_FLOAT_EQ(fade, 0.5f);

    // A later change keeps the earlier ones of the same renderer.
    MaterialBlockLookup::SetFloat(r, kFade, 0.25f);
    // Only the fade was queued this time. The green can still be there only if the renderer's
    // block is remembered after it was applied.
    loop.RunFrame();
    EXPECT_EQ(ColourOf(r, 0), glm::vec4(0, 1, 0, 1));
    EXPECT_TRUE(r.BlockFor(0)->TryGetFloat(kFade, fade));
    EXPECT_FLOAT_EQ(fade, 0.25f);

    // After a reset a single change starts from an empty block.
    Engine::Renderer* one[] = {&r};
    // The reset has to drop the remembered block as well as the one on the renderer. Otherwise the
    // fade set next would bring the green back with it.
    MaterialBlockLookup::ResetBlock(one);
    MaterialBlockLookup::SetFloat(r, kFade, 1.0f);
    loop.RunFrame();
    EXPECT_EQ(ColourOf(r, 0), glm::vec4(-1.0f)) << "the reset colour came back";
}

TEST_F(MaterialBlockLookupTest, ARendererDestroyedBeforeTheApplyIsSkippedAndForgotten) {
    Engine::MeshRenderer& gone = Spawn();
    Engine::MeshRenderer& kept = Spawn();
    MaterialBlockLookup::SetColor(gone, MaterialBlockLookup::Color, {1, 0, 0, 1});
    MaterialBlockLookup::SetColor(kept, MaterialBlockLookup::Color, {0, 0, 1, 1});
    scene.DestroyImmediate(gone.Object());
    // A new renderer may well reuse the address; it must not inherit the old block.
    Engine::MeshRenderer& fresh = Spawn();
    // Called directly because this test never calls Init.
    MaterialBlockLookup::ApplyQueued();
    EXPECT_EQ(ColourOf(kept, 0), glm::vec4(0, 0, 1, 1));
    EXPECT_FALSE(fresh.HasPropertyBlock());
    // The one entry left is for the kept renderer: the destroyed one was dropped, and the fresh
    // one never had a change queued.
    EXPECT_EQ(MaterialBlockLookup::LookupCount(), 1);
}

} // namespace
