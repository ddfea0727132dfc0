#pragma once
// One cell of the skin strip: a skin group's harvester standing on its
// stand, in the variant at the user's applied index (the group's last one
// when it has fewer), in its colour, with its reel small or bigger as the
// next match starts, turning slowly. A locked group's harvester and reel wear
// the locked material. Everything is drawn on the preview's render layer.
#include "core/signals/HubPayloads.h"
#include "ui/SkinScreen/CellView3D.h"

#include "engine/render/MaterialPropertyBlock.h"

#include <glm/vec3.hpp>

#include <string>

namespace Engine {
class MeshRenderer;
class ModelLibrary;
} // namespace Engine
namespace Progress {
class SkinData;
class SkinGroup;
class SkinObject;
} // namespace Progress

namespace UI::SkinScreens {

class HarvesterCellView3D : public CellView3D {
public:
    // ---- designer fields
    // Degrees about the vertical axis the model stands turned by, and its scale.
    float _yRotation = 150.0f;
    glm::vec3 _scale{10.0f};
    // Degrees per second the model turns on its stand.
    float _turnSpeed = 18.0f;
    // The reel, drawn with the skin's reel model, at its small or bigger layout.
    Engine::MeshRenderer* _reel = nullptr;
    glm::vec3 _smallReelScale{1.0f};
    glm::vec3 _bigReelScale{1.5f};
    const Engine::ModelLibrary* _models = nullptr;
    // The body's colour slot (by name) that wears the variant's colour.
    std::string _colorSlot;
    int _layer = 0;

    // Shows group (the cell at data.Index of data.MaxCount) in the variant at skinIndex;
    // offsetX centres the cell.
    void SetData(int skinIndex, const Core::CellData& data, Progress::SkinGroup& group, float offsetX);
    const Core::CellData& Data() const { return _data; }
    // Parents the cell under parent keeping its world position, then puts it at the
    // parent's origin, unturned, at unit scale.
    void AttachTo(Engine::Transform& parent);
    void SetAsLocked(const Engine::Material* material);
    bool Locked() const { return _locked; }
    // Turns the model by dt seconds of its slow spin.
    void Turn(float dt);

    Progress::SkinObject* SkinModel() const { return _skinObject; }
    const Progress::SkinData* Skin() const { return _skin; }

    // Announces this cell as the one in the centre (Hub.PreviewSkinSwitched).
    void Select() override;
    void Deselect() override {}
    void AttachModel() override;
    void Discard() override;

private:
    void PutOnLayer(int layer) const;

    Core::CellData _data;
    Progress::SkinObject* _skinObject = nullptr;
    const Progress::SkinData* _skin = nullptr;
    Engine::MaterialPropertyBlock _colorBlock;
    float _turned = 0.0f;
    bool _locked = false;
};

} // namespace UI::SkinScreens
