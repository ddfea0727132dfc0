/*
 * Turns the pick-up JSON into a BoosterPickupDesign and stops at the first value that breaks a
 * rule. Load parses the file and hands the document to FromJson, which passes each section to its
 * own reader. The result starts with the defaults of the struct, and the readers overwrite only
 * what the document gives, so an absent optional key keeps its default. The icon table has to be
 * filled before the last step, which looks up the sprite names of every booster in the catalogue.
 */
#include "boosters/BoosterPickupDesign.h"

#include "boosters/BoosterBaseData.h"
#include "boosters/BoosterDataList.h"
#include "field/FieldContentReads.h"
#include "progress/ContentNode.h"

#include <cmath>
#include <string>

namespace Boosters {

namespace {

using Progress::ContentNode;

// A code point written as hex digits ("f013"); icon fonts keep theirs in the private use planes.
char32_t Glyph(const ContentNode& node) {
    const std::string s = node.String();
    // std::stoul would also take leading spaces, a sign or "0x", and would stop quietly at the
    // first bad character, so the text is checked first. Six digits reach at most 0xFFFFFF, which
    // cannot overflow the conversion.
    const bool digits =
        !s.empty() && s.size() <= 6 && s.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    const unsigned long cp = digits ? std::stoul(s, nullptr, 16) : 0;
    // Six digits can still exceed Unicode: "110000" passes the digit test but lies above 0x10FFFF.
    // Zero and the surrogates D800 to DFFF are refused too, since they are no characters of their
    // own.
    if (!digits || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        node.Fail("expected a code point in hex digits such as \"f013\", found " + node.Shown());
    return static_cast<char32_t>(cp);
}

// The fallback must not exceed 1: the error path asks for the key with Required, which presumes
// that the value came from the document. Exactly 1 is accepted.
float ScaleFraction(const ContentNode& node, const char* key, float fallback) {
    const float f = Field::ReadPositive(node, key, fallback);
    if (f > 1.0f) node.Required(key).Fail("must be a fraction up to 1, found " + node.Required(key).Shown());
    return f;
}

BoosterPickupDesign::Icon ReadIcon(const ContentNode& node) {
    node.OnlyKeys({"glyph", "color"});
    BoosterPickupDesign::Icon icon;
    icon.Glyph = Glyph(node.Required("glyph"));
    // Without a colour the icon keeps the struct's white.
    if (node.Has("color")) icon.Color = Field::ReadColor(node.Required("color"));
    return icon;
}

void ReadSpawner(const ContentNode& n, BoosterPickupDesign::Spawner& out) {
    n.OnlyKeys({"yOffset", "pickupDuration", "maxDistributionAttempts", "extraDistributionRadius",
                "prolongNearbyDuration", "playerProlongationDistance"});
    if (n.Has("yOffset")) {
        const ContentNode v = n.Required("yOffset");
        out.YOffset = v.Float();
        // Only finiteness is checked, so zero and negative heights are accepted.
        if (!std::isfinite(out.YOffset)) v.Fail("must be a finite number, found " + v.Shown());
    }
    out.PickupDuration = Field::ReadPositive(n, "pickupDuration", out.PickupDuration);
    out.MaxDistributionAttempts = n.Int("maxDistributionAttempts", out.MaxDistributionAttempts);
    // Zero is valid and means no extra attempts. The default is positive, so a negative number can
    // only come from the document and the key exists when the error is built.
    if (out.MaxDistributionAttempts < 0)
        n.Required("maxDistributionAttempts")
            .Fail("must be 0 or more, found " + n.Required("maxDistributionAttempts").Shown());
    out.ExtraDistributionRadius =
        Field::ReadNonNegative(n, "extraDistributionRadius", out.ExtraDistributionRadius);
    out.ProlongNearbyDuration = Field::ReadPositive(n, "prolongNearbyDuration", out.ProlongNearbyDuration);
    out.PlayerProlongationDistance =
        Field::ReadNonNegative(n, "playerProlongationDistance", out.PlayerProlongationDistance);
}

void ReadLook(const ContentNode& n, BoosterPickupDesign::Look& out) {
    n.OnlyKeys({"size", "badgeGlyph", "ringColor", "ringWidth", "iconScale", "iconColor", "adsIcon",
                "adsScale", "adsOffset", "showDuration", "hideDuration"});
    out.Size = Field::ReadPositive(n, "size", out.Size);
    if (n.Has("badgeGlyph")) out.BadgeGlyph = Glyph(n.Required("badgeGlyph"));
    if (n.Has("ringColor")) out.RingColor = Field::ReadColor(n.Required("ringColor"));
    out.RingWidth = Field::ReadNonNegative(n, "ringWidth", out.RingWidth);
    // The ring takes its width from both sides of the diameter, so the inner disc measures 1 - 2 *
    // width: 0.1 leaves 0.8 of the badge, 0.5 leaves nothing.
    if (out.RingWidth >= 0.5f)
        n.Required("ringWidth")
            .Fail("a ring leaves no badge inside it, found " + n.Required("ringWidth").Shown());
    out.IconScale = ScaleFraction(n, "iconScale", out.IconScale);
    if (n.Has("iconColor")) out.IconColor = Field::ReadColor(n.Required("iconColor"));
    // The icon is replaced as a whole: an adsIcon that gives only a glyph gets ReadIcon's white,
    // not the default advert colour.
    if (n.Has("adsIcon")) out.AdsIcon = ReadIcon(n.Required("adsIcon"));
    out.AdsScale = ScaleFraction(n, "adsScale", out.AdsScale);
    if (n.Has("adsOffset")) out.AdsOffset = Field::ReadVec2(n.Required("adsOffset"));
    out.ShowDuration = Field::ReadNonNegative(n, "showDuration", out.ShowDuration);
    out.HideDuration = Field::ReadNonNegative(n, "hideDuration", out.HideDuration);
}

} // namespace

// The pointer refers to the map's own entry. It stays valid when other icons are added, but not
// after that entry is erased or this design is destroyed.
const BoosterPickupDesign::Icon* BoosterPickupDesign::FindIcon(const std::string& sprite) const {
    const auto it = Icons.find(sprite);
    return it == Icons.end() ? nullptr : &it->second;
}

BoosterPickupDesign BoosterPickupDesign::Load(const std::filesystem::path& assetsDir,
                                              const BoosterDataList& catalogue) {
    const std::string file = (assetsDir / DesignFile).string();
    return FromJson(ContentNode::ParseFile(file), file, catalogue);
}

BoosterPickupDesign BoosterPickupDesign::FromJson(const nlohmann::json& doc, const std::string& file,
                                                  const BoosterDataList& catalogue) {
    const ContentNode root(doc, file);
    // Of the three sections only "icons" is mandatory.
    root.OnlyKeys({"spawner", "pickup", "icons"});
    BoosterPickupDesign out;
    if (root.Has("spawner")) ReadSpawner(root.Required("spawner"), out.Spawning);
    if (root.Has("pickup")) ReadLook(root.Required("pickup"), out.Pickup);
    const ContentNode icons = root.Required("icons");
    // Has to come before the loop, because it.key() throws a JSON library error on anything but an
    // object, and that error would lack the file and key path.
    icons.ExpectObject();
    for (auto it = icons.Value().begin(); it != icons.Value().end(); ++it)
        out.Icons[it.key()] = ReadIcon(icons.Required(it.key().c_str()));
    // A booster whose pick-up, HUD icon or advert offer would show no icon is a content error,
    // found at start-up.
    for (const BoosterBaseData* booster : catalogue.Boosters()) {
        if (!booster) continue;
        // The pairs hold pointers, so no string is copied for the check. An empty name gets no
        // exemption: it is looked up like any other and needs an entry as well.
        for (const auto& [field, name] :
             {std::pair<const char*, const std::string*>{"sprite", &booster->Sprite()},
              {"uiIcon", &booster->UIIcon()},
              {"adsBoosterUIIcon", &booster->AdsBoosterUIIcon()}})
            if (!out.FindIcon(*name))
                icons.Fail("no icon for " + std::string(field) + " \"" + *name + "\" of booster \"" +
                           booster->_id + "\"");
    }
    return out;
}

} // namespace Boosters
