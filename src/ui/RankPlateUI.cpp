/*
 * Shows one leaderboard plate, remembering what it last showed to spare repeated work, and slides
 * it between places. MoveTo records the newest target and starts a slide if the plate is still;
 * OnSystemUpdate advances it and at the end either stops or sets off for a newer target. Positions
 * and pop scale reach the screen through Place, so the rectangle can stand apart from _position
 * while the plate swells. _registered has to change together with StartUpdate and StopUpdate.
 */
#include "ui/RankPlateUI.h"

#include "ui/NumberTexts.h"

#include "core/UpdateSystemExt.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace UI {

namespace Tw = Engine::Tweening;

RankPlateUI::RankPlateUI() {
    _playerName.reserve(NameRoom);
    _sourceName.reserve(NameRoom);
}

RankPlateUI::~RankPlateUI() {
    // Only off the update list: the rectangles may already be gone with the object.
    _moving = false;
    if (_registered) Core::UpdateSystemExt::StopUpdate(this);
    _registered = false;
}

// A name of 9 characters stays whole, while one of 10 becomes its first 9 plus the dots.
void RankPlateUI::ShortNameInto(std::string_view name, std::string& out) {
    // Characters, not bytes: names in any script are cut between letters.
    if (Engine::Utf8::Length(name) <= MaxNameLength) {
        out.assign(name);
        return;
    }
    out.assign(name.substr(0, Engine::Utf8::PrefixBytes(name, MaxNameLength)));
    out += EllipsisOverflow;
}

std::string RankPlateUI::ShortName(std::string_view name) {
    std::string out;
    ShortNameInto(name, out);
    return out;
}

// Only stores the name; the label shows it at the next UpdateScore.
void RankPlateUI::SetName(std::string_view name) {
    // Called on every leaderboard update: only a changed name builds a new text.
    if (_hasSourceName && name == _sourceName) return;
    _sourceName.assign(name);
    _hasSourceName = true;
    ShortNameInto(name, _playerName);
}

namespace {

// Relative luminance of a display colour (its channels as sRGB values).
float Luminance(const glm::vec3& c) {
    // Display values are not proportional to light, so each channel is made linear before
    // weighting. The weights add up to 1, which gives white a luminance of 1.
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

} // namespace

float RankPlateUI::Contrast(const glm::vec3& a, const glm::vec3& b) {
    const float la = Luminance(a), lb = Luminance(b);
    // The 0.05 keeps the divisor above zero and sets the upper end: white on black is 1.05 / 0.05
    // = 21. Argument order does not matter.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// A tie goes to white. On pure yellow the dark letters reach about 14.9 and white only 1.07, so
// dark wins.
glm::vec3 RankPlateUI::TextColorOn(const glm::vec3& plate) {
    // Whichever of white and near-black letters stands out more from the plate.
    return Contrast(plate, DarkLetters) > Contrast(plate, glm::vec3(1.0f)) ? DarkLetters : glm::vec3(1.0f);
}

void RankPlateUI::SetColor(const glm::vec4& color) {
    const glm::vec3 plate(color);
    // The choice costs several power functions, so it is kept until the plate colour changes.
    // Alpha is left out of the comparison because it plays no part in the choice.
    if (!_hasLetters || plate != _lettersPlate) {
        _letters = TextColorOn(plate);
        _lettersPlate = plate;
        _hasLetters = true;
    }
    const glm::vec3 letters = _letters;
    for (Engine::Text* t : _textsToColor) {
        if (!t) continue;
        t->Color = glm::vec4(letters, t->Color.a);
        t->OutlineColor = glm::vec4(glm::vec3(color), t->OutlineColor.a);
    }
    for (Engine::Graphic* g : _graphicsToColor)
        if (g) g->Color = glm::vec4(glm::vec3(color), g->Color.a);
}

void RankPlateUI::UpdateScore(double share) {
    // The NaN it starts with equals nothing, so the first share is written whatever its value.
    if (_percentageText && !(share == _shownShare)) {
        _percentageText->SetText(NumberTexts::Percentage(share));
        _shownShare = share;
    }
    // Outside the share check, so a new name shows even when the share stayed the same.
    if (_playerText) _playerText->SetText(_playerName);
}

void RankPlateUI::SetPlace(int place) {
    _place = place;
    if (_placeText) _placeText->SetText(NumberTexts::Whole(place));
}

void RankPlateUI::SetIsUser(bool isUser) {
    if (_userHighlight && _userHighlight->ActiveSelf() != isUser) _userHighlight->SetActive(isUser);
}

void RankPlateUI::SetActive(bool active) {
    // Stopped before hiding, so the plate leaves the update list and loses its swelling. It stays
    // where the slide had got to.
    if (!active) StopMoving();
    if (m_Root && m_Root->Object().ActiveSelf() != active) m_Root->Object().SetActive(active);
    if (_backgroundGO && _backgroundGO->ActiveSelf() != active) _backgroundGO->SetActive(active);
}

glm::vec2 RankPlateUI::Position() const {
    if (!m_Root) return glm::vec2(0.0f);
    // Until the first SetPosition the rectangle's own layout position counts, which gives a first
    // slide its start.
    return _placed ? _position : m_Root->AnchoredPosition;
}

void RankPlateUI::SetPosition(glm::vec2 p) {
    _position = p;
    _placed = true;
    Place();
}

void RankPlateUI::Place() {
    if (!m_Root) return;
    // Grown about the plate's centre rather than its pivot: the rectangle's
    // pivot point moves by the pivot's distance from the centre times the growth.
    const glm::vec2 shift = (m_Root->Pivot - glm::vec2(0.5f)) * m_Root->SizeDelta * (_popScale - 1.0f);
    // With the pivot at the lower edge, a height of 100 and a scale of 1.06, the shift is -0.5 *
    // 100 * 0.06 = -3, so the plate grows 3 both ways.
    m_Root->AnchoredPosition = _position + shift;
    Engine::Transform& t = m_Root->GetTransform();
    if (t.LocalScale() != glm::vec3(_popScale, _popScale, 1.0f))
        t.SetLocalScale({_popScale, _popScale, 1.0f});
    // The background follows without the shift. If it is the root itself, writing here would undo
    // the shift just applied.
    if (_background && _background != m_Root) _background->AnchoredPosition = _position + _backgroundOffset;
}

glm::vec2 RankPlateUI::Size() const {
    return _rectTransform ? _rectTransform->SizeDelta : glm::vec2(0.0f);
}

bool RankPlateUI::ReducedMotion() const {
    return Tw::TweenManager::Of(GetScene().Loop()).ReducedMotion();
}

float RankPlateUI::Rise() const {
    if (!_moving) return 0.0f;
    // Measured over the whole slide, not what is left of it, so the value holds steady until the
    // slide ends.
    return glm::dot(glm::vec2(_movementEndPos - _movementStartPos), m_RiseDirection);
}

void RankPlateUI::MoveTo(glm::vec2 target, float duration) {
    // Stored before the early return, because a running slide looks here for its next target when
    // it ends.
    _desiredPos = target;
    const glm::vec2 d = target - Position();
    if (glm::dot(d, d) < 1e-10f || _moving) return;
    if (duration > 0.0f && ReducedMotion()) {
        CutTo(target);
        return;
    }
    StartMovement(target, duration);
}

void RankPlateUI::CutTo(glm::vec2 target) {
    // Reset first, since SetPosition draws with the current scale.
    _popScale = 1.0f;
    SetPosition(target);
    if (!_fadeGroup || m_CutFadeDuration <= 0.0f) return;
    Tw::TweenManager& tweens = Tw::TweenManager::Of(GetScene().Loop());
    // Ends an earlier fade, which would otherwise write the same alpha alongside the new one.
    tweens.KillTweensOf(this);
    Engine::CanvasGroup* group = _fadeGroup;
    Engine::Scene* scene = &GetScene();
    // The link looks the plate's object up by id, so it can tell that the object is gone without
    // touching it.
    const Engine::ObjectId id = Object().Id();
    tweens.FromTo([group](float a) { group->Alpha = a; }, m_CutFadeFrom, 1.0f, m_CutFadeDuration)
        .SetTarget(this)
        .SetLink([scene, id] {
            const Engine::SceneObject* o = scene->Resolve(id);
            return o != nullptr && !o->IsDestroying();
        });
}

void RankPlateUI::StartMovement(glm::vec2 target, float duration) {
    _movementStartPos = glm::vec3(Position(), 0.0f);
    _movementEndPos = glm::vec3(target, 0.0f);
    _movementElapsed = 0.0f;
    _moveDuration = duration;
    _moving = true;
    // A slide that follows straight on from another is already on the list and must not join
    // twice.
    if (!_registered) Core::UpdateSystemExt::StartUpdate(this);
    _registered = true;
    // Finishes within this call instead of waiting a frame.
    if (duration <= 0.0f) OnSystemUpdate(0.0f);
}

void RankPlateUI::StopMoving() {
    _moving = false;
    if (_registered) Core::UpdateSystemExt::StopUpdate(this);
    _registered = false;
    // Only a swollen plate needs drawing again; its position stays as it is.
    if (_popScale != 1.0f) {
        _popScale = 1.0f;
        Place();
    }
}

void RankPlateUI::OnSystemUpdate(float deltaTime) {
    if (!_moving) return;
    _movementElapsed += deltaTime;
    // A duration of 0 counts as finished, which also avoids dividing by it.
    const float t = _moveDuration > 0.0f ? std::clamp(_movementElapsed / _moveDuration, 0.0f, 1.0f) : 1.0f;
    // A rising plate swells and settles back over its slide, so an overtake reads as one.
    _popScale = Rise() > 0.0f && t < 1.0f ? 1.0f + m_RisePop * std::sin(std::numbers::pi_v<float> * t) : 1.0f;
    // The scale is set before this because SetPosition draws with it. With m_RisePop at 0.06 it is
    // 1.06 at t = 0.5 and exactly 1 at t = 1.
    SetPosition(glm::vec2(_movementStartPos + (_movementEndPos - _movementStartPos) * t));
    if (t < 1.0f) return;
    // Compares squared distance, so 1e-10 means within 0.00001 units. Time left over from this
    // slide is not carried into the next.
    const glm::vec2 d = _desiredPos - Position();
    if (glm::dot(d, d) < 1e-10f) {
        StopMoving();
        return;
    }
    // The target changed during the slide: on to the latest one from here.
    StartMovement(_desiredPos, _moveDuration);
}

} // namespace UI
