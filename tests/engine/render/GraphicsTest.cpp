/*
 * Turns queued draws into recorded passes and checks the records, using a device that keeps lists
 * instead of drawing. The tests build a DrawScene, queue draws on its Graphics, call Render() and
 * then read back the passes, draws, statistics or uniforms of that frame. Rendering uses up the
 * queue, so a test that renders twice has to queue its draws again, while cameras, lights and
 * culling groups stay registered between frames. Expected counts depend on the fixture's camera,
 * which stands at z = -10 and looks along +z, so anything well below -10 is out of view.
 */
#include "engine/render/Graphics.h"
#include "engine/render/Camera.h"
#include "engine/render/CullingGroup.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/NullRenderDevice.h"

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {
constexpr int kPlantLayer = 12;

// The device is declared before graphics because members are built in declaration order and
// graphics is constructed from it. Its 540 by 960 size is what the viewport checks are worked out
// from.
struct DrawScene {
    NullRenderDevice device{540, 960};
    Graphics graphics{device};
    Camera camera;
    Light light;
    Mesh quad{"quad"};
    Material opaque{"opaque", ShaderKind::Lit, BlendMode::Opaque, {0.2f, 0.8f, 0.2f, 1.0f}};
    Material glass{"glass", ShaderKind::Lit, BlendMode::Transparent, {1, 1, 1, 0.5f}};

    // Quality level 0 keeps shadow passes out, so tests that count all recorded draws see only the
    // cameras' own. A test that wants shadows raises the level itself.
    DrawScene() {
        MeshBuilder b;
        b.AddQuad(glm::mat4(1.0f), {1.0f, 1.0f}, glm::vec4(1.0f));
        quad.SetData(b.Build());
        camera.Position = {0, 0, -10};
        graphics.AddCamera(&camera);
        graphics.AddLight(&light);
        graphics.SetQualityLevel(0);
    }

    // `count` matrices in a row along +x in front of the camera, `dz` further away.
    static std::vector<glm::mat4> Row(int count, float dz = 0.0f) {
        // The tiny spacing keeps even the longest row inside the view: 1023 instances end at x =
        // 1022 * 0.001, about 1.02. A wider row could lose instances to culling and upset the
        // counts.
        std::vector<glm::mat4> m;
        for (int i = 0; i < count; ++i)
            m.push_back(glm::translate(glm::mat4(1.0f), {0.001f * i, 0.0f, dz}));
        return m;
    }

    // Leaves out shadow map draws and returns copies, so a result taken before another Render()
    // still describes the earlier frame.
    std::vector<RecordedDraw> BackBufferDraws() const {
        std::vector<RecordedDraw> out;
        for (const auto& d : device.Draws())
            if (d.Target == PassTarget::BackBuffer) out.push_back(d);
        return out;
    }
};
} // namespace

TEST(Graphics, InstancedDrawOf1023IsOneCallAndMoreIsRefused) {
    DrawScene s;
    auto m = DrawScene::Row(1023);
    // 1023 is the largest count accepted in one call. The arguments after the count are no
    // property block, no shadow casting, shadow receiving on, and the layer.
    s.graphics.DrawMeshInstanced(s.quad, 0, s.opaque, m.data(), 1023, nullptr, false, true, kPlantLayer);
    s.graphics.Render();
    const auto draws = s.BackBufferDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Kind, RecordedDrawKind::Instanced);
    EXPECT_EQ(draws[0].Instances, 1023);
    // A quad is two triangles, so the single call accounts for 2046.
    EXPECT_EQ(draws[0].Triangles, 2u * 1023u);
    EXPECT_EQ(s.device.LastFrameStats().DrawCalls, 1u);

    auto more = DrawScene::Row(1024);
    EXPECT_THROW(s.graphics.DrawMeshInstanced(s.quad, 0, s.opaque, more.data(), 1024, nullptr, false, true,
                                              kPlantLayer),
                 std::invalid_argument);
    // Zero here rests on two things: the earlier Render() emptied the queue, and the refused call
    // added nothing before it threw.
    EXPECT_EQ(s.graphics.QueuedDrawCount(), 0u);
}

TEST(Graphics, BatchesAreCountedPerCallAndOffScreenBatchesAreSkipped) {
    DrawScene s;
    // Three calls give two draws: 1022 and 1 stay separate although together they would fit in one
    // call of 1023, and the 500 at z = -50, 40 units behind the camera, are dropped as a batch.
    auto near = DrawScene::Row(1022);
    auto nearTail = DrawScene::Row(1);
    auto behind = DrawScene::Row(500, -50.0f); // behind the camera
    s.graphics.DrawMeshInstanced(s.quad, 0, s.opaque, near.data(), 1022, nullptr, false, true, kPlantLayer);
    s.graphics.DrawMeshInstanced(s.quad, 0, s.opaque, nearTail.data(), 1, nullptr, false, true, kPlantLayer);
    s.graphics.DrawMeshInstanced(s.quad, 0, s.opaque, behind.data(), 500, nullptr, false, true, kPlantLayer);
    s.graphics.Render();
    const auto draws = s.BackBufferDraws();
    ASSERT_EQ(draws.size(), 2u);
    // Adding the two counts leaves open which batch is drawn first.
    EXPECT_EQ(draws[0].Instances + draws[1].Instances, 1023);
    EXPECT_EQ(s.graphics.QueuedDrawCount(), 0u); // the queue is used up by a frame
    // With nothing queued, this frame must also clear the device's record, which shows that
    // Draws() covers the latest frame only.
    s.graphics.Render();
    EXPECT_TRUE(s.BackBufferDraws().empty());
}

TEST(Graphics, WithoutInstancingEveryVisibleInstanceIsItsOwnDraw) {
    DrawScene s;
    s.device.SetInstancingSupported(false);
    EXPECT_FALSE(s.graphics.SupportsInstancing());
    auto m = DrawScene::Row(10);
    // One matrix of the ten is moved out of view. Without instancing the culling works per
    // instance, so 10 - 1 = 9 draws remain instead of the call being kept or dropped as a whole.
    m[9] = glm::translate(glm::mat4(1.0f), {0, 0, -40}); // behind the camera
    s.graphics.DrawMeshInstanced(s.quad, 0, s.opaque, m.data(), 10, nullptr, false, true, kPlantLayer);
    s.graphics.Render();
    const auto draws = s.BackBufferDraws();
    ASSERT_EQ(draws.size(), 9u);
    for (const auto& d : draws)
        EXPECT_EQ(d.Kind, RecordedDrawKind::Mesh);
}

TEST(Graphics, CamerasDrawOnlyTheirLayersAndTheirOwnDrawsIntoTheirViewports) {
    DrawScene s;
    Camera ui("ui");
    ui.Position = s.camera.Position;
    // The two masks do not overlap: the ui camera sees just the UI layer and the game camera sees
    // everything else, so no draw can be counted in both passes.
    ui.CullingMask = RenderLayer::Bit(RenderLayer::UI);
    // The higher depth makes this camera render second, which is why its pass is expected at index
    // 1.
    ui.Depth = 1.0f;
    // Keeps the colours already drawn by the game camera and resets depth alone, so the second
    // picture is laid over the first.
    ui.Clear = CameraClear::DepthOnly;
    // Fractions of the target: x starts at 0.5 * 540 = 270, and the size is 270 by 0.5 * 960 = 480
    // pixels.
    ui.Viewport = {0.5f, 0.0f, 0.5f, 0.5f};
    s.camera.CullingMask = RenderLayer::Everything & ~RenderLayer::Bit(RenderLayer::UI);
    s.graphics.AddCamera(&ui);
    const glm::mat4 at(1.0f);
    s.graphics.DrawMesh(s.quad, at, s.opaque, kPlantLayer);          // game camera only
    s.graphics.DrawMesh(s.quad, at, s.opaque, RenderLayer::UI);      // ui camera only
    s.graphics.DrawMesh(s.quad, at, s.opaque, kPlantLayer, &ui);     // ui camera, but wrong layer: nobody
    s.graphics.DrawMesh(s.quad, at, s.opaque, RenderLayer::UI, &ui); // ui camera
    s.graphics.Render();

    // Has to be an assertion that stops the test, since the code below indexes two passes and a
    // two-element array by pass number.
    ASSERT_EQ(s.device.Passes().size(), 2u);
    EXPECT_EQ(s.device.Passes()[0].Viewport, glm::ivec4(0, 0, 540, 960));
    EXPECT_TRUE(s.device.Passes()[0].ClearColor);
    EXPECT_EQ(s.device.Passes()[1].Viewport, glm::ivec4(270, 0, 270, 480));
    EXPECT_FALSE(s.device.Passes()[1].ClearColor);
    EXPECT_TRUE(s.device.Passes()[1].ClearDepth);
    int perPass[2] = {0, 0};
    for (const auto& d : s.device.Draws())
        ++perPass[d.Pass];
    EXPECT_EQ(perPass[0], 1);
    // Two draws reach the ui pass: the one on the UI layer without a camera, and the one on that
    // layer aimed at this camera. Naming a camera narrows a draw to it but does not get round its
    // mask.
    EXPECT_EQ(perPass[1], 2);
    EXPECT_FLOAT_EQ(ui.Aspect, 270.0f / 480.0f); // refreshed from the viewport
}

TEST(Graphics, TransparentDrawsComeAfterOpaqueFarthestFirstAndBlocksOverrideColour) {
    DrawScene s;
    MaterialPropertyBlock red;
    red.SetColor(ShaderIds::Color, {1, 0, 0, 0.25f});
    // Queued in an order that is wrong for blending: near glass, far glass, then opaque. Sorting
    // must give z = 5 (opaque), then 8, then 2, because blended surfaces need what lies behind
    // them drawn first.
    s.graphics.DrawMesh(s.quad, glm::translate(glm::mat4(1.0f), {0, 0, 2}), s.glass, 0);
    s.graphics.DrawMesh(s.quad, glm::translate(glm::mat4(1.0f), {0, 0, 8}), s.glass, 0, nullptr, 0, &red);
    s.graphics.DrawMesh(s.quad, glm::translate(glm::mat4(1.0f), {0, 0, 5}), s.opaque, 0);
    s.graphics.Render();
    const auto& d = s.device.Draws();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].Blend, BlendMode::Opaque);
    EXPECT_FLOAT_EQ(d[1].FirstTranslation.z, 8.0f);
    // The block replaces the whole colour, alpha included: 0.25 is recorded rather than the glass
    // material's 0.5. The nearer draw has no block and keeps the material's colour.
    EXPECT_EQ(d[1].Color, glm::vec4(1, 0, 0, 0.25f));
    EXPECT_FLOAT_EQ(d[2].FirstTranslation.z, 2.0f);
    EXPECT_EQ(d[2].Color, s.glass.Color());
}

TEST(Graphics, QualityOneAddsAShadowPassOfCastersOnly) {
    DrawScene s;
    const glm::mat4 at(1.0f);
    auto m = DrawScene::Row(100);
    s.graphics.DrawMesh(s.quad, at, s.opaque, 0, nullptr, 0, nullptr, /*cast*/ true, /*receive*/ true);
    // Casting is off for the instanced batch, so at level 1 the shadow pass may hold one draw, not
    // two.
    s.graphics.DrawMeshInstanced(s.quad, 0, s.opaque, m.data(), 100, nullptr, /*cast*/ false,
                                 /*receive*/ true, kPlantLayer);
    s.graphics.Render();
    EXPECT_EQ(s.device.LastFrameStats().ShadowDrawCalls, 0u);
    EXPECT_FALSE(s.device.LastUniforms().ShadowsOn);

    s.graphics.SetQualityLevel(1);
    // The same draws are queued again because the first Render() consumed them, leaving the
    // quality level as the only difference between the frames.
    s.graphics.DrawMesh(s.quad, at, s.opaque, 0, nullptr, 0, nullptr, true, true);
    s.graphics.DrawMeshInstanced(s.quad, 0, s.opaque, m.data(), 100, nullptr, false, true, kPlantLayer);
    s.graphics.Render();
    EXPECT_EQ(s.device.LastFrameStats().ShadowDrawCalls, 1u);
    // The shadow map has to be filled before the colour pass that samples it, so its draw is first
    // in the record.
    EXPECT_EQ(s.device.Draws().front().Target, PassTarget::ShadowMap);
    EXPECT_TRUE(s.device.LastUniforms().ShadowsOn);
    for (const auto& d : s.BackBufferDraws())
        EXPECT_TRUE(d.ReceiveShadows);

    // No light that casts shadows: no shadow pass even at level 1.
    s.light.CastShadows = false;
    s.graphics.DrawMesh(s.quad, at, s.opaque, 0);
    s.graphics.Render();
    EXPECT_EQ(s.device.LastFrameStats().ShadowDrawCalls, 0u);
}

TEST(Graphics, CullingGroupsFollowTheirCameraEachFrame) {
    DrawScene s;
    // From z = -10, the first sphere is 15 units ahead and the second 10 units behind. Turning the
    // camera half round swaps the two answers.
    BoundingSphere spheres[2] = {{{0, 0, 5}, 1}, {{0, 0, -20}, 1}};
    CullingGroup g;
    g.SetTargetCamera(&s.camera);
    g.SetBoundingSpheres(spheres, 2);
    g.SetBoundingSphereCount(2);
    s.graphics.AddCullingGroup(&g);
    s.graphics.Render();
    EXPECT_TRUE(g.IsVisible(0));
    EXPECT_FALSE(g.IsVisible(1));
    s.camera.Rotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)); // turn round
    // Visibility is worked out again inside Render(), so the turn has no effect on the group until
    // this call.
    s.graphics.Render();
    EXPECT_FALSE(g.IsVisible(0));
    EXPECT_TRUE(g.IsVisible(1));
    // The group was registered by pointer and, being declared after the scene, is destroyed first.
    // Taking it out here keeps graphics from holding a dangling pointer.
    s.graphics.RemoveCullingGroup(&g);
}

TEST(Graphics, SpritesFaceTheCameraAndAreCulled) {
    DrawScene s;
    Material mat("sprite", ShaderKind::Unlit, BlendMode::Transparent);
    SpriteQuad q[2];
    q[0].Center = {0, 0, 5};
    q[1].Center = {0, 0, -30}; // behind
    // Both sprites go in with one call and are culled one by one: the survivor gives one dynamic
    // draw of two triangles, where both would have given four.
    s.graphics.DrawSprites(mat, q, 2, 0);
    s.graphics.Render();
    ASSERT_EQ(s.device.Draws().size(), 1u);
    EXPECT_EQ(s.device.Draws()[0].Kind, RecordedDrawKind::Dynamic);
    EXPECT_EQ(s.device.Draws()[0].Triangles, 2u);
}
