#pragma once
// The carousel of fields: a vertical strip the user drags up and down, which
// snaps to one field at a time. Strip positions are in strip units (one field
// is dragLevelDeltaPos further than the one before; field i is selected when
// the strip stands at -dragLevelDeltaPos * i); the strip's world object runs
// along stripAxis, worldPerUnit world units per strip unit.
//
// A drag moves the strip with the finger (clamped maxDeltaBorder past either
// end) and holds it there; letting go snaps to the neighbour in the direction
// of the last drag step, faster the further the snap goes.
#include "core/IUpdatable.h"
#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <vector>

namespace Engine {
class Transform;
}
namespace Progress {
class LevelsSettings;
}

namespace UI::MainMenu {

class BestBarUI;
class GiftBox;
class MenuLevel;

class MainMenuLevels : public Engine::Behaviour, public Core::IUpdatable {
public:
    // Strip units over which a snap runs at its base speed; a longer snap runs proportionally faster.
    static constexpr float SnapSpeedDistance = 1200.0f;

    ~MainMenuLevels() override;

    // ---- designer fields
    Engine::Transform* worldRoot = nullptr;
    float maxDeltaBorder = 200.0f;
    float dragSpeed = 1.0f;
    // Base snapping speed, strip units per second.
    float moveSpeed = 1.0f;
    float dragLevelDeltaPos = 1326.0f;
    float worldPerUnit = 0.01f;
    glm::vec3 stripAxis{0.0f, 0.0f, 1.0f};
    // How high above its field the menu harvester waits before it drops in, world units.
    float harvesterDropHeight = 4.0f;
    // Makes a gift box (the pool grows with it).
    std::function<GiftBox*()> _giftPrefab;
    std::vector<MenuLevel*> menuLevels;
    // Run when a snap ends, with the selected field's number (1-based).
    std::function<void(int)> OnLevelSelected;

    int TotalLevelCount() const { return static_cast<int>(menuLevels.size()); }
    // 1-based.
    int SelectedLevel() const { return _selectedLevelIndex + 1; }
    int SelectedIndex() const { return _selectedLevelIndex; }
    bool IsMoving() const { return _isMoving; }
    float StripY() const { return _stripY; }
    float CurrentMoveSpeed() const { return _curMoveSpeed; }
    MenuLevel* LevelAt(int field) const;

    // Fields up to the last open one show their plant; a locked field that grants a skin group
    // shows a gift box. Jumps to field (1-based).
    void Init(Progress::LevelsSettings& levels, int field);
    // Snaps to the field at index (0-based), announcing Hub.ScrollingToLevel.
    void GotoLevel(int index);
    void ForceGotoLevel(int index);
    void StopMovement();
    // The bar follows that field's bar root, shrunk to nothing until it shows itself.
    void SetBarToLevel(int field, BestBarUI& bar);
    // Puts the harvester above that field, ready to drop in.
    void SetHarvesterToLevel(int field, Engine::Transform& harvester);
    void GrowPlant(int field);
    void HideGiftAt(int field);

    // The drag source's reports (delta in strip units before dragSpeed).
    void OnBeginDrag();
    void OnDrag(glm::vec2 delta);
    void OnEndDrag();

    // One frame of snapping.
    void OnSystemUpdate(float deltaTime) override;

protected:
    void OnDisable() override;

private:
    void StartUpdating();
    void StopUpdating();
    void ApplyStrip();
    GiftBox* TakeGift();

    std::vector<GiftBox*> _gifts;
    int _selectedLevelIndex = 0;
    float _curMoveSpeed = 1.0f;
    bool _isMoving = false;
    bool _updating = false;
    bool _dragging = false;
    glm::vec2 _dragDirection{0.0f};
    float _stripY = 0.0f;
};

} // namespace UI::MainMenu
