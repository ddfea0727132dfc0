// The CPU cost of drawing the plants of a match, on the null backend.
//
// A field of N plants is laid out tile by tile as generation does it (4 x 4 unit
// tiles of 100 plants, two mesh-and-material pairs in blocks of tiles), so the
// batches are as local as in the game. Six harvesters drive lanes across it at 8
// units per second (60 frames per second): each mows what its 3-unit reel passes
// (about 15 plants per frame in all) and bends every plant within 2.5 units
// (about 700 matrices per frame), and every 600 frames a bonus patch of 100
// plants is planted. One iteration is one frame: the destructions and bends of
// the frame, the rendering group, the after-simulation playback and
// Graphics::Render with the game camera at its closest zoom behind harvester 0.
//
// BM_InstancedPrep keeps the batches in step through the three rendering
// systems. BM_RebuildEveryFrame is the peer: no batch state at all, every
// frame the matrices of all drawn plants are gathered from the entities into
// fresh batches, culled as the batches are: a plant whose sphere is outside
// every camera that draws the plant layer is left out. So the ratio is that of
// keeping batches against rebuilding them, not of culling against none.
//
// Counters: DrawCalls (device draw calls per frame), Batches (instanced draws
// queued per frame), Drawn (instances queued per frame), Removed/Bent/Inserted
// per frame. Both sides must queue the same instances: the peer stops with an
// error when its Drawn differs from the batches'.
#include "engine/app/AppLoop.h"
#include "engine/ecs/EntityCommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/World.h"
#include "engine/particles/ParticleBatcher.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Frustum.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "field/CleanupRemovedRendererSystem.h"
#include "field/InstanceRenderSystem.h"
#include "field/InstancedRenderBatchSet.h"
#include "field/UpdateInstanceRendererSystem.h"
#include "field/components/InsertToInstancedRenderer_Tag.h"
#include "field/components/InstancedMeshData.h"
#include "field/components/Rendering_Tag.h"
#include "field/components/UpdateInstancedRendererTRS_Tag.h"
#include "world/AfterSimulationEntityCommandBufferSystem.h"
#include "world/hybrid_transformations/TRSData.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Field::InstancedMeshData;
using HybridTransformations::TRSData;

constexpr float TileSize = 4.0f;
constexpr int PlantsPerTileSide = 10;
constexpr float Spacing = TileSize / PlantsPerTileSide;
constexpr float FrameTime = 1.0f / 60.0f;
constexpr float HarvesterSpeed = 8.0f;
constexpr float ReelHalfWidth = 1.5f;
constexpr float BendRadius = 2.5f;
constexpr int HarvesterCount = 6;
constexpr int BonusPatchEvery = 600;

// A plant model of a handful of triangles, like the game's crossed quads.
std::unique_ptr<Engine::Mesh> PlantMesh(const char* name) {
    Engine::MeshBuilder b;
    b.AddQuad(glm::rotate(glm::mat4(1.0f), 0.8f, {0, 1, 0}), {0.5f, 0.7f}, glm::vec4(1.0f));
    b.AddQuad(glm::rotate(glm::mat4(1.0f), 2.4f, {0, 1, 0}), {0.5f, 0.7f}, glm::vec4(1.0f));
    return std::make_unique<Engine::Mesh>(name, b.Build());
}

struct Harvester {
    glm::vec2 Position;
    float Direction; // +1 or -1 along z
};

// The entity world, the plants on a grid of cells, the harvesters, the device.
class Match {
public:
    enum class Mode { Batches, Rebuild };

    Match(int plantCount, Mode mode) : _mode(mode) {
        const int tiles = (plantCount + 99) / 100;
        _tilesPerSide = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(tiles))));
        _cellsPerSide = _tilesPerSide * PlantsPerTileSide;
        _side = static_cast<float>(_tilesPerSide) * TileSize;
        _cells.assign(static_cast<std::size_t>(_cellsPerSide) * static_cast<std::size_t>(_cellsPerSide),
                      ECS::Entity::Null());
        _meshes[0] = PlantMesh("wheat");
        _meshes[1] = PlantMesh("barley");
        _materials[0] =
            std::make_unique<Engine::Material>("wheat", Engine::ShaderKind::Lit, Engine::BlendMode::Opaque,
                                               glm::vec4(0.89f, 0.70f, 0.25f, 1.0f));
        _materials[1] =
            std::make_unique<Engine::Material>("barley", Engine::ShaderKind::Lit, Engine::BlendMode::Opaque,
                                               glm::vec4(0.80f, 0.75f, 0.45f, 1.0f));
        _materials[0]->DoubleSided = _materials[1]->DoubleSided = true;
        _graphics.AddCamera(&_camera);
        _graphics.AddLight(&_light);
        _graphics.SetQualityLevel(0);
        _camera.FieldOfView = 36.0f;
        _camera.Aspect = 540.0f / 960.0f;
        _archetype = Em().CreateArchetype<TRSData, Field::Rendering_Tag, Field::InsertToInstancedRenderer_Tag,
                                          InstancedMeshData>();
        if (mode == Mode::Batches) {
            _cleanup = _world.GetOrCreateSystem<Field::Systems::CleanupRemovedRendererSystem>();
            _render = _world.GetOrCreateSystem<Field::Systems::InstanceRenderSystem>();
            _update = _world.GetOrCreateSystem<Field::Systems::UpdateInstanceRendererSystem>();
            _afterSimulation =
                _world.GetOrCreateSystem<EntitiesExt::AfterSimulationEntityCommandBufferSystem>();
        } else {
            _drawn = Em().CreateEntityQuery(
                ECS::EntityQueryBuilder().WithAllRO<Field::Rendering_Tag, InstancedMeshData, TRSData>());
            // Only for the sphere of an instance, worked out as the batches do it.
            for (int kind = 0; kind < 2; ++kind)
                _shapes[kind].Setup(InstancedMeshData{_meshes[kind].get(), _materials[kind].get()},
                                    Field::Systems::InstanceRenderSystem::PlantRenderLayer);
        }
        for (int t = 0; t < tiles; ++t)
            PlantTile(t % _tilesPerSide, t / _tilesPerSide);
        for (int h = 0; h < HarvesterCount; ++h) {
            const float lane = (static_cast<float>(h) + 0.5f) / HarvesterCount * _side;
            _harvesters.push_back({{lane, h % 2 == 0 ? 1.0f : _side - 1.0f}, h % 2 == 0 ? 1.0f : -1.0f});
        }
        _alive = tiles * 100;
        _initial = _alive;
        Frame(); // takes every plant into the batches
    }

    // One frame of a match.
    void Frame() {
        ++_frame;
        _removed = _bent = _inserted = 0;
        MoveHarvesters();
        if (_frame % BonusPatchEvery == 0) {
            PlantTile(static_cast<int>(_frame / BonusPatchEvery) % _tilesPerSide,
                      (_frame / BonusPatchEvery / 7) % _tilesPerSide);
        }
        // The bends' tag additions, as the end-of-simulation playback brings them, then
        // the plants collected this frame (the after-simulation playback of the previous frame).
        if (_tagBuffer) _tagBuffer->Playback(Em());
        for (ECS::Entity e : _mown) {
            Em().DestroyEntity(e);
            if (_mode == Mode::Rebuild) Em().RemoveComponent<InstancedMeshData>(e);
            --_alive;
            ++_removed;
        }
        _mown.clear();
        if (_mode == Mode::Batches) {
            _cleanup->Update();
            _render->Update();
            _update->Update();
            _afterSimulation->Update();
        } else {
            Rebuild();
        }
        _graphics.Render();
    }

    bool NeedsReplanting() const { return _alive < _initial * 95 / 100; }
    // Plants every empty cell again (outside the timed part).
    void Replant() {
        for (int t = 0; t < _tilesPerSide * _tilesPerSide; ++t)
            PlantTile(t % _tilesPerSide, t / _tilesPerSide, true);
    }

    int Removed() const { return _removed; }
    int Bent() const { return _bent; }
    int Inserted() const { return _inserted; }
    std::uint32_t DrawCalls() const { return _device.LastFrameStats().DrawCalls; }
    int Batches() const { return _render ? _render->LastSubmittedDraws() : _lastRebuildDraws; }
    int Drawn() const { return _render ? _render->LastSubmittedInstances() : _lastRebuildInstances; }

private:
    ECS::EntityManager& Em() { return _world.GetEntityManager(); }

    // One tile of 100 plants; the kind changes every 8 x 8 tiles. With onlyEmpty,
    // only the cells mown since are planted again.
    void PlantTile(int tx, int tz, bool onlyEmpty = false) {
        const int kind = ((tx / 8) + (tz / 8)) % 2;
        for (int j = 0; j < PlantsPerTileSide; ++j)
            for (int i = 0; i < PlantsPerTileSide; ++i) {
                const int gx = tx * PlantsPerTileSide + i, gz = tz * PlantsPerTileSide + j;
                ECS::Entity& cell = _cells[Cell(gx, gz)];
                if (Em().Exists(cell)) {
                    if (onlyEmpty) continue;
                    // A bonus patch replaces what stands there.
                    Em().DestroyEntity(cell);
                    if (_mode == Mode::Rebuild) Em().RemoveComponent<InstancedMeshData>(cell);
                    --_alive;
                }
                const ECS::Entity e = Em().CreateEntity(_archetype);
                Em().SetSharedComponent(e, InstancedMeshData{_meshes[kind].get(), _materials[kind].get()});
                Em().SetComponentData(e, TRSData{Upright(gx, gz)});
                cell = e;
                ++_alive;
                ++_inserted;
            }
    }

    glm::mat4 Upright(int gx, int gz) const {
        const glm::vec3 p((static_cast<float>(gx) + 0.5f) * Spacing, 0.0f,
                          (static_cast<float>(gz) + 0.5f) * Spacing);
        return glm::rotate(glm::translate(glm::mat4(1.0f), p), static_cast<float>((gx * 7 + gz * 13) % 360),
                           {0, 1, 0});
    }
    std::size_t Cell(int gx, int gz) const {
        return static_cast<std::size_t>(gz) * static_cast<std::size_t>(_cellsPerSide) +
               static_cast<std::size_t>(gx);
    }

    void MoveHarvesters() {
        ECS::EntityCommandBuffer& tags = TagBuffer();
        for (Harvester& h : _harvesters) {
            const float from = h.Position.y;
            h.Position.y += h.Direction * HarvesterSpeed * FrameTime;
            if (h.Position.y < 0.5f || h.Position.y > _side - 0.5f) {
                // Turn into the next lane.
                h.Direction = -h.Direction;
                h.Position.x = std::fmod(h.Position.x + 2.0f * ReelHalfWidth, _side);
                h.Position.y = std::clamp(h.Position.y, 0.5f, _side - 0.5f);
            }
            const float lo = std::min(from, h.Position.y), hi = std::max(from, h.Position.y);
            const int x0 = std::max(0, static_cast<int>((h.Position.x - BendRadius) / Spacing));
            const int x1 =
                std::min(_cellsPerSide - 1, static_cast<int>((h.Position.x + BendRadius) / Spacing));
            const int z0 = std::max(0, static_cast<int>((lo - BendRadius) / Spacing));
            const int z1 = std::min(_cellsPerSide - 1, static_cast<int>((hi + BendRadius) / Spacing));
            for (int gz = z0; gz <= z1; ++gz)
                for (int gx = x0; gx <= x1; ++gx) {
                    ECS::Entity& cell = _cells[Cell(gx, gz)];
                    if (!Em().Exists(cell)) continue;
                    const glm::vec2 p((static_cast<float>(gx) + 0.5f) * Spacing,
                                      (static_cast<float>(gz) + 0.5f) * Spacing);
                    const bool underReel =
                        std::abs(p.x - h.Position.x) < ReelHalfWidth && p.y >= lo && p.y < hi;
                    if (underReel) {
                        _mown.push_back(cell);
                        cell = ECS::Entity::Null();
                        continue;
                    }
                    const glm::vec2 d = p - h.Position;
                    if (glm::dot(d, d) > BendRadius * BendRadius) continue;
                    const glm::vec3 away =
                        glm::normalize(glm::vec3(d.x, 0.0f, d.y) + glm::vec3(1e-4f, 0.0f, 0.0f));
                    const glm::mat4 bent =
                        glm::rotate(Upright(gx, gz), 0.4f, glm::cross(glm::vec3(0, 1, 0), away));
                    Em().SetComponentData(cell, TRSData{bent});
                    if (_mode == Mode::Batches)
                        tags.AddComponent<Field::UpdateInstancedRendererTRS_Tag>(cell);
                    ++_bent;
                }
        }
        const Harvester& followed = _harvesters[0];
        const glm::vec3 target(followed.Position.x, 0.0f, followed.Position.y);
        _camera.Position = target + glm::vec3(0.0f, 36.0f, -20.0f);
        _camera.LookAt(target);
    }

    ECS::EntityCommandBuffer& TagBuffer() {
        if (!_tagBuffer) _tagBuffer = std::make_unique<ECS::EntityCommandBuffer>();
        return *_tagBuffer;
    }

    // The peer: every frame, the matrices of all drawn plants that some view sees
    // into fresh batches of 1022.
    void Rebuild() {
        for (auto& m : _gathered)
            m.clear();
        _views.clear();
        const Engine::LayerMask layer =
            Engine::RenderLayer::Bit(Field::Systems::InstanceRenderSystem::PlantRenderLayer);
        for (const Engine::Camera* c : _graphics.Cameras())
            if (c->Enabled && (c->CullingMask & layer) != 0) _views.push_back(c->ViewFrustum());
        _drawn.ForEachChunk([&](ECS::ArchetypeChunk chunk, int) {
            // One mesh-and-material pair per chunk: the shared value.
            const auto data = Em().GetSharedComponentByIndex<InstancedMeshData>(
                chunk.GetSharedComponentIndex<InstancedMeshData>());
            const int kind = data.Mesh == _meshes[0].get() ? 0 : 1;
            for (const TRSData& t : chunk.GetComponents<const TRSData>()) {
                const Engine::BoundingSphere sphere = _shapes[kind].InstanceBounds(t.Value);
                for (const Engine::Frustum& view : _views)
                    if (view.Intersects(sphere)) {
                        _gathered[kind].push_back(t.Value);
                        break;
                    }
            }
        });
        _lastRebuildInstances = static_cast<int>(_gathered[0].size() + _gathered[1].size());
        const std::size_t before = _graphics.QueuedDrawCount();
        for (int kind = 0; kind < 2; ++kind) {
            const auto& m = _gathered[kind];
            for (std::size_t first = 0; first < m.size(); first += 1022)
                _graphics.DrawMeshInstanced(*_meshes[kind], 0, *_materials[kind], m.data() + first,
                                            static_cast<int>(std::min<std::size_t>(1022, m.size() - first)),
                                            nullptr, false, true,
                                            Field::Systems::InstanceRenderSystem::PlantRenderLayer);
        }
        _lastRebuildDraws = static_cast<int>(_graphics.QueuedDrawCount() - before);
    }

    Mode _mode;
    ECS::World _world{"render bench"};
    Engine::NullRenderDevice _device{540, 960};
    Engine::Graphics _graphics{_device};
    Engine::Camera _camera;
    Engine::Light _light;
    std::unique_ptr<Engine::Mesh> _meshes[2];
    std::unique_ptr<Engine::Material> _materials[2];
    ECS::EntityArchetype _archetype;
    Field::Systems::CleanupRemovedRendererSystem* _cleanup = nullptr;
    Field::Systems::InstanceRenderSystem* _render = nullptr;
    Field::Systems::UpdateInstanceRendererSystem* _update = nullptr;
    EntitiesExt::AfterSimulationEntityCommandBufferSystem* _afterSimulation = nullptr;
    std::unique_ptr<ECS::EntityCommandBuffer> _tagBuffer;
    ECS::EntityQuery _drawn;
    std::vector<glm::mat4> _gathered[2];
    Field::InstancedRenderBatchSet _shapes[2];
    std::vector<Engine::Frustum> _views;
    int _lastRebuildDraws = 0;
    int _lastRebuildInstances = 0;

    int _tilesPerSide = 0, _cellsPerSide = 0;
    float _side = 0.0f;
    std::vector<ECS::Entity> _cells;
    std::vector<ECS::Entity> _mown;
    std::vector<Harvester> _harvesters;
    long long _frame = 0;
    int _alive = 0, _initial = 0;
    int _removed = 0, _bent = 0, _inserted = 0;
};

void RunMatch(benchmark::State& state, Match::Mode mode) {
    if (mode == Match::Mode::Rebuild) {
        // The same frames on the batches must queue the same instances. One match at a time: the
        // rendering systems draw on the current graphics.
        std::vector<int> expected;
        {
            Match batches(static_cast<int>(state.range(0)), Match::Mode::Batches);
            for (int frame = 0; frame < 120; ++frame) {
                batches.Frame();
                expected.push_back(batches.Drawn());
            }
        }
        Match peer(static_cast<int>(state.range(0)), mode);
        for (int frame = 0; frame < 120; ++frame) {
            peer.Frame();
            if (peer.Drawn() != expected[static_cast<std::size_t>(frame)] || peer.Drawn() == 0) {
                state.SkipWithError("the peer and the batches do not draw the same plants");
                return;
            }
        }
    }
    Match match(static_cast<int>(state.range(0)), mode);
    double draws = 0, batches = 0, drawn = 0, removed = 0, bent = 0, inserted = 0;
    for (auto _ : state) {
        match.Frame();
        draws += match.DrawCalls();
        batches += match.Batches();
        drawn += match.Drawn();
        removed += match.Removed();
        bent += match.Bent();
        inserted += match.Inserted();
        if (match.NeedsReplanting()) {
            state.PauseTiming();
            match.Replant();
            match.Frame();
            state.ResumeTiming();
        }
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["DrawCalls"] = draws / frames;
    state.counters["Batches"] = batches / frames;
    state.counters["Drawn"] = drawn / frames;
    state.counters["Removed"] = removed / frames;
    state.counters["Bent"] = bent / frames;
    state.counters["Inserted"] = inserted / frames;
}

void BM_InstancedPrep(benchmark::State& state) {
    RunMatch(state, Match::Mode::Batches);
}
void BM_RebuildEveryFrame(benchmark::State& state) {
    RunMatch(state, Match::Mode::Rebuild);
}

BENCHMARK(BM_InstancedPrep)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildEveryFrame)->Arg(100000)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- particles
//
// Effects at their busiest: 5,000 live particles in 20 looping emitters (cone
// shapes, gravity, drag, colour and size over life), half of them drawing with
// one material and half with another, spread over the view of a camera. One
// iteration is one frame: every emitter simulates 1/60 s (emitting as many as
// die) and the batcher builds the frame's quads. BM_ParticlesRendered also
// hands them to Graphics and renders on the null device, so its DrawCalls
// counter is the particles' draw calls per frame. Counters: Live (particles
// alive), PerParticle (frame time per live particle), Batches.
class ParticleScene {
public:
    static constexpr int Emitters = 20;
    static constexpr int PerEmitter = 250;

    ParticleScene() : _graphics(_device), _batcher(_graphics) {
        _graphics.SetQualityLevel(0);
        Engine::SceneObject& cam = _scene.CreateObject("Camera");
        cam.GetTransform().SetPosition({0.0f, 30.0f, -30.0f});
        cam.GetTransform().LookAt({0.0f, 0.0f, 0.0f});
        cam.AddComponent<Engine::CameraComponent>();
        Engine::Particles::ParticleSystemSettings s;
        s.Looping = true;
        s.Duration = 1.0f;
        s.StartLifetime = {1.5f, 2.5f};
        s.RateOverTime = PerEmitter / 2.0f; // mean lifetime 2 s: PerEmitter alive
        s.StartSpeed = {3.0f, 6.0f};
        s.StartSize = {0.2f, 0.5f};
        s.AngularVelocity = {-3.0f, 3.0f};
        s.Gravity = {0.0f, -9.0f, 0.0f};
        s.Drag = 1.0f;
        s.ColorMode = Engine::Particles::StartColorMode::RandomFromGradient;
        s.StartGradient =
            Engine::Particles::ColorGradient::FromColors({{1, 0.9f, 0.5f, 1}, {0.9f, 0.4f, 0.1f, 1}});
        s.ColorOverLife = Engine::Particles::ColorGradient(
            {{0.0f, {1, 1, 1, 1}}, {0.7f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}});
        s.SizeOverLife = Engine::Particles::Curve::Linear(1.0f, 0.4f);
        s.Shape.Kind = Engine::Particles::ShapeKind::Cone;
        s.MaxParticles = PerEmitter * 2;
        for (int i = 0; i < Emitters; ++i) {
            Engine::SceneObject& o = _scene.CreateObject("Emitter");
            o.GetTransform().SetPosition(
                {static_cast<float>(i % 5) * 4.0f - 8.0f, 0.0f, static_cast<float>(i / 5) * 4.0f - 6.0f});
            auto& ps = o.AddComponent<Engine::Particles::ParticleSystem>();
            s.Seed = static_cast<std::uint32_t>(i + 1);
            ps.Configure(s);
            if (i % 2) ps.RenderMaterial = &_sparks;
            ps.Play();
            _systems.push_back(&ps);
        }
        for (int f = 0; f < 240; ++f) // into the steady state
            Simulate();
    }

    void Simulate() {
        for (Engine::Particles::ParticleSystem* ps : _systems)
            ps->Simulate(1.0f / 60.0f);
    }
    void Frame(bool render) {
        Simulate();
        if (render) {
            _graphics.Render(); // the batcher is a render source: it builds and submits the quads
        } else {
            _batcher.BuildBatches();
        }
    }
    int Live() const {
        int n = 0;
        for (const Engine::Particles::ParticleSystem* ps : _systems)
            n += ps->ParticleCount();
        return n;
    }
    std::size_t Batches() const { return _batcher.BatchCount(); }
    std::uint32_t DrawCalls() const { return _device.LastFrameStats().DrawCalls; }

private:
    Engine::AppLoop _loop;
    Engine::Scene _scene{_loop};
    Engine::NullRenderDevice _device;
    Engine::Graphics _graphics;
    Engine::Particles::ParticleBatcher _batcher;
    Engine::Material _sparks{"sparks", Engine::ShaderKind::Unlit, Engine::BlendMode::Transparent};
    std::vector<Engine::Particles::ParticleSystem*> _systems;
};

void RunParticles(benchmark::State& state, bool render) {
    ParticleScene scene;
    double live = 0.0, draws = 0.0, batches = 0.0;
    for (auto _ : state) {
        scene.Frame(render);
        live += scene.Live();
        draws += scene.DrawCalls();
        batches += static_cast<double>(scene.Batches());
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["Live"] = live / frames;
    state.counters["Batches"] = batches / frames;
    if (render) state.counters["DrawCalls"] = draws / frames;
    // CPU time per live particle (seconds, shown with an SI prefix).
    state.counters["PerParticle"] =
        benchmark::Counter(live, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Particles(benchmark::State& state) {
    RunParticles(state, false);
}
void BM_ParticlesRendered(benchmark::State& state) {
    RunParticles(state, true);
}

BENCHMARK(BM_Particles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticlesRendered)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv,
                                       {{"BM_InstancedPrep/100000", "BM_RebuildEveryFrame/100000", 0.0}});
}
