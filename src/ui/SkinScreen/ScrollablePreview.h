#pragma once
// A 3-D preview strip of cells side by side along the local x of a carrier
// (NodesRoot) that slides to centre one of them: pushes give it a velocity
// that decays, a chosen cell is reached by an accelerating move, a jump puts
// it on a cell at once, and at rest it snaps to the cell nearest the view's
// centre. The carrier never leaves the span of the cells.
//
// Section index: designer fields - state - moving - per frame.
#include "core/IUpdatable.h"
#include "ui/SkinScreen/Preview.h"

#include <string>
#include <vector>

namespace Engine {
class Transform;
namespace Tweening {
class TweenManager;
}
} // namespace Engine

namespace UI::SkinScreens {

class CellView3D;

class ScrollablePreview : public Preview, public Core::IUpdatable {
public:
    // ---- designer fields
    // Template of a cell (its root carries the CellView3D).
    std::string NodePrefab;
    Engine::Transform* CenterPoint = nullptr;
    Engine::Transform* NodesRoot = nullptr;
    bool Snap = true;
    // Seconds after a push before snapping may start.
    float SnappingDelay = 1.0f;
    float SnapAtAbsVelocity = 10.0f;
    // Units per second.
    float SnappingSpeed = 12.0f;
    // The engine's frame time rather than the dispatch's (which stops in a pause).
    bool IgnoreTimeScale = true;
    float DistanceBetweenNodes = 1.0f;
    // Velocity to distance, push to velocity.
    float MoveSpeed = 2.0f;
    float DeltaMultiplier = 0.5f;
    // Velocity decay per second without and with input held.
    float DragForce = 20.0f;
    float InputDragForce = 2.0f;
    // A move to a chosen cell: base speed, and speed added per second of the move.
    float SpecificTransitionSpeed = 30.0f;
    float ExtraScrollSpeedPerDuration = 100.0f;
    // Bounds of the carrier's local x (recomputed when cells are made).
    float XRestrictionPos = 6.5f;
    float XRestrictionNeg = -6.5f;

    // ---- state
    float Velocity = 0.0f;
    float SnappingTimer = 0.0f;
    float ForceSnapToOffset = 0.0f;
    bool ForceSnapping = false;
    std::vector<CellView3D*> Cells;
    bool MoveToSpecificNode = false;
    float SpecificNodeOffset = 0.0f;
    bool InputHeld = true;

    // ---- moving
    // Starts the move to the cell at index (brought into range).
    void TransitionTo(int index);
    // Puts the carrier at x on the next frame, at rest.
    void ForceSnapTo(float x);
    // One frame of the move to a chosen cell.
    void DoSpecificNodeMovement(float dt);
    // A push: DeltaMultiplier x delta more velocity, and the snapping delay starts again.
    void MovePreview(float delta);
    // The loop's tweens: whether the interface cuts instead of sliding (the comfort setting).
    const Engine::Tweening::TweenManager& Motion() const;
    void ResetSnappingTimer() { SnappingTimer = SnappingDelay; }
    // Every cell's Discard, then no cells.
    void DiscardAllCell();
    // The cell whose world position is nearest the centre point (the first on ties); -1 without cells.
    int NearestCell() const;
    float CarrierX() const;

    void Show() override;
    void Hide() override;

    // ---- per frame
    void OnSystemUpdate(float deltaTime) override;
    // One frame of dt seconds.
    void Tick(float dt);

protected:
    void OnCreated() override;
    void OnBeforeFirstFrame() override {}
    void OnEnable() override;
    void OnDisable() override;

    virtual void SpawnCells() = 0;
    // After every frame's movement: the cell nearest the centre while the strip moves freely
    // (not on its way to a chosen cell), and the frame's seconds.
    virtual void AfterMove(int nearestCell, float dt) {
        (void)nearestCell;
        (void)dt;
    }

private:
    void SetCarrierX(float x);

    float _extraScrollSpeed = 0.0f;
    bool _updating = false;
};

} // namespace UI::SkinScreens
