#pragma once
// The menu harvester: the user's applied skin as a standing display model with
// its reel (small, or bigger when the next match starts with a bigger reel),
// placed on the selected open field. It drops in with a bounce when it moves
// to a field; on a field just unlocked that grants a skin group it arrives as
// a gift box that bursts open into the harvester.
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "progress/ISkinPreview.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace Engine {
class MeshRenderer;
class ModelLibrary;
class SceneObject;
class Transform;
} // namespace Engine
namespace Progress {
class SkinObject;
}

namespace UI::MainMenu {

class HarvesterUI : public Engine::Behaviour, public Progress::ISkinPreview {
public:
    // Seconds of the drop, when the transition is reported, and when the gift bursts open.
    static constexpr float DropDuration = 0.4f;
    static constexpr float TransitionCompleteAt = 0.1f;
    static constexpr float GiftOpensAt = 0.85f;

    ~HarvesterUI() override;

    // ---- designer fields
    // Degrees about the vertical axis the model is turned by.
    float _yRotation = 150.0f;
    glm::vec3 _scale{10.0f};
    // The object turned and scaled (the skin model and the reel hang under it).
    Engine::Transform* _display = nullptr;
    Engine::SceneObject* _giftGO = nullptr;
    Engine::SceneObject* _unpackVFX = nullptr;
    // Template of the pooled particles thrown out as the gift opens (empty: none), and where
    // under the harvester they start.
    std::string _unpackParticles;
    glm::vec3 _unpackParticlesPosition{0.0f, 2.0f, 0.0f};
    // The display reel: its renderer shows the skin's reel model.
    Engine::MeshRenderer* _harvesterReel = nullptr;
    // Reel layouts (local scale) for the small and the bigger start.
    glm::vec3 _smallReelScale{1.0f};
    glm::vec3 _bigReelScale{1.5f};
    float _reelScaleDuration = 0.5f;
    const Engine::ModelLibrary* _models = nullptr;
    // The render layer the display is drawn on (the menu camera's).
    int _layer = 0;

    // Every change of the applied skin.
    void ShowSkin(const Progress::SkinGroup& group, const Progress::SkinData& skin, bool animate) override;
    // Swaps the model for skin's (shown or hidden), with its reel.
    void SetSkin(const Progress::SkinGroup& group, const Progress::SkinData& skin, bool visible);
    void SetBigger();
    void SetSmall();
    bool IsBigger() const { return _bigger; }
    // Shows the harvester: dropping in (animate), first as a gift that opens (unlockAnimation).
    void Show(bool animate, bool unlockAnimation);
    void Hide();

    Progress::SkinObject* SkinModel() const { return _skinObject; }
    const Progress::SkinData* Skin() const { return _skinData; }
    bool ModelShown() const;
    bool GiftShown() const;
    bool Animating() const { return _animSeq.IsActive(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowModel(bool shown);
    void ShowGift(bool shown);
    void OpenGift();
    void PutOnLayer(Engine::SceneObject& root, int layer);

    Progress::SkinObject* _skinObject = nullptr;
    const Progress::SkinGroup* _skinGroup = nullptr;
    const Progress::SkinData* _skinData = nullptr;
    bool _skinsOpened = false;
    bool _bigger = false;
    bool _visible = false;
    Engine::Tweening::Tween _animSeq;
    Engine::Tweening::Tween _reelTween;
    Engine::Tweening::Tween _burstTween;
    Rx::CompositeDisposable _ltt;
};

} // namespace UI::MainMenu
