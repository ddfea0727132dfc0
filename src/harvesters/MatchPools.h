#pragma once
// Sizes the pools a match draws from while the match is being prepared, so
// that no frame of play builds an object or grows a list: the rivals, and for
// the most trucks the field's crop can fill at once, the trucks, every truck
// body template (any may be worn), the cargo props and the sheaves of every
// kind the level grows. Each
// instance is built parked and given the room its first use would grow.
#include <cstddef>
#include <cstdint>

namespace Engine {
class Scene;
}
namespace Progress {
class LevelData;
}

namespace Harvesters {

class AIPlayersManager;
class HarvesterMachine;

class MatchPools {
public:
    struct Sizes {
        std::size_t Rivals = 0;
        // Trucks on the field at once, over all harvesters.
        std::size_t Trucks = 0;
        // Sheaves of one kind on the field at once.
        std::size_t SheavesPerKind = 0;
    };

    // From the level's rival count, the field's total crop value and one truck's load:
    // every truck carries a full load taken from the field (one more per harvester for
    // rounding), and a sheaf holds a truck's load or the part-load a wreck leaves
    // (allowed twice per harvester at once).
    static Sizes For(int rivals, std::int64_t fieldValue, std::int64_t amountPerTruck);

    // Reserves Sizes in scene's pooler for level (the field already generated, so its
    // total crop value is known) and sizes the user's and every rival's trail for them.
    static Sizes Prepare(Engine::Scene& scene, const Progress::LevelData& level, HarvesterMachine& user,
                         const AIPlayersManager* rivals);
};

} // namespace Harvesters
