/*
 * Stands the selected skin's model, or a closed gift, on the menu display and animates its
 * arrival. SetSkin swaps the pooled model under _display and records the group and skin. Show
 * moves the whole object to its resting place and, for an unlock, has its sequence call OpenGift,
 * which reveals the model, plays the burst and fires GiftOpen with what SetSkin recorded. _visible
 * carries the wanted state over a change of skin.
 */
#include "ui/MainMenu/HarvesterUI.h"

#include "core/signals/Hub.h"
#include "engine/particles/ParticleObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "progress/GameData.h"
#include "progress/SkinData.h"
#include "progress/SkinGroup.h"
#include "progress/SkinGroupList.h"
#include "progress/SkinObject.h"
#include "progress/SkinSystem.h"

namespace UI::MainMenu {

namespace Tw = Engine::Tweening;

// The sequence can hold a callback on this object, so it must not outlive it, even if OnDestroy
// has not run.
HarvesterUI::~HarvesterUI() {
    _animSeq.Kill();
    _reelTween.Kill();
    _burstTween.Kill();
}

void HarvesterUI::Awake() {
    ShowGift(false);
    if (_unpackVFX) _unpackVFX->SetActive(false);
    Core::Hub::SkinScreenOpened
        .Subscribe([this] {
            // Hide does not stop a drop in progress, so this flag is what keeps its later OpenGift
            // call from doing anything.
            _skinsOpened = true;
            ShowGift(false);
            Hide();
        })
        .AddTo(_ltt);
    Core::Hub::SkinScreenClosed
        .Subscribe([this] {
            _skinsOpened = false;
            // Showing without animation also kills a drop left running and puts the object
            // straight at its resting place.
            Show(false, false);
        })
        .AddTo(_ltt);
}

void HarvesterUI::OnDestroy() {
    _ltt.Dispose();
    _animSeq.Kill();
    _reelTween.Kill();
    _burstTween.Kill();
}

bool HarvesterUI::ModelShown() const {
    return _skinObject && _skinObject->Object().ActiveSelf();
}

bool HarvesterUI::GiftShown() const {
    return _giftGO && _giftGO->ActiveSelf();
}

void HarvesterUI::PutOnLayer(Engine::SceneObject& root, int layer) {
    std::vector<Engine::Renderer*> renderers;
    root.GetComponentsInChildren<Engine::Renderer>(renderers, true);
    for (Engine::Renderer* r : renderers) {
        r->Layer = layer;
        r->CastShadows = false;
    }
}

void HarvesterUI::ShowSkin(const Progress::SkinGroup& group, const Progress::SkinData& skin, bool animate) {
    SetSkin(group, skin, _visible);
    // A new look while the harvester stands in view gets a little hop.
    if (animate && _visible && !_animSeq.IsActive() && _display)
        _animSeq = Tw::PunchScale(*_display, _scale * 0.15f, 0.35f, 6, 0.6f);
}

void HarvesterUI::SetSkin(const Progress::SkinGroup& group, const Progress::SkinData& skin, bool visible) {
    // Only the addresses are kept and OpenGift reads them later, so the group and skin have to
    // outlive their use here.
    _skinGroup = &group;
    _skinData = &skin;
    if (_skinObject) {
        // Back in the pool it draws where any other user would.
        PutOnLayer(_skinObject->Object(), Engine::RenderLayer::Default);
        _skinObject->Decommission();
        _skinObject = nullptr;
    }
    Engine::Scene& scene = GetScene();
    // With no display or no registered template there is no model, and _skinObject stays null; the
    // other methods check for that.
    if (_display && scene.Templates().Has(skin.Prefab())) {
        _skinObject = &scene.Pooler().Pool<Progress::SkinObject>(skin.Prefab());
        _skinObject->AttachTo(*_display);
        PutOnLayer(_skinObject->Object(), _layer);
        _skinObject->StopWheelRotators();
        _skinObject->StopEngine();
    }
    if (_display) {
        _display->SetLocalScale(_scale);
        _display->SetLocalRotation(Engine::Transform::YawRotation(_yRotation));
    }
    if (_harvesterReel && _models)
        if (const Engine::Model* reel = _models->Find(skin.ReelModel())) _harvesterReel->SetModel(*reel);
    // Runs after the swap, so the newly pooled model takes on the wanted visibility too.
    ShowModel(visible);
    if (Progress::GameData::StartBigger())
        SetBigger();
    else
        SetSmall();
}

void HarvesterUI::SetBigger() {
    _bigger = true;
    if (!_harvesterReel) return;
    // The growth starts again from the current scale each time a skin is set with the bigger start
    // on.
    _reelTween.Kill();
    _reelTween = Tw::Scale(_harvesterReel->GetTransform(), _bigReelScale, _reelScaleDuration)
                     .SetEase(Tw::Ease::OutBack);
}

void HarvesterUI::SetSmall() {
    _bigger = false;
    if (!_harvesterReel) return;
    // Killed first, or a growth still running would undo the small scale set next.
    _reelTween.Kill();
    _harvesterReel->GetTransform().SetLocalScale(_smallReelScale);
}

void HarvesterUI::ShowModel(bool shown) {
    if (_skinObject) _skinObject->Toggle(shown);
    if (_harvesterReel) _harvesterReel->Object().SetActive(shown);
}

void HarvesterUI::ShowGift(bool shown) {
    if (_giftGO) _giftGO->SetActive(shown);
}

void HarvesterUI::Show(bool animate, bool unlockAnimation) {
    _visible = true;
    ShowModel(true);
    ShowGift(false);
    if (_unpackVFX) _unpackVFX->SetActive(false);
    // Both go before the new state is built up: an old sequence could still open the gift, and the
    // end of an old burst would hide the effect of a new one.
    _animSeq.Kill();
    _burstTween.Kill();
    // A hop cut short leaves no stretched model behind.
    if (_display) _display->SetLocalScale(_scale);
    Engine::Transform& t = GetTransform();
    if (!animate) {
        t.SetLocalPosition(glm::vec3(0.0f));
    } else {
        // Arriving as a gift: the box from the first frame on, the model once it opens.
        if (unlockAnimation) {
            ShowGift(true);
            ShowModel(false);
        }
        Tw::TweenSequence seq = Tw::ManagerOf(t).Sequence();
        // The drop runs from wherever the object stands now to local zero, so it has to be moved
        // away beforehand for a fall to be seen.
        seq.Insert(0.0f, Tw::LocalMove(t, glm::vec3(0.0f), DropDuration).SetEase(Tw::Ease::OutBounce));
        // Fired only by an animated Show; the branch without animation sends no such signal.
        seq.InsertCallback(TransitionCompleteAt, [] { Core::Hub::HarvesterTransitionComplete.Fire(); });
        if (unlockAnimation) seq.InsertCallback(GiftOpensAt, [this] { OpenGift(); });
        seq.SetTarget(this);
        _animSeq = seq;
    }
    // A standing display: wheels and engine still.
    if (_skinObject) {
        _skinObject->StopWheelRotators();
        _skinObject->StopEngine();
    }
}

void HarvesterUI::OpenGift() {
    // Opening the skin screen meanwhile leaves the gift shut and the model hidden.
    if (_skinsOpened) return;
    ShowGift(false);
    ShowModel(true);
    if (_skinObject) _skinObject->StopWheelRotators();
    if (_unpackVFX) {
        _unpackVFX->SetActive(true);
        Engine::Transform& burst = _unpackVFX->GetTransform();
        burst.SetLocalScale(glm::vec3(0.2f));
        // The callback takes a copy of the pointer, so it needs nothing from this object when it
        // hides the effect.
        Engine::SceneObject* vfx = _unpackVFX;
        _burstTween = Tw::Scale(burst, glm::vec3(1.6f), 0.45f).SetEase(Tw::Ease::OutQuad).OnComplete([vfx] {
            vfx->SetActive(false);
        });
    }
    if (!_unpackParticles.empty() && GetScene().Templates().Has(_unpackParticles)) {
        // Back to its pool by itself once its particles are gone.
        auto& fx = GetScene().Pooler().AutoPool<Engine::Particles::ParticleObject>(_unpackParticles);
        fx._initialPos = _unpackParticlesPosition;
        fx.AttachTo(GetTransform());
        fx.Restart();
    }
    // The hub carries the skin as the list holds it: look the group up there.
    Progress::SkinGroupList* list = Progress::SkinSystem::Lookup();
    // The group is null when there is no list or no skin has been set, so subscribers to GiftOpen
    // have to accept null.
    Progress::SkinGroup* group = list && _skinGroup ? list->GetGroupById(_skinGroup->IdText()) : nullptr;
    Core::Hub::GiftOpen.Fire(group, const_cast<Progress::SkinData*>(_skinData));
}

void HarvesterUI::Hide() {
    // ShowSkin passes this flag on, so a skin chosen while hidden is swapped in without appearing
    // until Show.
    _visible = false;
    ShowModel(false);
}

} // namespace UI::MainMenu
