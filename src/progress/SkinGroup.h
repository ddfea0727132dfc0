#pragma once
// A group of skins: what the user unlocks, owns and applies. Every skin in it
// is a colour or model variant; the group names itself by a localisation key
// and may advertise a stat bonus.
#include "progress/BoostData.h"
#include "progress/IdentifiedObject.h"
#include "progress/SkinData.h"

#include <string>
#include <vector>

namespace Progress {

class SkinGroup : public IdentifiedObject {
public:
    explicit SkinGroup(std::string id = {}) : IdentifiedObject(std::move(id)) {}
    // Skins point back at their group: a group stays where it was made.
    SkinGroup(const SkinGroup&) = delete;
    SkinGroup& operator=(const SkinGroup&) = delete;

    // Fields in declaration order.
    std::string _skinName;
    BoostData _boost;
    bool _hasBoost = false;

    // Appends a variant; it learns its group and index.
    SkinData& AddSkin(SkinData skin);

    const std::vector<SkinData>& AllSkins() const { return _skins; }
    const std::string& SkinNameKey() const { return _skinName; }
    const BoostData& Boost() const { return _boost; }
    bool HasBoost() const { return _hasBoost; }
    // The saved set of unlocked groups holds this group's id.
    bool IsUnlocked() const;
    int TotalCount() const { return static_cast<int>(_skins.size()); }
    // The variant at index, brought into range (a negative index is 0, a large one the last);
    // nullptr for a group without variants.
    const SkinData* GetSkinAt(int index) const;
    // A uniformly drawn variant other than the one at index (the only one when there is one),
    // whose index is stored in index; nullptr for a group without variants.
    const SkinData* PickRandomNoRepeat(int& index) const;

private:
    std::vector<SkinData> _skins;
    // Scratch list of candidate indexes, sized with the skins.
    mutable std::vector<int> _buffer;
};

} // namespace Progress
