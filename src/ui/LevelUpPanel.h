#pragma once
// Shows the level-up pop-up over a harvester that levels up, when the player
// can see it, a little ahead of it. The pop-ups are pooled.
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

#include <functional>
#include <vector>

namespace Engine {
class SceneObject;
}
namespace Harvesters {
class HarvesterMachine;
}

namespace UI {

class LevelUpItem;

class LevelUpPanel : public Engine::Behaviour {
public:
    // ---- designer fields
    float _forwardDistanceOffset = 1.0f;
    // Makes one hidden pop-up under the given parent.
    std::function<LevelUpItem*(Engine::SceneObject& parent)> _levelUpItem;
    // Parent of the pop-ups; none: this object.
    Engine::SceneObject* _itemsRoot = nullptr;
    // Pop-ups made when the panel wakes, so play rarely makes one.
    int _prewarm = 0;

    void OnPlayerLevelUp(Harvesters::HarvesterMachine* harvester);
    const std::vector<LevelUpItem*>& Pool() const { return _pool; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    LevelUpItem* Take();
    LevelUpItem* Make();

    std::vector<LevelUpItem*> _pool;
    Rx::CompositeDisposable _ltt;
};

} // namespace UI
