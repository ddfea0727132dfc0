#pragma once
// The leaderboard of the HUD: one plate per living harvester, in share order
// (highest first), each sliding to its place when the order changes. A plate
// is bound to its player for the whole match; a dead harvester's plate is
// hidden and the others close the gap.
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>

#include <utility>
#include <vector>

namespace Harvesters {
class PlayerData;
}

namespace UI {

class RankPlateUI;

class RankerManager : public Engine::Behaviour {
public:
    // ---- designer fields
    // Step between plates: x added per plate; the sign of y sets the stacking direction.
    glm::vec2 m_PlateOffset{0.0f};
    // Where the first plate goes.
    glm::vec2 _initialOffset{0.0f};
    float m_PlateSpacing = 2.0f;
    float _sortDuration = 0.5f;
    // Every plate of the HUD.
    std::vector<RankPlateUI*> _plates;

    // Binds, fills, shows and places the plates of players (sorted, highest share first).
    void SetupPlates(const std::vector<Harvesters::PlayerData*>& players);
    // Every plate free for the next match.
    void ResetPlates();
    // The plates shown now, in board order.
    const std::vector<RankPlateUI*>& SortedPlates() const { return _sortedPlates; }
    RankPlateUI* PlateOf(const Harvesters::PlayerData* player) const;

    // Where each plate of the list goes, in order (the placement rule).
    static void Positions(const std::vector<RankPlateUI*>& plates, glm::vec2 initialOffset,
                          glm::vec2 plateOffset, float spacing, std::vector<glm::vec2>& out);

    // The plates in the order the board draws them: still ones and those
    // falling back first, then those rising, the one rising most last, so an
    // overtaking plate passes over the ones it overtakes and never through them.
    static void DrawOrder(std::vector<RankPlateUI*>& plates);

protected:
    void Awake() override;
    // After the plates have moved: a plate that went on to a newer target by
    // itself is drawn by its new slide as well.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void UpdatePositions(const std::vector<RankPlateUI*>& plates, bool animated);
    // Puts the plates' objects in DrawOrder among their siblings.
    void OrderForDrawing();

    // The plate bound to each player this match (a list: a match has a handful of players).
    std::vector<std::pair<const Harvesters::PlayerData*, RankPlateUI*>> _plateLookup;
    std::vector<RankPlateUI*> _availablePlates;
    std::vector<RankPlateUI*> _sortedPlates;
    std::vector<RankPlateUI*> _platesInUse;
    std::vector<glm::vec2> _positions;
    std::vector<RankPlateUI*> _drawOrder;
    // Per plate of _sortedPlates: whether this update brings it into view.
    std::vector<bool> _appearing;
    Rx::CompositeDisposable _ltt;
};

} // namespace UI
