#pragma once
// The 3-D strip of the skin screen: one cell per skin group of the list, in
// list order, made from the pool when the screen opens and given back when
// it closes. It opens centred at once on the applied group, steps to the
// previous or next group (stopping at either end) and, once pushed by a
// drag, announces the group that comes to the centre. Talks to the screen
// only through the hub.
#include "engine/rx/CompositeDisposable.h"
#include "ui/SkinScreen/ScrollablePreview.h"

#include <memory>
#include <vector>

namespace Engine {
class Material;
}
namespace Progress {
class SkinGroup;
class SkinGroupList;
} // namespace Progress

namespace UI::SkinScreens {

class HarvesterCellView3D;

class HarvesterPreview : public ScrollablePreview {
public:
    HarvesterPreview();
    ~HarvesterPreview() override;

    // ---- designer fields
    Progress::SkinGroupList* _skinsList = nullptr;
    const Engine::Material* _lockedMaterial = nullptr;

    // Keeps material alive with the strip and draws locked groups with it.
    void OwnLockedMaterial(std::unique_ptr<Engine::Material> material);

    void Init() override;
    void Show() override;
    void Hide() override;
    void GoToPrevious();
    void GoToNext();
    // A drag's push: it also lets the strip announce the group that reaches the centre.
    void Push(float delta);

    int CenteredIndex() const { return _centeredIndex; }
    HarvesterCellView3D* Cell(int index) const;

protected:
    void SpawnCells() override;
    void AfterMove(int nearestCell, float dt) override;
    void OnDestroy() override;

private:
    void SnapToApplied();
    void Announce(int index);

    std::unique_ptr<Engine::Material> _ownedLockedMaterial;
    std::vector<Progress::SkinGroup*> _buffer;
    int _centeredIndex = 0;
    bool _pushed = false;
    Rx::CompositeDisposable _ltt;
};

} // namespace UI::SkinScreens
