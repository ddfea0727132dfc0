/*
 * Moves the strip's carrier once per Tick in one of three ways, in this order of priority: a
 * pending jump, a slide to a chosen cell, or free motion that decays, is clamped to the bounds and
 * snaps. Each way ends in AfterMove, where a derived strip reacts. Ticks arrive between OnEnable
 * and OnDisable. Show discards old cells before SpawnCells makes new ones, and Hide discards them
 * too.
 */
#include "ui/SkinScreen/ScrollablePreview.h"

#include "ui/SkinScreen/CellView3D.h"

#include "core/UpdateSystemExt.h"
#include "engine/app/AppLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace UI::SkinScreens {

namespace {

// Lands on the target instead of overshooting: from 5 towards 0 in steps of 2 it gives 3, 1, then
// 0.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

} // namespace

void ScrollablePreview::OnCreated() {
    // The strip starts hidden and stays so until Show is called, since OnBeforeFirstFrame is empty
    // here.
    Hide();
    Init();
}

void ScrollablePreview::OnEnable() {
    // The flag keeps the strip from being registered twice, and from being removed when it was not
    // registered.
    if (!_updating) Core::UpdateSystemExt::StartUpdate(this);
    _updating = true;
}

void ScrollablePreview::OnDisable() {
    if (_updating) Core::UpdateSystemExt::StopUpdate(this);
    _updating = false;
}

void ScrollablePreview::Show() {
    Preview::Show();
    // A second Show without a Hide would otherwise add a second set of cells to the first.
    DiscardAllCell();
    SpawnCells();
}

void ScrollablePreview::Hide() {
    Preview::Hide();
    DiscardAllCell();
}

void ScrollablePreview::DiscardAllCell() {
    for (CellView3D* cell : Cells)
        if (cell) cell->Discard();
    // The discarded cells may be reused by the pool, so the strip must not keep pointers to them.
    Cells.clear();
}

float ScrollablePreview::CarrierX() const {
    return NodesRoot ? NodesRoot->LocalPosition().x : 0.0f;
}

void ScrollablePreview::SetCarrierX(float x) {
    if (!NodesRoot) return;
    glm::vec3 p = NodesRoot->LocalPosition();
    p.x = x;
    NodesRoot->SetLocalPosition(p);
}

void ScrollablePreview::TransitionTo(int index) {
    if (Cells.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(Cells.size()) - 1);
    MoveToSpecificNode = true;
    SpecificNodeOffset = Cells[static_cast<std::size_t>(index)]->OffsetX;
}

void ScrollablePreview::ForceSnapTo(float x) {
    ForceSnapToOffset = x;
    ForceSnapping = true;
}

void ScrollablePreview::MovePreview(float delta) {
    // Pushes add up: with the default multiplier a delta of 4 adds 2 to the velocity, on top of
    // what is left of earlier pushes.
    Velocity += DeltaMultiplier * delta;
    ResetSnappingTimer();
}

int ScrollablePreview::NearestCell() const {
    if (Cells.empty()) return -1;
    const float centre = CenterPoint ? CenterPoint->Position().x : 0.0f;
    int best = 0;
    float bestDistance = 0.0f;
    for (std::size_t i = 0; i < Cells.size(); ++i) {
        const float d = std::fabs(Cells[i]->GetTransform().Position().x - centre);
        if (i == 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

const Engine::Tweening::TweenManager& ScrollablePreview::Motion() const {
    return Engine::Tweening::TweenManager::Of(GetScene().Loop());
}

void ScrollablePreview::DoSpecificNodeMovement(float dt) {
    // With reduced motion the strip is at the cell at once.
    const float x = MoveTowards(CarrierX(), SpecificNodeOffset,
                                Motion().SlideStep((SpecificTransitionSpeed + _extraScrollSpeed) * dt));
    SetCarrierX(x);
    // The slide speeds up as it goes: with the defaults it starts at 30 units per second and
    // reaches 80 after half a second.
    _extraScrollSpeed += ExtraScrollSpeedPerDuration * dt;
    // Close enough counts as arrived; the extra speed is dropped so that the next slide starts at
    // base speed.
    if (std::fabs(x - SpecificNodeOffset) < 1e-4f) {
        SetCarrierX(SpecificNodeOffset);
        MoveToSpecificNode = false;
        _extraScrollSpeed = 0.0f;
    }
}

void ScrollablePreview::OnSystemUpdate(float deltaTime) {
    Tick(IgnoreTimeScale ? GetScene().Loop().Time().DeltaTime : deltaTime);
}

void ScrollablePreview::Tick(float dt) {
    // A jump wins over everything else and clears the velocity, so the strip does not drift off
    // the cell it was put on.
    if (ForceSnapping) {
        SetCarrierX(ForceSnapToOffset);
        Velocity = 0.0f;
        ForceSnapping = false;
        AfterMove(-1, dt);
        return;
    }
    if (MoveToSpecificNode) {
        DoSpecificNodeMovement(dt);
        AfterMove(-1, dt);
        return;
    }
    // Free movement: the velocity decays, slower while a finger is down. With
    // reduced motion the strip moves only with the finger: let go, it stops at
    // once and stands at the nearest cell.
    const bool reduced = Motion().ReducedMotion();
    if (reduced && !InputHeld)
        Velocity = 0.0f;
    else
        Velocity = MoveTowards(Velocity, 0.0f, (InputHeld ? InputDragForce : DragForce) * dt);
    if (NodesRoot) {
        // Velocity 5 with MoveSpeed 2 over 0.1 s moves the carrier by 1. The clamp needs
        // XRestrictionNeg to be no greater than XRestrictionPos.
        const float moved = CarrierX() + Velocity * MoveSpeed * dt;
        const float clamped = std::clamp(moved, XRestrictionNeg, XRestrictionPos);
        SetCarrierX(clamped);
        // Running into either end stops the strip, so leftover velocity does not hold it against
        // the bound.
        if (clamped != moved) Velocity = 0.0f;
    }
    // Measured after the move, so snapping and AfterMove both use the cell nearest in this frame.
    const int nearest = NearestCell();
    if (Snap) {
        SnappingTimer -= dt;
        const bool due = SnappingTimer <= 0.0f || (reduced && !InputHeld);
        // Snapping waits for the delay and for a slow enough strip: at velocity 20 with a
        // DragForce of 20, the default threshold of 10 is reached after half a second.
        if (due && nearest >= 0 && std::fabs(Velocity) <= SnapAtAbsVelocity)
            SetCarrierX(MoveTowards(CarrierX(), Cells[static_cast<std::size_t>(nearest)]->OffsetX,
                                    Motion().SlideStep(SnappingSpeed * dt)));
    }
    AfterMove(nearest, dt);
}

} // namespace UI::SkinScreens
