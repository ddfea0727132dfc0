/*
 * Fills the rows from the player list, index for index, while the place counts only the living
 * players shown. If the second of three is wrecked, the rows read 1, hidden, 2. Rows beyond the
 * list are hidden.
 */
#include "ui/PlayerTable.h"

#include "ui/PlayerTableItem.h"

#include "engine/scene/SceneObject.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/PlayerData.h"

namespace UI {

void PlayerTable::PopulateItems(const std::vector<Harvesters::PlayerData*>& players) {
    int place = 0;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        PlayerTableItem* row = _items[i];
        if (!row) continue;
        const Harvesters::PlayerData* p = i < players.size() ? players[i] : nullptr;
        if (p == nullptr || p->Machine == nullptr || p->Machine->IsDead()) {
            row->SetActive(false);
            continue;
        }
        row->SetActive(true);
        row->SetData(place++, p->Name, p->Machine->HarvestedAmount(), p->IsPlayer());
    }
    // Set both ways, so filling the table again also clears earlier confetti.
    if (_confettiVFX)
        _confettiVFX->SetActive(!players.empty() && players.front() && players.front()->IsPlayer());
}

} // namespace UI
