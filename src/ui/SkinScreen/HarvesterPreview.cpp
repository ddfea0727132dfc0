/*
 * Fills the strip with one cell per skin group and ties it to the hub. The show signal rebuilds
 * the cells and jumps to the applied group; the previous and next signals step the centred index,
 * start a slide and announce the target. A drag goes through Push, after which AfterMove announces
 * cells as they reach the centre. Announcements come back through the strip's own
 * PreviewSkinSwitched subscription, which keeps _centeredIndex current.
 */
#include "ui/SkinScreen/HarvesterPreview.h"

#include "ui/SkinScreen/HarvesterCellView3D.h"

#include "core/signals/Hub.h"
#include "engine/render/Material.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "progress/GameData.h"
#include "progress/SkinGroupList.h"
#include "progress/SkinSystem.h"

#include <algorithm>

namespace UI::SkinScreens {

HarvesterPreview::HarvesterPreview() = default;
HarvesterPreview::~HarvesterPreview() = default;

// The strip owns the material and _lockedMaterial only points at it, so a second call destroys the
// former one; no cell may still be drawing with it then.
void HarvesterPreview::OwnLockedMaterial(std::unique_ptr<Engine::Material> material) {
    _ownedLockedMaterial = std::move(material);
    _lockedMaterial = _ownedLockedMaterial.get();
}

void HarvesterPreview::Init() {
    using Core::Hub;
    Hub::PreviewSkinSwitched.Subscribe([this](const Core::CellData& d) { _centeredIndex = d.Index; })
        .AddTo(_ltt);
    Hub::ShowSkinPreview.Subscribe([this] { Show(); }).AddTo(_ltt);
    Hub::HideSkinPreview
        .Subscribe([this] {
            Hide();
            // A slide left pending would resume after the next Show, once its jump is done, and
            // carry the strip away from the applied group.
            MoveToSpecificNode = false;
        })
        .AddTo(_ltt);
    Hub::ScrollSkinPreviewPrev.Subscribe([this] { GoToPrevious(); }).AddTo(_ltt);
    Hub::ScrollSkinPreviewNext.Subscribe([this] { GoToNext(); }).AddTo(_ltt);
}

void HarvesterPreview::OnDestroy() {
    // The subscriptions capture this, so they have to end with the strip.
    _ltt.Dispose();
    // The scene takes the cells down with everything else.
    Cells.clear();
}

void HarvesterPreview::Show() {
    _pushed = false;
    // The base call makes the cells, which SnapToApplied then searches, so the order matters.
    ScrollablePreview::Show();
    SnapToApplied();
}

void HarvesterPreview::Hide() {
    _pushed = false;
    ScrollablePreview::Hide();
}

HarvesterCellView3D* HarvesterPreview::Cell(int index) const {
    if (index < 0 || index >= static_cast<int>(Cells.size())) return nullptr;
    // The cast holds because SpawnCells puts nothing but HarvesterCellView3D into Cells.
    return static_cast<HarvesterCellView3D*>(Cells[static_cast<std::size_t>(index)]);
}

void HarvesterPreview::SpawnCells() {
    _buffer.clear();
    if (_skinsList)
        for (Progress::SkinGroup& g : _skinsList->AllGroups())
            _buffer.push_back(&g);
    XRestrictionPos = 0.0f;
    float x = 0.0f;
    const int n = static_cast<int>(_buffer.size());
    // A negative index falls back to the first variant.
    const int skinIndex = std::max(Progress::SkinSystem::CurrentSkinIndex(), 0);
    for (int i = 0; i < n && NodesRoot && !NodePrefab.empty(); ++i) {
        auto& cell = GetScene().Pooler().Pool<HarvesterCellView3D>(NodePrefab);
        cell.AttachTo(*NodesRoot);
        cell.GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
        Progress::SkinGroup& group = *_buffer[static_cast<std::size_t>(i)];
        // The carrier moves opposite to the cell it centres, hence -x. With three groups 1.0 apart
        // the cells stand at 0, 1 and 2 and their offsets are 0, -1 and -2.
        cell.SetData(skinIndex, {i, n, &group}, group, -x);
        // Not advanced after the last cell, so x ends on that cell's position and -x below is
        // exactly the carrier's far limit: -2 in the example, not -3.
        if (i < n - 1) x += DistanceBetweenNodes;
        if (!group.IsUnlocked()) cell.SetAsLocked(_lockedMaterial);
        Cells.push_back(&cell);
    }
    XRestrictionNeg = -x;
}

void HarvesterPreview::SnapToApplied() {
    // No saved group, or one no cell shows: the strip stays where it is and announces nothing.
    const Progress::FixedString64 saved = Progress::GameData::CurrentSkinGroup();
    if (saved.IsEmpty() || !_skinsList || !_skinsList->GetGroupById(saved.View())) return;
    for (std::size_t i = 0; i < Cells.size(); ++i) {
        HarvesterCellView3D* cell = Cell(static_cast<int>(i));
        if (!cell->Data().Unlockable || cell->Data().Unlockable->IdText() != saved.View()) continue;
        // The jump itself happens in the next Tick; the index and the announcement do not wait for
        // it.
        ForceSnapTo(cell->OffsetX);
        _centeredIndex = static_cast<int>(i);
        cell->Select();
        return;
    }
}

void HarvesterPreview::Announce(int index) {
    if (HarvesterCellView3D* cell = Cell(index)) cell->Select();
}

void HarvesterPreview::GoToPrevious() {
    if (Cells.empty()) return;
    _centeredIndex = std::max(_centeredIndex - 1, 0);
    TransitionTo(_centeredIndex);
    Announce(_centeredIndex);
}

// At the last cell the index stays put, yet the cell is announced again: with three cells, index 2
// gives min(3, 2) = 2.
void HarvesterPreview::GoToNext() {
    if (Cells.empty()) return;
    _centeredIndex = std::min(_centeredIndex + 1, static_cast<int>(Cells.size()) - 1);
    TransitionTo(_centeredIndex);
    Announce(_centeredIndex);
}

void HarvesterPreview::Push(float delta) {
    _pushed = true;
    // A drag takes over from an arrow's slide; while that flag is set, Tick ignores the velocity a
    // push adds.
    MoveToSpecificNode = false;
    MovePreview(delta);
}

void HarvesterPreview::AfterMove(int nearestCell, float dt) {
    for (CellView3D* cell : Cells)
        static_cast<HarvesterCellView3D*>(cell)->Turn(dt);
    // Arrows announce their target at once; a drag announces whatever reaches the centre.
    if (_pushed && nearestCell >= 0 && nearestCell != _centeredIndex) Announce(nearestCell);
}

} // namespace UI::SkinScreens
