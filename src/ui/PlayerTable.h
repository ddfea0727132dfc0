#pragma once
// The time-out result's final table: one row per living harvester in share
// order (a wrecked one's row is hidden and takes no place), and confetti when
// the user finished first.
#include "engine/scene/Behaviour.h"

#include <vector>

namespace Engine {
class SceneObject;
}
namespace Harvesters {
class PlayerData;
}

namespace UI {

class PlayerTableItem;

class PlayerTable : public Engine::Behaviour {
public:
    Engine::SceneObject* _confettiVFX = nullptr;
    // One row per harvester a match may hold.
    std::vector<PlayerTableItem*> _items;

    // players sorted highest share first; row i shows player i.
    void PopulateItems(const std::vector<Harvesters::PlayerData*>& players);
};

} // namespace UI
