/*
 * Checks how a prop is attached to a parent, faded, restored and handed back to the pool. The
 * fixture writes a one-box model to a temporary directory, loads it into the model library and
 * defines a template on it, so that tests can draw props by template id. One test builds a prop by
 * hand instead, from two renderers with different colour flags. Materials are compared by address,
 * so a restored prop must hold the very material it started with.
 */
#include "field/Prop.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using Field::Prop;

class PropTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file has to exist before LoadDirectory reads the directory.
        dir.Write("cargo.json", R"({"slots": [{"name": "load", "color": "#C0A040"}],
                                    "primitives": [{"type": "box", "slot": "load", "size": [1, 0.5, 1]}]})");
        models.LoadDirectory(dir.Path());
        Prop::RegisterTemplateKind(scene.Templates(), models);
        scene.Templates().DefineTemplate("cart_grain", Prop::TemplateKind, {{"model", "cargo"}});
    }

    TestSupport::TempDir dir;
    Engine::ModelLibrary models;
    Engine::AppLoop loop;
    // Built on `loop`, so it must stay declared below it. Members are destroyed in reverse order,
    // so the scene also goes before the loop and before the models handed to its template kind.
    Engine::Scene scene{loop};
    Engine::Material colorFade{"fade_color", Engine::ShaderKind::Lit, Engine::BlendMode::Transparent};
    Engine::Material plainFade{"fade", Engine::ShaderKind::Lit, Engine::BlendMode::Transparent};
};

TEST_F(PropTest, AttachedPropSitsOnItsParentWithAZeroLocalPose) {
    Prop& prop = scene.Pooler().Pool<Prop>("cart_grain");
    // Position and scale are set away from their defaults so that the reset done by AttachTo shows
    // up in the checks below.
    prop.GetTransform().SetLocalPosition({3, 3, 3});
    prop.GetTransform().SetLocalScale({2, 2, 2});
    Engine::SceneObject& truck = scene.CreateObject("truck");
    truck.GetTransform().SetPosition({5, 0, -2});
    truck.GetTransform().SetYaw(90.0f);

    prop.AttachTo(truck.GetTransform());
    EXPECT_EQ(prop.Object().Parent(), &truck);
    EXPECT_EQ(prop.GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(prop.GetTransform().Position(), glm::vec3(5, 0, -2));
    // The truck's yaw turns about the vertical axis, so an offset along y raises the prop by
    // exactly 0.6 whatever way the truck faces.
    prop.SetOffset({0, 0.6f, 0});
    EXPECT_NEAR(prop.GetTransform().Position().y, 0.6f, 1e-6f);
}

TEST_F(PropTest, FadeTintAndRestoreKeepTheTintOnlyWhereTheRendererIsColoured) {
    Engine::SceneObject& root = scene.CreateObject("prop");
    auto& tinted = scene.CreateObject("tinted", &root).AddComponent<Engine::MeshRenderer>();
    auto& plain = scene.CreateObject("plain", &root).AddComponent<Engine::MeshRenderer>();
    tinted.SetModel(models.Get("cargo"));
    plain.SetModel(models.Get("cargo"));
    // Both renderers show the same model, so this one pointer is the expected material for each of
    // them after the restore.
    const Engine::Material* initial = plain.SharedMaterial(0);
    Prop& prop = root.AddComponent<Prop>();
    // The flag picks the fade material, the first for true and the second for false, and decides
    // whether the property block survives the restore.
    prop.AddRenderer(tinted, true);
    prop.AddRenderer(plain, false);

    Engine::MaterialPropertyBlock block;
    block.SetColor(Engine::ShaderIds::Color, {1, 0, 0, 1});
    prop.SetMatPropBlock(block);
    EXPECT_NE(tinted.BlockFor(0), nullptr);
    EXPECT_NE(plain.BlockFor(0), nullptr);

    prop.SetRenderersToTransparent(&colorFade, &plainFade);
    EXPECT_EQ(tinted.SharedMaterial(0), &colorFade);
    EXPECT_EQ(plain.SharedMaterial(0), &plainFade);

    prop.RestoreRenderers();
    EXPECT_EQ(tinted.SharedMaterial(0), initial);
    EXPECT_EQ(plain.SharedMaterial(0), initial);
    EXPECT_NE(tinted.BlockFor(0), nullptr);
    EXPECT_EQ(plain.BlockFor(0), nullptr);
}

TEST_F(PropTest, DecommissionRestoresHidesAndReturnsThePropForReuse) {
    Prop& prop = scene.Pooler().Pool<Prop>("cart_grain");
    ASSERT_EQ(prop.InitialRenderData().size(), 1u);
    // One box in one slot gives one renderer. The pointer is used again after Decommission, as the
    // prop is hidden and kept rather than destroyed.
    Engine::Renderer* renderer = prop.InitialRenderData()[0].Renderer;
    const Engine::Material* initial = renderer->SharedMaterial(0);
    prop.SetRenderersToTransparent(&colorFade, &plainFade);
    EXPECT_TRUE(prop.Object().ActiveSelf());

    prop.Decommission();
    EXPECT_FALSE(prop.Object().ActiveSelf());
    EXPECT_EQ(renderer->SharedMaterial(0), initial);
    EXPECT_EQ(scene.Pooler().IdleCount("cart_grain"), 1u);
    EXPECT_EQ(&scene.Pooler().Pool<Prop>("cart_grain"), &prop);
    EXPECT_TRUE(prop.Object().ActiveSelf());
}

TEST_F(PropTest, TemplatesNamingNoModelAreRefused) {
    // Only "cargo" was loaded. Defining the template is accepted; the unknown model is refused
    // when the template is instantiated.
    scene.Templates().DefineTemplate("cart_none", Prop::TemplateKind, {{"model", "hay_bale"}});
    EXPECT_THROW(scene.Instantiate("cart_none"), Engine::TemplateError);
}

} // namespace
