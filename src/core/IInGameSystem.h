#pragma once
// Marks an entity system (or group) that only has work while a match is played:
// the detection group, plant bending, duration ticking. The game flow switches
// every such system of the default world on and off with the match, so the
// folders that own them need not be known here.
namespace Core {

class IInGameSystem {
public:
    virtual ~IInGameSystem() = default;
};

} // namespace Core
