/*
 * Holds the colours of colour-blind safe mode and decides whether they or the skin's own colour
 * are shown. The palette constructed last registers itself as the shared instance, which the
 * static lookups consult together with the saved switch. That switch is read on each call, so
 * toggling it needs no reload.
 */
#include "progress/SafePalette.h"

#include "progress/ContentNode.h"
#include "progress/GameData.h"

namespace Progress {

SafePalette::SafePalette() {
    Players.fill(glm::vec4(1.0f));
    s_instance = this;
}

// A copy takes over the registration; plain assignment leaves it alone.
SafePalette::SafePalette(const SafePalette& other)
    : Players(other.Players), Ground(other.Ground), PickupRing(other.PickupRing) {
    s_instance = this;
}

SafePalette::~SafePalette() {
    // A destroyed palette must not stay reachable.
    if (s_instance == this) s_instance = nullptr;
}

const glm::vec4& SafePalette::PlayerColour(int slot) const {
    const int n = PlayerSlots;
    // In C++ % keeps the sign, hence the second step: slot -1 gives -1, then 7, and slot 8 gives
    // 0.
    return Players[static_cast<std::size_t>(((slot % n) + n) % n)];
}

void SafePalette::Load(const std::filesystem::path& assetsDir) {
    const std::string file = (assetsDir / File).string();
    const nlohmann::json doc = ContentNode::ParseFile(file);
    FromJson(doc, file);
}

void SafePalette::FromJson(const nlohmann::json& doc, const std::string& file) {
    const ContentNode root(doc, file);
    root.ExpectObject();
    root.OnlyKeys({"players", "ground", "pickupRing"});
    const ContentNode players = root.Required("players");
    players.ExpectArray();
    // Checked first because the loop below reads exactly PlayerSlots entries.
    if (players.Size() != PlayerSlots)
        players.Fail("needs exactly " + std::to_string(PlayerSlots) + " colours, one per player of a match");
    for (std::size_t i = 0; i < Players.size(); ++i)
        Players[i] = players.At(i).Color();
    Ground = root.Required("ground").Color();
    PickupRing = root.Required("pickupRing").Color();
}

const SafePalette* SafePalette::InEffect() {
    return s_instance && GameData::ColourBlindSafe() ? s_instance : nullptr;
}

glm::vec4 SafePalette::ShownPlayerColour(int slot, const glm::vec4& skinColour) {
    const SafePalette* p = InEffect();
    return p ? p->PlayerColour(slot) : skinColour;
}

} // namespace Progress
