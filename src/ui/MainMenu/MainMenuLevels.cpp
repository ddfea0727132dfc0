/*
 * Moves the strip of fields for drags and snaps, and dresses each field with its plants or a gift.
 * Drag reports write _stripY straight away, while a snap only sets a target index and lets
 * OnSystemUpdate walk _stripY towards it; both end in ApplyStrip, which moves the world object.
 * The per-frame update is registered from the start of a drag or snap until the strip arrives or
 * is stopped. Init needs menuLevels filled first, since field lookups and clamps count from it.
 */
#include "ui/MainMenu/MainMenuLevels.h"

#include "ui/MainMenu/BestBarUI.h"
#include "ui/MainMenu/GiftBox.h"
#include "ui/MainMenu/MenuLevel.h"

#include "core/UpdateSystemExt.h"
#include "core/signals/Hub.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "progress/GameData.h"
#include "progress/LevelData.h"
#include "progress/LevelsSettings.h"

#include <algorithm>
#include <cmath>

namespace UI::MainMenu {

// Unregisters from the update system, which would otherwise go on calling a destroyed object.
MainMenuLevels::~MainMenuLevels() {
    StopUpdating();
}

// Null for a field outside 1 to the count; an entry of menuLevels may itself be null, so callers
// check the result.
MenuLevel* MainMenuLevels::LevelAt(int field) const {
    if (field < 1 || field > TotalLevelCount()) return nullptr;
    return menuLevels[static_cast<std::size_t>(field - 1)];
}

void MainMenuLevels::StartUpdating() {
    // The flag keeps start and stop paired: a drag begun during a snap does not register twice.
    if (!_updating) Core::UpdateSystemExt::StartUpdate(this);
    _updating = true;
}

void MainMenuLevels::StopUpdating() {
    if (_updating) Core::UpdateSystemExt::StopUpdate(this);
    _updating = false;
}

void MainMenuLevels::OnDisable() {
    // A hidden menu does not snap on; it jumps where it was going.
    if (_isMoving) ForceGotoLevel(_selectedLevelIndex);
    StopMovement();
}

void MainMenuLevels::ApplyStrip() {
    // With 1326 strip units to 21 world units, index 2 gives -2652 and the strip moves 42 back
    // along its axis, which brings the third field to the origin.
    if (worldRoot) worldRoot->SetLocalPosition(stripAxis * (_stripY * worldPerUnit));
}

GiftBox* MainMenuLevels::TakeGift() {
    for (GiftBox* gift : _gifts)
        if (gift->IsAvailable()) {
            gift->Commission();
            return gift;
        }
    if (!_giftPrefab) return nullptr;
    GiftBox* gift = _giftPrefab();
    if (!gift) return nullptr;
    _gifts.push_back(gift);
    gift->Commission();
    return gift;
}

void MainMenuLevels::Init(Progress::LevelsSettings& levels, int field) {
    const int open = levels.GetLevelNumber(Progress::GameData::LastOpenLevel());
    ForceGotoLevel(field - 1);
    const int shown = std::min(TotalLevelCount(), open);
    for (int i = 0; i < TotalLevelCount(); ++i) {
        MenuLevel* level = menuLevels[static_cast<std::size_t>(i)];
        if (!level) continue;
        // With open at 3, indexes 0 to 2 show plants and index 3, field 4, is the first locked
        // one.
        if (i < shown) {
            level->ShowPlant();
            level->HideGift();
            continue;
        }
        level->HidePlant();
        const Progress::LevelData* data = levels.GetLevelDataAt(i + 1);
        if (data && data->HasSkinGroupToUnlock()) {
            // A field that already has its gift keeps it, so running Init again takes no second
            // box.
            if (!level->Gift())
                if (GiftBox* gift = TakeGift()) level->ShowGift(*gift);
        } else {
            level->HideGift();
        }
    }
}

void MainMenuLevels::ForceGotoLevel(int index) {
    _stripY = -dragLevelDeltaPos * static_cast<float>(index);
    _selectedLevelIndex = index;
    ApplyStrip();
}

void MainMenuLevels::GotoLevel(int index) {
    _selectedLevelIndex = index;
    const float distance = std::fabs(dragLevelDeltaPos * static_cast<float>(index) + _stripY);
    // Never slower than moveSpeed: at 2900 a snap of 600 units would give 1450 and stays at 2900,
    // one of 1326 runs at about 3205.
    _curMoveSpeed = std::max(moveSpeed, moveSpeed * distance / SnapSpeedDistance);
    _isMoving = true;
    StartUpdating();
    Core::Hub::ScrollingToLevel.Fire(index);
}

void MainMenuLevels::StopMovement() {
    _isMoving = false;
    _dragDirection = glm::vec2(0.0f);
    StopUpdating();
}

void MainMenuLevels::OnSystemUpdate(float deltaTime) {
    if (_dragging) return; // the finger holds the strip
    const float target = -dragLevelDeltaPos * static_cast<float>(_selectedLevelIndex);
    const float remaining = target - _stripY;
    // With reduced motion a snap is a cut: the strip stands at the field in
    // the next frame, and the field is selected then as after a slide.
    const float step =
        Engine::Tweening::TweenManager::Of(GetScene().Loop()).SlideStep(deltaTime * _curMoveSpeed);
    if (step >= std::fabs(remaining)) {
        _stripY = target;
        ApplyStrip();
        _isMoving = false;
        // Stopped before the callback runs, so a snap the callback starts keeps its own
        // registration.
        StopUpdating();
        if (OnLevelSelected) OnLevelSelected(SelectedLevel());
        return;
    }
    _stripY += remaining > 0.0f ? step : -step;
    ApplyStrip();
}

void MainMenuLevels::OnBeginDrag() {
    _dragging = true;
    _isMoving = true;
    StartUpdating();
}

void MainMenuLevels::OnDrag(glm::vec2 delta) {
    _dragDirection = delta;
    const float last = static_cast<float>(std::max(TotalLevelCount() - 1, 0));
    // With three fields and the default border of 200, the strip can be pulled from 200 down to
    // -2852.
    _stripY =
        std::clamp(_stripY + delta.y * dragSpeed, -maxDeltaBorder - dragLevelDeltaPos * last, maxDeltaBorder);
    ApplyStrip();
}

void MainMenuLevels::OnEndDrag() {
    _dragging = false;
    const int last = std::max(TotalLevelCount() - 1, 0);
    int candidate = _dragDirection.y < 0.0f ? _selectedLevelIndex + 1 : _selectedLevelIndex - 1;
    candidate = std::clamp(candidate, 0, last);
    // Pulled past either end, the strip springs back to that end's field.
    if (_selectedLevelIndex == 0 && _stripY > 0.0f) candidate = 0;
    if (_selectedLevelIndex == last && dragLevelDeltaPos * static_cast<float>(last) < -_stripY)
        candidate = last;
    // Snaps even when the candidate is the field already selected, since the strip may stand away
    // from it.
    GotoLevel(candidate);
}

void MainMenuLevels::SetBarToLevel(int field, BestBarUI& bar) {
    MenuLevel* level = LevelAt(field);
    bar.FollowAnchor(level ? level->BarRoot() : nullptr);
    bar.SetScale(0.0f);
}

void MainMenuLevels::SetHarvesterToLevel(int field, Engine::Transform& harvester) {
    MenuLevel* level = LevelAt(field);
    if (!level) return;
    harvester.SetParent(&level->Object().GetTransform(), false);
    harvester.SetLocalScale(glm::vec3(1.0f));
    harvester.SetLocalPosition({0.0f, harvesterDropHeight, 0.0f});
}

void MainMenuLevels::GrowPlant(int field) {
    if (MenuLevel* level = LevelAt(field)) level->GrowPlant();
}

void MainMenuLevels::HideGiftAt(int field) {
    if (MenuLevel* level = LevelAt(field)) level->HideGift();
}

} // namespace UI::MainMenu
