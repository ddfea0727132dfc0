/*
 * Runs scene objects with camera, light, mesh and sprite components through Graphics and checks
 * what reaches the recording device. A World holds the loop, device, graphics and scene; tests add
 * components to objects, call Render() directly without running a frame of the loop, and inspect
 * the draws or uniforms. Changes to transforms, activity, materials or property blocks between two
 * renders must show in the next one.
 */
#include "engine/app/AppLoop.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Graphics.h"
#include "engine/render/LightComponent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Two boxes in two slots, red "body" and blue "trim" one unit above it. Each slot is drawn
// separately, so one visible renderer accounts for two draws.
const char* kTwoSlots = R"({"slots":[{"name":"body","color":"#FF0000"},{"name":"trim","color":"#0000FF"}],
  "primitives":[{"type":"box","slot":"body","size":[1,1,1]},{"type":"box","slot":"trim","position":[0,1,0],"size":[1,1,1]}]})";

// Loop comes before scene and device before graphics, since the later member is constructed from
// the earlier one. Nothing here hands the components to graphics: adding them to an object is
// enough for Render() to pick them up.
struct World {
    AppLoop loop;
    NullRenderDevice device;
    Graphics graphics{device};
    Scene scene{loop};
    std::unique_ptr<Model> model = ModelLibrary::Parse(kTwoSlots, "two.json", "two");
    CameraComponent* camera = nullptr;

    World() {
        SceneObject& camObj = scene.CreateObject("GameCamera");
        camObj.GetTransform().SetPosition({0, 5, -10});
        // The camera stands above and in front of the origin and looks down at it, so objects
        // spawned at the origin are in view.
        camObj.GetTransform().LookAt({0, 0, 0});
        camera = &camObj.AddComponent<CameraComponent>();
        graphics.SetQualityLevel(0);
    }
    // Renderers share the World's one model; the renderer returned belongs to its scene object.
    MeshRenderer& Spawn(const glm::vec3& at) {
        SceneObject& o = scene.CreateObject("thing");
        o.GetTransform().SetPosition(at);
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetModel(*model);
        return r;
    }
};
} // namespace

TEST(RendererComponents, DrawWhileActiveOneCallPerSlotWithBlocksAndSwaps) {
    World w;
    MeshRenderer& r = w.Spawn({0, 0, 0});
    w.graphics.Render();
    ASSERT_EQ(w.device.Draws().size(), 2u);
    EXPECT_EQ(w.device.Draws()[0].Color, glm::vec4(1, 0, 0, 1));

    // A slot block beats the renderer-wide block, which beats the material.
    MaterialPropertyBlock green, white;
    green.SetColor(ShaderIds::Color, {0, 1, 0, 1});
    white.SetColor(ShaderIds::Color, {1, 1, 1, 0.5f});
    // The call without a slot covers the whole renderer and the next one only slot 1, so slot 0
    // should come out white with alpha 0.5 and slot 1 green.
    r.SetPropertyBlock(white);
    r.SetPropertyBlock(green, 1);
    w.graphics.Render();
    ASSERT_EQ(w.device.Draws().size(), 2u);
    // The colours are looked up in a list because the order of the two draws is not part of what
    // is checked here.
    std::vector<glm::vec4> colours{w.device.Draws()[0].Color, w.device.Draws()[1].Color};
    EXPECT_NE(std::find(colours.begin(), colours.end(), glm::vec4(1, 1, 1, 0.5f)), colours.end());
    EXPECT_NE(std::find(colours.begin(), colours.end(), glm::vec4(0, 1, 0, 1)), colours.end());
    // Called without a slot, yet the renderer must report no block at all afterwards, the one on
    // slot 1 included.
    r.ClearPropertyBlock();
    EXPECT_FALSE(r.HasPropertyBlock());

    Material fade("fade", ShaderKind::Lit, BlendMode::Transparent, {1, 1, 1, 0.3f});
    // Replaces the material in both slots with one call, so both recorded draws have to turn
    // transparent.
    r.SetAllSharedMaterials(&fade);
    w.graphics.Render();
    for (const auto& d : w.device.Draws())
        EXPECT_EQ(d.Blend, BlendMode::Transparent);

    r.Object().SetActive(false);
    w.graphics.Render();
    EXPECT_TRUE(w.device.Draws().empty());
    // Switched on again before the move, so the empty result below comes from culling and not from
    // the object being inactive.
    r.Object().SetActive(true);
    r.Object().GetTransform().SetPosition({0, 0, -40}); // behind the camera
    w.graphics.Render();
    EXPECT_TRUE(w.device.Draws().empty());
}

TEST(RendererComponents, CameraFollowsItsTransformAndLightItsForward) {
    World w;
    w.Spawn({0, 0, 0});
    SceneObject& sun = w.scene.CreateObject("Sun");
    // The small z keeps the forward just off the exact vertical. It changes the direction by about
    // 0.0001, well inside the tolerance of 0.001 used below.
    sun.GetTransform().SetForward({0, -1, 0.0001f});
    auto& light = sun.AddComponent<LightComponent>();
    light.Settings().Color = glm::vec3(0.5f);
    w.graphics.Render();
    EXPECT_EQ(w.device.LastUniforms().LightCount, 1);
    EXPECT_NEAR(w.device.LastUniforms().Lights[0].Direction.y, -1.0f, 1e-3f);
    EXPECT_EQ(w.device.Draws().size(), 2u);

    // Turn the camera's object away: the same renderers are now out of view.
    w.camera->Object().GetTransform().LookAt({0, 5, -20});
    w.graphics.Render();
    EXPECT_TRUE(w.device.Draws().empty());
    // The camera stands at (0, 5, -10) and its target at (0, 5, -20), so the view runs straight
    // along -z. The camera's forward has taken this over from the transform by the time the frame
    // is rendered.
    EXPECT_NEAR(w.camera->GetCamera().Forward().z, -1.0f, 1e-3f);

    w.camera->Settings().Enabled = false;
    // Turned back to the origin so that the boxes would be visible again; the empty result can
    // then only come from the Enabled flag.
    w.camera->Object().GetTransform().LookAt({0, 0, 0});
    w.graphics.Render();
    EXPECT_TRUE(w.device.Draws().empty()); // a switched-off camera draws nothing
}

TEST(RendererComponents, SpriteRendererUsesItsPictureAndBlockColour) {
    World w;
    SceneObject& o = w.scene.CreateObject("pickup");
    auto& s = o.AddComponent<SpriteRenderer>();
    Material mat("sprite", ShaderKind::Unlit, BlendMode::Transparent, {1, 1, 1, 1});
    Texture tex("icon", 4, 4, TextureFormat::Rgba8);
    s.SetSharedMaterial(&mat);
    s.Picture = {&tex, {0, 0, 0.5f, 0.5f}};
    MaterialPropertyBlock b;
    // The material is plain white, so a blue draw proves that the block's colour was used.
    b.SetColor(ShaderIds::Color, {0, 0, 1, 1});
    s.SetPropertyBlock(b);
    w.graphics.Render();
    ASSERT_EQ(w.device.Draws().size(), 1u);
    EXPECT_EQ(w.device.Draws()[0].TextureId, tex.Id());
    EXPECT_EQ(w.device.Draws()[0].Color, glm::vec4(0, 0, 1, 1));
}

TEST(RendererComponents, SpriteOverlaysShareTheMainPicturesDrawAndTextureMode) {
    World w;
    SceneObject& o = w.scene.CreateObject("badge");
    auto& s = o.AddComponent<SpriteRenderer>();
    Material mat("sprite", ShaderKind::Unlit, BlendMode::Transparent, {1, 1, 1, 1});
    Texture atlas("glyphs", 8, 8, TextureFormat::Alpha8);
    s.SetSharedMaterial(&mat);
    s.Picture = {&atlas, {0, 0, 0.5f, 0.5f}};
    s.Mode = TextureMode::DistanceField;
    s.Overlays[0].Size = {0.5f, 0.5f};
    s.Overlays[1].Size = {0.3f, 0.3f};
    // This offset has a length of about 2.83, the root of 2 * 2 + 2 * 2, so a culling sphere
    // around the object must reach beyond 2.5 to include the overlay. Otherwise the sprite could
    // be culled while the overlay was still on screen.
    s.Overlays[1].Offset = {2.0f, 2.0f};
    // Only the counted overlays are drawn: one quad (two triangles) for each, after the main one.
    for (const int count : {0, 2}) {
        s.OverlayCount = count;
        w.graphics.Render();
        // Overlays are merged into the main picture's draw, so the number of draws stays at one
        // and only the triangles grow: 2 with no overlays, 2 * (1 + 2) = 6 with two.
        ASSERT_EQ(w.device.Draws().size(), 1u) << count;
        const RecordedDraw& d = w.device.Draws()[0];
        EXPECT_EQ(d.Kind, RecordedDrawKind::Dynamic);
        EXPECT_EQ(d.Mode, TextureMode::DistanceField);
        EXPECT_EQ(d.TextureId, atlas.Id());
        EXPECT_EQ(d.Triangles, 2u * (1u + static_cast<unsigned>(count)));
    }
    // The shifted overlay widens the culling sphere.
    EXPECT_GT(s.WorldBounds().Radius, 2.5f);
}
