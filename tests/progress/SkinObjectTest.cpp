// The pooled pieces that show a skin on its own: every skin's model and drone
// come from a template, a model's looks switch as a fade or a locked preview
// asks, and an accessory comes and goes with its model.
#include "ProgressFixture.h"

#include "engine/app/AppLoop.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "progress/SkinAccessory.h"
#include "progress/SkinGroupList.h"
#include "progress/SkinModel.h"
#include "progress/SkinObject.h"
#include "progress/SkinTemplates.h"

using namespace Progress;

namespace {

// Pools skins built from the game's own models and skin data. The tests read the pieces'
// underscore members directly to check renderers, materials and the attachment point.
class SkinObjectTest : public ProgressTests::ProgressFixture {
protected:
    // Models and skins are filled before Register, which is handed both to define the templates
    // the pooler later asks for by name.
    void SetUp() override {
        ProgressFixture::SetUp();
        models.LoadDirectory(ProgressTests::AssetsDir() / "models");
        SkinGroupList::Load(ProgressTests::AssetsDir() / SkinGroupList::Folder, skins);
        SkinTemplates::Register(scene.Templates(), models, skins, {1.8f, {0.0f, 0.6f, -2.8f}, nullptr});
        // The accessory reuses a drone's model, so the test needs no asset of its own;
        // comet_with_beacon then names this template as its accessory.
        scene.Templates().DefineTemplate("beacon", SkinTemplates::SkinAccessoryKind,
                                         {{"model", "drone_comet"}});
        scene.Templates().DefineTemplate("comet_with_beacon", SkinTemplates::SkinObjectKind,
                                         {{"model", "skin_comet"}, {"accessory", "beacon"}});
    }

    // Compares materials by address, over every slot of every renderer. An empty list gives false,
    // so a model that lost its renderers cannot pass for one fully switched.
    static bool AllOn(const std::vector<Engine::Renderer*>& renderers, const Engine::Material* mat) {
        for (const Engine::Renderer* r : renderers)
            for (const Engine::Material* m : r->SharedMaterials())
                if (m != mat) return false;
        return !renderers.empty();
    }

    Engine::ModelLibrary models;
    SkinGroupList skins;
    // Declaration order matters here: the scene takes the loop and the pooler takes the scene, so
    // each is built after what it refers to and destroyed before it.
    Engine::AppLoop loop;
    Engine::Scene scene{loop};
    Engine::ObjectPooler pooler{scene, "skins"};
};

TEST_F(SkinObjectTest, EverySkinsModelAndDroneComeFromTheirPools) {
    // Drones are attached to this plain object, so parent and local offset can be checked without
    // a harvester.
    Engine::SceneObject& carrier = scene.CreateObject("Carrier");
    for (const SkinGroup& group : skins.AllGroups())
        for (const SkinData& skin : group.AllSkins()) {
            SCOPED_TRACE(skin.IdText());
            SkinObject& body = pooler.Pool<SkinObject>(skin.Prefab());
            EXPECT_TRUE(body.Object().ActiveInHierarchy());
            EXPECT_FALSE(body._renderers.empty());
            SkinModel& drone = pooler.Pool<SkinModel>(skin.DroneModelPrefab());
            drone.AttachTo(carrier.GetTransform(), {0.0f, 3.0f, -1.0f});
            EXPECT_EQ(drone.GetTransform().Parent(), &carrier.GetTransform());
            EXPECT_EQ(drone.GetTransform().LocalPosition(), glm::vec3(0.0f, 3.0f, -1.0f));
            // Both pieces go back before the next variant is pooled, so a variant naming the same
            // prefab can take the instance just freed.
            body.Decommission();
            drone.Decommission();
            EXPECT_FALSE(drone.Object().ActiveInHierarchy());
        }
    EXPECT_EQ(pooler.InUseCount(), 0u);
    // One instance of each model served every variant that wears it.
    EXPECT_EQ(pooler.IdleCount("harvester_body"), 1u);
}

TEST_F(SkinObjectTest, LooksSwitchForFadesAndLockedPreviewsAccessoryIncluded) {
    SkinObject& skin = pooler.Pool<SkinObject>("comet_with_beacon");
    SkinAccessory* beacon = skin.GetSkinAccessory();
    ASSERT_NE(beacon, nullptr);
    EXPECT_EQ(beacon->GetTransform().Parent(), skin._accessoryAttachment);
    // Copied before the first look change, as the reference for what restoring must bring back, in
    // content and order.
    const std::vector<const Engine::Material*> own = skin._renderers[0]->SharedMaterials();
    const Engine::Material locked("locked");
    Engine::MaterialPropertyBlock block;

    struct Step {
        const char* what;
        std::function<void()> act;
        SkinRenderers::Look look;
        const Engine::Material* on; // null: the model's own materials
    };
    // The steps run in order on one skin, each starting from the look the previous one left. The
    // second fade goes from transparent to transparent, and the alpha of 1.0 after the locked step
    // must lead to Default, not back to Locked.
    const Step steps[] = {
        {"fade out", [&] { skin.SetAlpha(block, 0.4f); }, SkinRenderers::Look::Transparent,
         skin._transparentMat},
        {"faded further", [&] { skin.SetAlpha(block, 0.1f); }, SkinRenderers::Look::Transparent,
         skin._transparentMat},
        {"opaque again", [&] { skin.SetAlpha(block, 1.0f); }, SkinRenderers::Look::Default, nullptr},
        {"locked preview", [&] { skin.SetRenderersToLocked(&locked); }, SkinRenderers::Look::Locked, &locked},
        {"a fade clears the lock", [&] { skin.SetAlpha(block, 1.0f); }, SkinRenderers::Look::Default,
         nullptr},
        {"see-through", [&] { skin.SetRenderersToTransparent(); }, SkinRenderers::Look::Transparent,
         skin._transparentMat},
        {"restored", [&] { skin.RestoreRenderers(); }, SkinRenderers::Look::Default, nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(skin.Looks().Current(), step.look);
        EXPECT_EQ(beacon->Looks().Current(), step.look);
        // A null material means the model's own list, which may hold several different materials,
        // so it is compared with the saved copy instead of through AllOn.
        if (step.on) {
            EXPECT_TRUE(AllOn(skin._renderers, step.on));
            EXPECT_TRUE(AllOn(beacon->_renderers, step.on));
        } else {
            EXPECT_EQ(skin._renderers[0]->SharedMaterials(), own);
        }
    }

    // Back to the pool in a locked look: the accessory goes back too, and the next use starts plain.
    skin.SetRenderersToLocked(&locked);
    skin.Decommission();
    EXPECT_EQ(pooler.IdleCount("beacon"), 1u);
    EXPECT_FALSE(skin.Object().ActiveInHierarchy());
    SkinObject& again = pooler.Pool<SkinObject>("comet_with_beacon");
    // The same address shows that the instance was reused, so the Default look below comes from a
    // reset and not from a freshly built model.
    EXPECT_EQ(&again, &skin);
    EXPECT_EQ(again.Looks().Current(), SkinRenderers::Look::Default);
    EXPECT_EQ(again._renderers[0]->SharedMaterials(), own);
    ASSERT_NE(again.GetSkinAccessory(), nullptr);
    EXPECT_EQ(again.GetSkinAccessory()->Looks().Current(), SkinRenderers::Look::Default);
}

} // namespace
