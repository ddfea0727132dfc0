/*
 * Builds the field root and one manager object, fills the components while that object is
 * inactive, then activates it. The returned GameFlow only points at the components.
 */
#include "core/GameFlow.h"

#include "core/CleanupSystem.h"
#include "core/GameManager.h"
#include "core/IngameManager.h"
#include "core/PauseSystem.h"
#include "engine/ecs/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Core {

GameFlow GameFlow::Create(Engine::Scene& scene, const GameFlowSettings& settings) {
    Engine::SceneObject& fieldRoot = scene.CreateObject(PlayFieldRootName);
    Engine::SceneObject& obj = scene.CreateObject(ObjectName);
    // Inactive while the fields are filled in, so each manager wakes with them set.
    obj.SetActive(false);

    GameFlow flow;
    flow.Manager = &obj.AddComponent<GameManager>();
    flow.Manager->_levelsSettings = settings.Levels;
    flow.Manager->_keepLogOutput = settings.KeepLogOutput;
    flow.Manager->_ingameLight = settings.IngameLight;
    flow.Manager->_uiLight = settings.UILight;

    flow.Ingame = &obj.AddComponent<IngameManager>();
    flow.Ingame->playFieldRoot = fieldRoot.Id();
    flow.Ingame->_levelsSettings = settings.Levels;

    flow.Leaderboard = &obj.AddComponent<Matchmaker>();
    flow.Leaderboard->SetPlayerReader(settings.Players);

    flow.Pause = &obj.AddComponent<PauseSystem>();

    // Only an existing cleanup system is wired, so it has to be created before this call. Without
    // it the step is skipped, and a cleanup system that gets no pooler leaves pooled objects
    // alone.
    if (ECS::World* world = ECS::World::DefaultGameObjectInjectionWorld)
        if (CleanupSystem* cleanup = world->GetExistingSystem<CleanupSystem>())
            cleanup->SetPooler(&scene.Pooler());

    obj.SetActive(true);
    return flow;
}

} // namespace Core
