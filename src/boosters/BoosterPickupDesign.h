#pragma once
// The designer data of booster pick-ups (assets/boosters/pickups.json): the
// spawner's numbers, the look of a pick-up on the field (a round badge with the
// booster's icon, both glyphs of the icon font, and a small advert badge on
// advert-bonus pick-ups) and the icon of every sprite name a booster definition
// uses. Every value is checked when the file is read; an error names the file,
// the key path and the value.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>

namespace Boosters {

class BoosterDataList;

struct BoosterPickupDesign {
    static constexpr const char* DesignFile = "boosters/pickups.json";

    // The spawner's designer fields.
    struct Spawner {
        // Height of a pick-up's centre above the ground.
        float YOffset = 1.6f;
        // Seconds a pick-up lies on the field before it expires.
        float PickupDuration = 20.0f;
        // Extra attempts to find a spot that does not crowd other pick-ups.
        int MaxDistributionAttempts = 3;
        // Added to the booster's pick-up radius for the crowding test.
        float ExtraDistributionRadius = 3.0f;
        // Seconds given to an expired pick-up near the user, and how near (world units).
        float ProlongNearbyDuration = 3.0f;
        float PlayerProlongationDistance = 20.0f;
    };
    // One icon: a code point of the icon font and the colour of its badge.
    struct Icon {
        char32_t Glyph = 0;
        glm::vec4 Color{1.0f};
    };
    struct Look {
        // Diameter of the badge, world units.
        float Size = 3.2f;
        // The round badge's glyph, drawn twice: the ring, then the booster's colour inside it.
        char32_t BadgeGlyph = 0xF111;
        glm::vec4 RingColor{1.0f};
        // Width of the ring as a fraction of the diameter.
        float RingWidth = 0.1f;
        // The icon's larger side as a fraction of the diameter, and its colour.
        float IconScale = 0.55f;
        glm::vec4 IconColor{1.0f};
        // The advert badge: its glyph on a ring-coloured disc, its diameter as a fraction
        // of the badge's and where it sits (fractions of the diameter, right and up).
        Icon AdsIcon{0xF144, {0.96f, 0.70f, 0.0f, 1.0f}};
        float AdsScale = 0.45f;
        glm::vec2 AdsOffset{0.42f, 0.42f};
        // Seconds of the grow and shrink animations.
        float ShowDuration = 0.3f;
        float HideDuration = 0.25f;
    };

    Spawner Spawning;
    Look Pickup;
    // Sprite name of a booster definition -> its icon.
    std::map<std::string, Icon> Icons;

    // The icon of a sprite name, or nullptr.
    const Icon* FindIcon(const std::string& sprite) const;

    // Reads and checks the file; every sprite of catalogue's definitions must have an icon.
    // Throws Progress::ContentError naming the file, the key path and the value.
    static BoosterPickupDesign Load(const std::filesystem::path& assetsDir, const BoosterDataList& catalogue);
    static BoosterPickupDesign FromJson(const nlohmann::json& doc, const std::string& file,
                                        const BoosterDataList& catalogue);
};

} // namespace Boosters
