/*
 * Builds the effect objects under a harvester and wires them to its machine, wreck and skin. Equip
 * runs once at setup; afterwards the pieces work by themselves, driven by harvest feedback, the
 * invincibility event, the explosion and mesh changes. Emitters are grouped into two
 * ParticleObjects, one for crops and one for the wreck, so that each group can be handled as a
 * single effect. The engine part is separate, so a skin can also get one without a harvester.
 */
#include "presentation/HarvesterEffects.h"

#include "engine/particles/ParticleObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "harvesters/HarvesterExplosion.h"
#include "harvesters/HarvesterMachine.h"
#include "presentation/EnginePartSeat.h"
#include "presentation/HarvestParticles.h"
#include "presentation/InvincibilityBlinker.h"
#include "progress/EffectsContent.h"
#include "progress/EngineAnimation.h"
#include "progress/GameContent.h"
#include "progress/SkinObject.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

namespace Presentation {

namespace {

// Puts each emitter on a child object of its own, so one parent can carry many and they move with
// it.
Engine::Particles::ParticleSystem& AddEmitter(Engine::Scene& scene, Engine::SceneObject& parent,
                                              const char* name,
                                              const Engine::Particles::ParticleSystemSettings& settings) {
    Engine::SceneObject& obj = scene.CreateObject(name, &parent);
    auto& ps = obj.AddComponent<Engine::Particles::ParticleSystem>();
    ps.Configure(settings);
    return ps;
}

} // namespace

// Does nothing on an object without a machine. There is no check for earlier equipment, so a
// second call would add a second set of objects and components.
void HarvesterEffects::Equip(Engine::SceneObject& harvester, const Progress::GameContent& content,
                             const Engine::ModelLibrary* models) {
    auto* machine = harvester.GetComponent<Harvesters::HarvesterMachine>();
    if (!machine) return;
    Engine::Scene& scene = harvester.GetScene();
    const Progress::EffectsContent& fx = content.Effects;

    // Cut crop flies up and out ahead of the reel.
    Engine::SceneObject& burst = scene.CreateObject("HarvestParticles", &harvester);
    // Tips the root's up axis towards +z: 25 degrees about x turns (0, 1, 0) into about (0, 0.91,
    // 0.42), so the burst still goes mostly upwards.
    burst.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(25.0f), glm::vec3(1, 0, 0)));
    auto& particles = burst.AddComponent<HarvestParticles>();
    auto& cropFx = burst.AddComponent<Engine::Particles::ParticleObject>();
    particles.m_Root = &burst.GetTransform();
    for (const auto& [crop, emitter] : fx.HarvestEmitters) {
        const Progress::PlantData* plant = content.FindPlant(crop);
        // A crop the content does not know is skipped before an emitter is created for it.
        if (!plant) continue;
        Engine::Particles::ParticleSystem& ps = AddEmitter(scene, burst, "CropEmitter", *fx.Emitter(emitter));
        // The same emitter goes into two lists: this one picks it by crop, while the one in cropFx
        // lets all crops be cleared together on disable.
        particles.m_PlantEmitters.push_back({plant, &ps});
        cropFx._ps.push_back(&ps);
    }
    // Comes after the loop, when the effect's list of emitters is complete.
    cropFx.CaptureEmissionStates();
    particles._effect = &cropFx;
    // Awake builds the lookup from whatever the list holds at that moment, which may be nothing if
    // it ran when the component was added. Without this call the crops added above could be
    // missing and show no burst.
    particles.BuildLookup();
    // The machine's feedback becomes the particles, so the feedback from its settings is chained
    // behind them; otherwise the gathering sound calls would end here.
    particles._soundFeedback = machine->GetSettings().HarvestParticles;
    machine->SetHarvestFeedback(&particles);

    auto& blinker = harvester.AddComponent<InvincibilityBlinker>();
    blinker._invincibilityCycles = fx.Blink.Cycles;
    blinker._invMinAlpha = fx.Blink.MinAlpha;
    blinker._invMaxAlpha = fx.Blink.MaxAlpha;
    // Connects the blinker to this machine's invincibility event and alpha. The cycle count and
    // alpha limits are read when a blink starts, not here.
    blinker.Bind(*machine);

    // The wreck's fire, smoke and debris: one effect, moved to the blast with every death.
    Harvesters::HarvesterExplosion& wreck = machine->ExplosionModel();
    Engine::SceneObject& blast = scene.CreateObject("WreckParticles", &wreck.Object());
    auto& blastFx = blast.AddComponent<Engine::Particles::ParticleObject>();
    Engine::SceneObject* wheels = nullptr;
    for (const Progress::EffectsContent::WreckEmitter& e : fx.Wreck) {
        Engine::SceneObject* parent = &blast;
        if (e.Wheels) {
            // Created at the first wheel emitter and shared by the rest: with five wreck emitters
            // of which two are for wheels, one WheelDebris object holds those two and the other
            // three sit directly under the blast. A wreck without wheel emitters gets no such
            // object.
            if (!wheels) {
                wheels = &scene.CreateObject("WheelDebris", &blast);
                wreck._wheelsParticles.push_back(wheels);
            }
            parent = wheels;
        }
        auto& ps = AddEmitter(scene, *parent, "WreckEmitter", *fx.Emitter(e.Emitter));
        // Wheel emitters join the same effect as the others, although their parent differs.
        blastFx._ps.push_back(&ps);
        if (e.SkinColors) wreck._applyColorsToParticles.push_back(&ps);
    }
    blastFx.CaptureEmissionStates();
    wreck._blastParticles = &blastFx;

    Engine::SceneObject* skin = machine->GetSettings().SkinObject;
    Engine::MeshRenderer* body = machine->GetSettings().SkinRenderer;
    // EquipEnginePart returns the bob without starting it, so a harvester's is started here; other
    // callers decide for themselves.
    if (skin && body)
        if (Progress::EngineAnimation* bob = EquipEnginePart(*skin, *body, fx, models)) bob->StartAnim();
}

Progress::EngineAnimation* HarvesterEffects::EquipEnginePart(Engine::SceneObject& skin,
                                                             Engine::MeshRenderer& body,
                                                             const Progress::EffectsContent& fx,
                                                             const Engine::ModelLibrary* models) {
    const Engine::Model* engineModel = models ? models->Find(EngineModel) : nullptr;
    if (!engineModel) return nullptr;
    // The part hangs under the body, while the bob and the seat are components of the skin. Its
    // local position is therefore relative to the body's object, and a point found on the body's
    // mesh can be used directly as that position.
    Engine::SceneObject& part = skin.GetScene().CreateObject("EnginePart", &body.Object());
    part.GetTransform().SetLocalPosition(fx.EngineBob.PartPosition);
    auto& renderer = part.AddComponent<Engine::MeshRenderer>();
    renderer.SetModel(*engineModel);
    renderer.Layer = body.Layer;
    // A small part on top of the body: its shadow would cost a draw call per harvester for nothing seen.
    renderer.CastShadows = false;
    auto& bob = skin.AddComponent<Progress::EngineAnimation>();
    bob._target = &part.GetTransform();
    // A provisional rest pose, equal to the part's starting position. Once the seat finds a spot
    // on the body's mesh it overwrites both, so they stay in step.
    bob._initialLocalPos = fx.EngineBob.PartPosition;
    bob._yPos = fx.EngineBob.YPos;
    bob._power = fx.EngineBob.Power;
    bob._period = fx.EngineBob.Period;
    auto& seat = skin.AddComponent<EnginePartSeat>();
    seat._body = &body;
    seat._part = &part;
    seat._animation = &bob;
    // A plain skin object works without this; a SkinObject also needs the bob, to start and stop
    // it, and the part's renderer in its list.
    if (auto* skinObject = skin.GetComponent<Progress::SkinObject>()) {
        skinObject->_engineAnimation = &bob;
        skinObject->_partRenderers.push_back(&renderer);
    }
    return &bob;
}

} // namespace Presentation
