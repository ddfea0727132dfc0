#pragma once
// Keeps the user's applied skin group and variant (the group survives
// restarts in the saved game, the variant is drawn anew at every start and
// every return to the menu), unlocks groups granted by levels (also repairing
// saves made before levels granted skins), applies the group the skin screen
// asks for, and hands rivals variants whose indexes repeat neither the user's
// nor each other's.
//
// The first system created is Instance(); the static reads below go through it.
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"
#include "progress/FixedString.h"

#include <glm/vec4.hpp>

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Progress {

class ISkinPreview;
class LevelData;
class LevelsSettings;
class SkinData;
class SkinGroup;
class SkinGroupList;

class SkinSystem : public Engine::Behaviour {
public:
    // ---- designer fields
    SkinGroupList* _skinGroups = nullptr;
    // The main menu's harvester view; none: nothing shows the applied skin.
    ISkinPreview* _playerHarvesterUI = nullptr;
    LevelsSettings* _levelSettings = nullptr;

    static SkinSystem* Instance() { return s_instance; }
    // The applied variant, its index in its group, and the group; null / -1 without a system.
    static const SkinData* CurrentSkin();
    static int CurrentSkinIndex();
    static const SkinGroup* CurrentSkinGroup();
    // The applied variant's colour (white without one).
    static glm::vec4 PlayerColor();
    // A variant for a rival: a uniformly drawn group and an index not yet given
    // out (the user's index counts as given). Once every index went out a fresh
    // cycle starts, still without the user's index, and an index goes to a group
    // that has not worn it yet where one is left. Null without groups.
    static const SkinData* GetRandomSkinNoRepeat();
    // The variant with this id, or null.
    static const SkinData* GetSkinDataById(std::string_view id);
    // The published group list, or null.
    static SkinGroupList* Lookup();
    // Tests only: forgets the instance.
    static void ResetForTests() { s_instance = nullptr; }

    // Applies group: a newly drawn variant other than the current index (rndIndex),
    // or the same index in the new group; shows it (updateUI: animated) and saves the group's id.
    void SetSkinGroupTo(SkinGroup& group, bool updateUI, bool rndIndex);
    // Applies the saved group (the default one when none is saved or it is gone) in a new variant.
    void SetupSkin();
    // A level's granted group, unlocked and applied, and reported (Hub.TrackSkinUnlocked).
    void UnlockNewSkin(const LevelData& levelData);
    void UnlockDefaultSkin();
    // Unlocks the group of every level up to the last unlocked one.
    void UnlockPreviousSkins();
    // Frees every variant index given to rivals (on menu entry, and when a match's roster is cleared).
    void ResetToInitialState();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void BuildSkinDataLookup();
    // Fills the rivals' buffer with the indexes not given out yet; true when it holds any.
    bool RefillIndexBuffer(int variants);
    bool LookGiven(const SkinGroup* group, int index) const;

    Rx::CompositeDisposable _ltt;
    SkinGroup* _skinGroup = nullptr;
    const SkinData* _skinData = nullptr;
    // -1 until the first draw, so the first draw may give any variant.
    int _skinIndex = -1;
    // Variant indexes still free for rivals, and those given out (by index) in this cycle.
    std::vector<int> SkinIndexBuffer;
    std::vector<bool> UsedIndexes;
    // Every (group, index) given out since the last reset, the user's among them.
    std::vector<std::pair<const SkinGroup*, int>> _givenLooks;
    std::vector<SkinGroup*> _groupBuffer;
    std::unordered_map<FixedString64, const SkinData*> SkinDataLookup;

    static inline SkinSystem* s_instance = nullptr;
};

} // namespace Progress
