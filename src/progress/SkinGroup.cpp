/*
 * Stores a skin group's variants and hands one out by clamped index or by a random draw that
 * avoids the current one. Both ways return nullptr until AddSkin has stored a variant.
 */
#include "progress/SkinGroup.h"

#include "engine/app/Random.h"
#include "progress/GameData.h"

#include <algorithm>

namespace Progress {

SkinData& SkinGroup::AddSkin(SkinData skin) {
    skin._group = this;
    skin._indexInGroup = static_cast<int>(_skins.size());
    _skins.push_back(std::move(skin));
    // Reserved here so that PickRandomNoRepeat can fill the list without allocating.
    _buffer.reserve(_skins.size());
    // The reference lasts only until the next AddSkin, which may move the vector's elements.
    return _skins.back();
}

bool SkinGroup::IsUnlocked() const {
    return GameData::IsSkinUnlocked(_id);
}

const SkinData* SkinGroup::GetSkinAt(int index) const {
    if (_skins.empty()) return nullptr;
    return &_skins[static_cast<std::size_t>(std::clamp(index, 0, TotalCount() - 1))];
}

const SkinData* SkinGroup::PickRandomNoRepeat(int& index) const {
    if (_skins.empty()) return nullptr;
    _buffer.clear();
    // With 3 variants and index 1 the candidates are 0 and 2; an index of -1 excludes none.
    for (int i = 0; i < TotalCount(); ++i)
        if (i != index) _buffer.push_back(i);
    // A single variant that is already the current one: there is nothing else to pick.
    if (_buffer.empty()) _buffer.push_back(0);
    index = _buffer[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(_buffer.size())))];
    return &_skins[static_cast<std::size_t>(index)];
}

} // namespace Progress
