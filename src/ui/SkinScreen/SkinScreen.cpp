/*
 * Shows and hides the skin screen and keeps its name, boost plate, arrows and select button in
 * step with the previewed group. Init wires the buttons and hub signals; an arrow click only fires
 * a scroll signal, and the screen itself changes when PreviewSkinSwitched arrives. That handler
 * sets the arrows and _currentGroup, then refreshes the select button against the group SkinSystem
 * reports as applied. Toggle hides the menu and brings it back, with _hidElement carrying the
 * state between the two calls.
 */
#include "ui/SkinScreen/SkinScreen.h"

#include "core/signals/Hub.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"
#include "progress/LevelsSettings.h"
#include "progress/LocaleExt.h"
#include "progress/SkinGroup.h"
#include "progress/SkinGroupList.h"
#include "progress/SkinSystem.h"

namespace UI::SkinScreens {

namespace {

// Accepts null, so unset designer fields are simply skipped, and calls SetActive only when the
// state really changes.
void SetShown(Engine::SceneObject* obj, bool shown) {
    if (obj && obj->ActiveSelf() != shown) obj->SetActive(shown);
}

// The applied group as the list holds it (the skin system hands it out read-only).
Progress::SkinGroup* AppliedGroup() {
    // OnSkinChanged needs a mutable group, so the read-only one is looked up again by its id; null
    // when there is no applied group or no list.
    const Progress::SkinGroup* applied = Progress::SkinSystem::CurrentSkinGroup();
    Progress::SkinGroupList* list = Progress::SkinSystem::Lookup();
    return applied && list ? list->GetGroupById(applied->IdText()) : nullptr;
}

} // namespace

void SkinScreen::Init() {
    // The menu's elements keep their own state until the screen opens (the carousel's world, for
    // one, waits for the menu to show).
    SetShown(_root, false);
    using Core::Hub;
    // The handlers capture this, so each subscription goes into _ltt, which OnDestroy disposes.
    const auto click = [this](Engine::Button* b, auto fn) {
        if (b) b->OnClick.Subscribe([this, fn](Rx::Unit) { fn(); }).AddTo(_ltt);
    };
    click(_openSkinScreenBtn, [this] { OpenScreen(); });
    click(_closeSkinScreenBtn, [this] { CloseScreen(); });
    click(_arrowLeftBtn, [] { Hub::ScrollSkinPreviewPrev.Fire(); });
    click(_arrowRightBtn, [] { Hub::ScrollSkinPreviewNext.Fire(); });
    click(_selectBtn, [this] { OnSelectClick(); });
    Hub::PreviewSkinSwitched.Subscribe([this](const Core::CellData& d) { OnPreviewSkinSwitched(d); })
        .AddTo(_ltt);
    Hub::ScrollingToLevel.Subscribe([this](int levelIndex) { OnScrollingToLevel(levelIndex); }).AddTo(_ltt);
}

void SkinScreen::OnDestroy() {
    _ltt.Dispose();
}

// ------------------------------------------------------------------ opening and closing

bool SkinScreen::IsOpen() const {
    return _root && _root->ActiveSelf();
}

void SkinScreen::OpenScreen() {
    if (IsOpen()) return;
    // Remembered so that CloseScreen can tell whether another group was applied in the meantime.
    _openSkinGroup = Progress::SkinSystem::CurrentSkinGroup();
    if (Progress::SkinGroup* applied = AppliedGroup())
        OnSkinChanged(*applied, Progress::SkinSystem::CurrentSkinIndex());
    Toggle(true);
}

void SkinScreen::Toggle(bool open) {
    SetShown(_root, open);
    // Elements added to the list since the last call start as not hidden.
    _hidElement.resize(_mainMenuElementsRoot.size(), false);
    for (std::size_t i = 0; i < _mainMenuElementsRoot.size(); ++i) {
        Engine::SceneObject* e = _mainMenuElementsRoot[i];
        if (open) {
            // Must be read before the element is hidden; one that was already off stays off when
            // the screen closes.
            _hidElement[i] = e && e->ActiveSelf();
            SetShown(e, false);
        } else if (_hidElement[i]) {
            SetShown(e, true);
            _hidElement[i] = false;
        }
    }
    // The button was on screen to be pressed: it comes back with the menu.
    SetShown(_openScreenBtnGO, !open);
    using Core::Hub;
    if (open) {
        Hub::SkinScreenOpened.Fire();
        Hub::ShowSkinPreview.Fire();
    } else {
        Hub::SkinScreenClosed.Fire();
        Hub::HideSkinPreview.Fire();
    }
}

void SkinScreen::CloseScreen() {
    if (!IsOpen()) return;
    Toggle(false);
    const Progress::SkinGroup* applied = Progress::SkinSystem::CurrentSkinGroup();
    if (applied && applied != _openSkinGroup) Core::Hub::TrackSkinChange.Fire(applied->SkinNameKey());
}

void SkinScreen::OnScrollingToLevel(int levelIndex) {
    // Only on an open field: its number is at most the last open one's.
    const int lastOpen =
        _levelsSettings ? _levelsSettings->GetLevelNumber(Progress::GameData::LastOpenLevel()) : 0;
    // levelIndex counts from 0 and level numbers from 1: index 4 needs a last open number of at
    // least 5. Without settings lastOpen is 0, so the button hides for index 0 and up.
    SetShown(_openScreenBtnGO, lastOpen >= levelIndex + 1);
}

// ------------------------------------------------------------------ the group in the centre

void SkinScreen::OnSkinChanged(Progress::SkinGroup& group, int index) {
    _currentGroup = &group;
    _skinIndex = index;
    const bool boost = group.HasBoost();
    SetShown(_descPlateGO, boost);
    if (boost) _descPlate.SetToBoostData(group.Boost(), _elementsColor);
    SetShown(_nameGO, true);
    if (_nameText) {
        Progress::LocaleExt::Bind(*_nameText, group.SkinNameKey());
        _nameText->Color = _elementsColor;
    }
    for (Engine::Graphic* g : _setColorsTo)
        if (g) g->Color = _elementsColor;
    UpdateSelectBtnState();
}

void SkinScreen::OnPreviewSkinSwitched(const Core::CellData& data) {
    const int n = data.MaxCount;
    const int i = data.Index;
    // With three groups, index 0 shows only the right arrow, index 1 both, index 2 only the left;
    // a single group or none shows neither.
    if (n <= 1) {
        _arrowLeft.Toggle(false);
        _arrowRight.Toggle(false);
    } else if (i <= 0) {
        _arrowLeft.Toggle(false);
        _arrowRight.Toggle(true);
    } else {
        _arrowLeft.Toggle(true);
        _arrowRight.Toggle(i < n - 1);
    }
    CurrentData = data;
    if (data.Unlockable) OnCellSelect(*data.Unlockable);
    // OnCellSelect returns early on a locked group without storing it, so the group is set here,
    // and the button is refreshed again to show the lock.
    _currentGroup = data.Unlockable;
    UpdateSelectBtnState();
}

void SkinScreen::OnCellSelect(Progress::SkinGroup& unlockable) {
    if (!unlockable.IsUnlocked()) {
        SetShown(_descPlateGO, false);
        SetShown(_nameGO, false);
        return;
    }
    OnSkinChanged(unlockable, _skinIndex);
}

void SkinScreen::OnSelectClick() {
    // A locked group cannot be put on, whatever pressed the button.
    if (_currentGroup && _currentGroup->IsUnlocked()) Core::Hub::ChangeSkinTo.Fire(_currentGroup, false);
    // Runs after the signal, so a change made while it fires already shows as applied.
    UpdateSelectBtnState();
}

void SkinScreen::UpdateSelectBtnState() {
    // The null check keeps "no group" from matching "nothing applied".
    const bool same = _currentGroup && _currentGroup == Progress::SkinSystem::CurrentSkinGroup();
    const bool unlocked = _currentGroup && _currentGroup->IsUnlocked();
    if (_selectBtn) _selectBtn->Interactable = unlocked;
    SetShown(_selectTextGO, unlocked);
    SetShown(_selectLockGO, !unlocked);
    SetShown(_lockedHintGO, _currentGroup && !unlocked);
    const glm::vec4 face = unlocked ? _selectColor : _lockedColor;
    if (_selectFace) _selectFace->Color = face;
    // Only the colour is darkened, alpha stays: a 0.5 grey face gives a 0.31 rim.
    if (_selectRim) _selectRim->Color = glm::vec4(glm::vec3(face) * 0.62f, face.a);
    SetShown(_selectApplyGO, same);
    // Has to come last: an unlocked group got its caption and a live button above, and the applied
    // mark replaces both.
    if (same) {
        SetShown(_selectTextGO, false);
        if (_selectBtn) _selectBtn->Interactable = false;
    }
}

} // namespace UI::SkinScreens
