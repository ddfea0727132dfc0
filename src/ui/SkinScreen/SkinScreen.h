#pragma once
// The skin screen, opened from the main menu: the 3-D strip of skin groups
// (drawn by the preview, which it drives through the hub), the name and boost
// plate of the group in the centre, arrows to the previous and next group,
// and the select button that applies an unlocked group (disabled with a lock
// on a locked one, a mark on the applied one). The main menu's elements hide
// while it is open. Closing with another group applied than at opening
// reports the change (Hub.TrackSkinChange with the group's name).
//
// Section index: designer fields - opening and closing - the group in the centre.
#include "ui/SkinScreen/BoostDescriptionPlate.h"
#include "ui/SkinScreen/PreviewArrow.h"
#include "ui/SkinScreen/PreviewUI.h"

#include "engine/rx/CompositeDisposable.h"

#include <glm/vec4.hpp>

#include <vector>

namespace Engine {
class Button;
class Graphic;
class SceneObject;
class Text;
} // namespace Engine
namespace Progress {
class LevelsSettings;
}

namespace UI::SkinScreens {

class SkinScreen : public PreviewUI {
public:
    // ---- designer fields
    Engine::SceneObject* _root = nullptr;
    // The main menu's elements hidden while the screen is open (those that were shown come back).
    std::vector<Engine::SceneObject*> _mainMenuElementsRoot;
    Engine::Button* _openSkinScreenBtn = nullptr;
    Engine::SceneObject* _openScreenBtnGO = nullptr;
    Engine::Button* _closeSkinScreenBtn = nullptr;
    Engine::SceneObject* _nameGO = nullptr;
    Engine::Text* _nameText = nullptr;
    BoostDescriptionPlate _descPlate;
    Engine::SceneObject* _descPlateGO = nullptr;
    PreviewArrow _arrowLeft;
    PreviewArrow _arrowRight;
    Engine::Button* _arrowLeftBtn = nullptr;
    Engine::Button* _arrowRightBtn = nullptr;
    Engine::Button* _selectBtn = nullptr;
    Engine::SceneObject* _selectTextGO = nullptr;
    Engine::SceneObject* _selectLockGO = nullptr;
    Engine::SceneObject* _selectApplyGO = nullptr;
    // The select button's face: the screen colour for an unlocked group, grey for a locked one;
    // and the hint under the name's place that tells how a locked group is won.
    Engine::Graphic* _selectFace = nullptr;
    // The pill's rim under the face, in the face's colour darkened.
    Engine::Graphic* _selectRim = nullptr;
    glm::vec4 _selectColor{1.0f};
    glm::vec4 _lockedColor{0.5f, 0.5f, 0.5f, 1.0f};
    Engine::SceneObject* _lockedHintGO = nullptr;
    std::vector<Engine::Graphic*> _setColorsTo;
    glm::vec4 _elementsColor{1.0f};
    // Where the last open field's number comes from (the skin button shows on open fields only).
    Progress::LevelsSettings* _levelsSettings = nullptr;

    // ---- opening and closing
    void OpenScreen();
    void CloseScreen();
    bool IsOpen() const;

    // ---- the group in the centre
    void OnSkinChanged(Progress::SkinGroup& group, int index);
    void OnCellSelect(Progress::SkinGroup& unlockable) override;
    // The preview's drag is its own: the screen ignores it.
    void OnDrag(const Engine::PointerEventData&) override {}
    // Applies the group in the centre.
    void OnSelectClick();
    void UpdateSelectBtnState();
    Progress::SkinGroup* CurrentGroup() const { return _currentGroup; }

    void Init() override;

protected:
    void OnDestroy() override;

private:
    void Toggle(bool open);
    void OnPreviewSkinSwitched(const Core::CellData& data);
    void OnScrollingToLevel(int levelIndex);

    int _skinIndex = 0;
    Progress::SkinGroup* _currentGroup = nullptr;
    const Progress::SkinGroup* _openSkinGroup = nullptr;
    // Which of the menu's elements the screen hid on opening.
    std::vector<bool> _hidElement;
    Rx::CompositeDisposable _ltt;
};

} // namespace UI::SkinScreens
