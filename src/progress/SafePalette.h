#pragma once
// The colours of colour-blind safe mode (assets/colour_blind.json): one colour
// per player slot of a match, chosen so that every pair stays apart under
// normal vision and under simulated protanopia, deuteranopia and tritanopia;
// the field's ground, dark enough to set every crop apart from mown land; and
// the ring of booster pick-ups, apart from both crops and ground. The mode
// itself is the saved switch GameData::ColourBlindSafe().
//
// The palette loaded with the content registers itself as Instance while it lives.
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <string>

namespace Progress {

class SafePalette {
public:
    static constexpr const char* File = "colour_blind.json";
    // A match has the user and at most seven rivals.
    static constexpr int PlayerSlots = 8;

    SafePalette();
    SafePalette(const SafePalette& other);
    SafePalette& operator=(const SafePalette& other) = default;
    ~SafePalette();

    std::array<glm::vec4, PlayerSlots> Players{};
    glm::vec4 Ground{0.29f, 0.2f, 0.13f, 1.0f};
    glm::vec4 PickupRing{0.13f, 0.2f, 0.67f, 1.0f};

    // The colour of a player slot (slots past the last wrap round).
    const glm::vec4& PlayerColour(int slot) const;

    // Reads and checks the file; throws ContentError naming file, key path and value.
    void Load(const std::filesystem::path& assetsDir);
    void FromJson(const nlohmann::json& doc, const std::string& file);

    static SafePalette* Instance() { return s_instance; }
    // The palette when the mode is on and one is loaded; null otherwise (normal colours apply).
    static const SafePalette* InEffect();
    // A player's colour as shown: the slot's safe colour in the mode, its skin's colour otherwise.
    static glm::vec4 ShownPlayerColour(int slot, const glm::vec4& skinColour);
    static void ResetForTests() { s_instance = nullptr; }

private:
    static inline SafePalette* s_instance = nullptr;
};

} // namespace Progress
