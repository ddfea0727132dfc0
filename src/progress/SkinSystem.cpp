/*
 * Keeps the user's current skin, unlocks skin groups and hands out skins for rivals that avoid the
 * user's variant and repeat as late as possible. Awake subscribes to the Hub signals that drive
 * later changes; Start builds the id lookup, unlocks the default group and applies the saved one.
 * Skin changes go through SetSkinGroupTo, which keeps group, skin and index in step. The static
 * reads use s_instance and give a neutral value, such as white or nullptr, when there is none.
 */
#include "progress/SkinSystem.h"

#include "core/signals/Hub.h"
#include "core/signals/SkinUnlockTrackingData.h"
#include "engine/app/Random.h"
#include "progress/GameData.h"
#include "progress/ISkinPreview.h"
#include "progress/LevelsSettings.h"
#include "progress/SkinGroupList.h"

#include <algorithm>

namespace Progress {

// ---- static reads

const SkinData* SkinSystem::CurrentSkin() {
    return s_instance ? s_instance->_skinData : nullptr;
}

int SkinSystem::CurrentSkinIndex() {
    return s_instance ? s_instance->_skinIndex : -1;
}

const SkinGroup* SkinSystem::CurrentSkinGroup() {
    return s_instance ? s_instance->_skinGroup : nullptr;
}

glm::vec4 SkinSystem::PlayerColor() {
    const SkinData* skin = CurrentSkin();
    return skin ? skin->Color() : glm::vec4(1.0f);
}

SkinGroupList* SkinSystem::Lookup() {
    return s_instance ? s_instance->_skinGroups : nullptr;
}

const SkinData* SkinSystem::GetSkinDataById(std::string_view id) {
    if (!s_instance) return nullptr;
    const auto& lookup = s_instance->SkinDataLookup;
    const auto it = lookup.find(FixedString64(id));
    return it == lookup.end() ? nullptr : it->second;
}

// Draws a group, then a variant index from SkinIndexBuffer, which holds the indexes not yet given
// in this cycle. With 4 variants and the user on 1, the buffer starts as 0, 2, 3; three calls
// empty it, and the fourth finds all indexes used, clears the marks and starts again with 0, 2, 3.
const SkinData* SkinSystem::GetRandomSkinNoRepeat() {
    SkinSystem* self = s_instance;
    if (!self || !self->_skinGroups) return nullptr;
    SkinGroup* group = self->_skinGroups->PickRandom();
    if (!group || group->TotalCount() == 0) return nullptr;
    const int variants = group->TotalCount();
    std::vector<int>& buffer = self->SkinIndexBuffer;
    if (buffer.empty() && !self->RefillIndexBuffer(variants)) {
        // Every index went out: a new cycle, still without the user's index.
        std::fill(self->UsedIndexes.begin(), self->UsedIndexes.end(), false);
        // A group of one variant has nothing but the user's to give.
        if (!self->RefillIndexBuffer(variants)) buffer.push_back(0);
    }
    const auto k = static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(buffer.size())));
    const int index = buffer[k];
    buffer.erase(buffer.begin() + static_cast<std::ptrdiff_t>(k));
    // Marked as used so that the next refill knows the cycle is over instead of offering the index
    // again.
    if (static_cast<std::size_t>(index) < self->UsedIndexes.size()) self->UsedIndexes[index] = true;
    // Indexes repeat only across cycles: there, a group that has not worn the index yet takes it,
    // so no two harvesters look alike while groups are left.
    if (self->LookGiven(group, index)) {
        self->_groupBuffer.clear();
        for (SkinGroup& g : self->_skinGroups->AllGroups())
            if (g.TotalCount() > index && !self->LookGiven(&g, index)) self->_groupBuffer.push_back(&g);
        // When each group has already worn this index, the group drawn first stays and the look
        // repeats.
        if (!self->_groupBuffer.empty())
            group = self->_groupBuffer[static_cast<std::size_t>(
                Engine::Random::Range(0, static_cast<int>(self->_groupBuffer.size())))];
    }
    self->_givenLooks.emplace_back(group, index);
    return group->GetSkinAt(index);
}

// Appends to SkinIndexBuffer without clearing it, so it must be called with an empty buffer. The
// user's index is marked as used first, which keeps it from rivals; false means no index is left.
bool SkinSystem::RefillIndexBuffer(int variants) {
    if (UsedIndexes.size() < static_cast<std::size_t>(variants)) UsedIndexes.resize(variants, false);
    if (_skinIndex >= 0 && static_cast<std::size_t>(_skinIndex) < UsedIndexes.size())
        UsedIndexes[_skinIndex] = true;
    for (int i = 0; i < variants; ++i)
        if (!UsedIndexes[i]) SkinIndexBuffer.push_back(i);
    return !SkinIndexBuffer.empty();
}

bool SkinSystem::LookGiven(const SkinGroup* group, int index) const {
    return std::find(_givenLooks.begin(), _givenLooks.end(), std::pair(group, index)) != _givenLooks.end();
}

// ---- lifecycle

void SkinSystem::Awake() {
    // The first instance to wake stays the one behind the static reads.
    if (!s_instance) s_instance = this;
    UnlockPreviousSkins();
    using Core::Hub;
    Hub::MainMenuEntered
        .Subscribe([this] {
            // The reset comes along with the user's new variant because the buffer was built
            // around the old index and may still hold the new one.
            ResetToInitialState();
            SetupSkin();
        })
        .AddTo(_ltt);
    // The match's rivals are gone with its roster: their variants are free again (the menu, which also
    // draws the user a new variant, may never be shown between two matches).
    Hub::ResetGameplayData.Subscribe([this] { ResetToInitialState(); }).AddTo(_ltt);
    Hub::LevelUnlocked
        .Subscribe([this](const LevelData* level) {
            ResetToInitialState();
            if (level) UnlockNewSkin(*level);
        })
        .AddTo(_ltt);
    Hub::ChangeSkinTo
        .Subscribe([this](const auto& change) {
            // The variant index is kept, not redrawn: a user on variant 2 gets variant 2 of the
            // new group.
            if (change.X1) SetSkinGroupTo(*change.X1, change.X2, false);
        })
        .AddTo(_ltt);
}

void SkinSystem::Start() {
    BuildSkinDataLookup();
    // Sized once, so handing rivals their variants allocates nothing during play.
    std::size_t variants = 0, groups = 0;
    if (_skinGroups)
        for (const SkinGroup& g : _skinGroups->AllGroups()) {
            variants = std::max(variants, static_cast<std::size_t>(g.TotalCount()));
            ++groups;
        }
    SkinIndexBuffer.reserve(variants + 1);
    UsedIndexes.assign(variants, false);
    _groupBuffer.reserve(groups);
    _givenLooks.reserve(64);
    // Unlocked before SetupSkin, which falls back to the default group when no valid one is saved.
    UnlockDefaultSkin();
    SetupSkin();
}

void SkinSystem::OnDestroy() {
    // The subscriptions capture this, so they must end before the object does.
    _ltt.Dispose();
    if (s_instance == this) s_instance = nullptr;
}

// The pointers lead into each group's own vector, so a variant added later calls for a rebuild.
void SkinSystem::BuildSkinDataLookup() {
    SkinDataLookup.clear();
    if (!_skinGroups) return;
    for (const SkinGroup& group : _skinGroups->AllGroups())
        for (const SkinData& skin : group.AllSkins())
            SkinDataLookup[FixedString64(skin.IdText())] = &skin;
}

// ---- applying and unlocking

void SkinSystem::SetSkinGroupTo(SkinGroup& group, bool updateUI, bool rndIndex) {
    // The random draw writes _skinIndex itself, while GetSkinAt only clamps a copy. Reading the
    // index back from the skin below settles both cases: an index of 5 in a group of 4 yields the
    // last skin and becomes 3.
    const SkinData* skin = rndIndex ? group.PickRandomNoRepeat(_skinIndex) : group.GetSkinAt(_skinIndex);
    // A group without variants leaves the current skin and the saved group as they were.
    if (!skin) return;
    _skinGroup = &group;
    _skinData = skin;
    _skinIndex = skin->IndexInGroup();
    if (_playerHarvesterUI) _playerHarvesterUI->ShowSkin(group, *skin, updateUI);
    // Only the group is saved; SetupSkin draws the variant anew.
    GameData::SetCurrentSkinGroup(FixedString64(group.IdText()));
}

void SkinSystem::SetupSkin() {
    if (!_skinGroups) return;
    const FixedString64 saved = GameData::CurrentSkinGroup();
    SkinGroup* group = saved.IsEmpty() ? nullptr : _skinGroups->GetGroupById(saved.View());
    // Nothing saved, or a group that no longer exists.
    if (!group) group = _skinGroups->DefaultSkinGroup();
    if (group) SetSkinGroupTo(*group, true, true);
}

// Saves the unlock, then applies the group with a random variant and reports it. An id not in the
// list ends the method before anything is saved.
void SkinSystem::UnlockNewSkin(const LevelData& levelData) {
    if (!_skinGroups || !levelData.HasSkinGroupToUnlock()) return;
    SkinGroup* group = _skinGroups->GetGroupById(levelData.SkinGroupToUnlock());
    if (!group) return;
    GameData::UnlockSkinGroup(group->IdText());
    SetSkinGroupTo(*group, true, true);
    const Analytics::SkinUnlockTrackingData tracking{"harvester", group->SkinNameKey(), "default",
                                                     "level_completion"};
    // The data lives in this call's frame, so a listener must not keep the pointer.
    Core::Hub::TrackSkinUnlocked.Fire(&tracking);
}

void SkinSystem::UnlockDefaultSkin() {
    if (_skinGroups && _skinGroups->DefaultSkinGroup())
        GameData::UnlockSkinGroup(_skinGroups->DefaultSkinGroup()->IdText());
}

// Grants again what the levels up to the last opened one give, so the saved set also gains groups
// it lacks. Level numbers start at 1 and the last is included: with 3, levels 1, 2 and 3 are
// visited.
void SkinSystem::UnlockPreviousSkins() {
    if (!_levelSettings) return;
    const int last = _levelSettings->GetLevelNumber(GameData::LastOpenLevel());
    for (int number = 1; number <= last; ++number) {
        const LevelData* level = _levelSettings->GetLevelDataAt(number);
        if (level && level->HasSkinGroupToUnlock()) GameData::UnlockSkinGroup(level->SkinGroupToUnlock());
    }
}

// Forgets what rivals were given but leaves the user's skin and index alone. The marks are set to
// false rather than removed, so UsedIndexes keeps the size given in Start.
void SkinSystem::ResetToInitialState() {
    SkinIndexBuffer.clear();
    std::fill(UsedIndexes.begin(), UsedIndexes.end(), false);
    _givenLooks.clear();
}

} // namespace Progress
