#pragma once
// One participant of a match as the leaderboard and the in-match display see
// it: display name, harvester and look. Owned by the spawner's roster.
#include "harvesters/SkinLook.h"

#include <string>

namespace Harvesters {

class HarvesterMachine;

class PlayerData {
public:
    std::string Name;
    HarvesterMachine* Machine = nullptr;
    // The look given at set-up; a rival keeps it across its lives.
    SkinLook Skin;
    // Which colour of colour-blind safe mode it wears: the user 0, rivals the lowest slot free.
    int ColourSlot = 0;

    // The harvester is the user's.
    bool IsPlayer() const;
    // The percentage of the field harvested in the current life; 0 without a harvester.
    double Score() const;
};

} // namespace Harvesters
