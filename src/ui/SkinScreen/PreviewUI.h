#pragma once
// Base of a screen that describes the cell in the centre of a 3-D preview
// strip: it learns the cell from the hub and keeps it as CurrentData.
#include "core/signals/HubPayloads.h"
#include "engine/scene/Behaviour.h"

namespace Engine {
struct PointerEventData;
}

namespace UI::SkinScreens {

class PreviewUI : public Engine::Behaviour {
public:
    Core::CellData CurrentData;

    virtual void Init() = 0;
    virtual void OnDrag(const Engine::PointerEventData& e) = 0;
    // The group in the centre, when the cell shows one.
    virtual void OnCellSelect(Progress::SkinGroup& unlockable) = 0;

protected:
    void Awake() override { Init(); }
};

} // namespace UI::SkinScreens
