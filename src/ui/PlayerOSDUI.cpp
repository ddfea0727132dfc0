/*
 * Binds a label to one harvester and refreshes it from the harvester's live values. SetData clears
 * the texts and the bar before it takes the owner; UpdateOSD then reads colour, goals, amount and
 * position again on each call. Without an owner UpdateOSD changes nothing and returns false, and
 * SetLimits and SetProgress can be called directly. The owner is a plain pointer, so it has to be
 * replaced through SetData before the harvester goes away.
 */
#include "ui/PlayerOSDUI.h"

#include "ui/NumberTexts.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/HarvesterSpawner.h"
#include "harvesters/PlayerData.h"

#include <cmath>

namespace UI {

// The tolerance is wider than the 0.001 gap SetLimits leaves between equal goals, so equal goals
// count as the last level.
bool PlayerOSDUI::MaxLevelReached() const {
    return std::fabs(_minLimit - _maxLimit) < 0.01f;
}

void PlayerOSDUI::SetData(Harvesters::HarvesterMachine* owner) {
    if (m_PlayerNameText) m_PlayerNameText->SetText({});
    SetLimits(0.0f, 1.0f);
    SetProgress(0.0);
    if (_percentageTextGO) _percentageTextGO->SetActive(_showPercentage);
    _owner = owner;
    if (!owner) return;
    if (m_PlayerNameText && _hasPlayerNameText) {
        // The roster's own text: nothing is copied but into the label's room.
        if (const Harvesters::PlayerData* data =
                Harvesters::HarvesterSpawner::GetDataByIndex(owner->PlayerIndex()))
            m_PlayerNameText->SetText(data->Name);
        else
            m_PlayerNameText->SetText(Harvesters::HarvesterSpawner::GetPlayerName(*owner)); // logs the gap
    }
    SetColor(owner->Color());
}

void PlayerOSDUI::SetColor(const glm::vec4& color) {
    _shownColour = color;
    // Each graphic keeps its own alpha, while the text outlines below are made opaque.
    for (Engine::Graphic* g : m_Colorables)
        if (g) g->Color = glm::vec4(glm::vec3(color), g->Color.a);
    if (m_PlayerNameText && _hasPlayerNameText)
        m_PlayerNameText->OutlineColor = glm::vec4(glm::vec3(color), 1.0f);
    if (_percentageText && _showPercentage) _percentageText->OutlineColor = glm::vec4(glm::vec3(color), 1.0f);
}

bool PlayerOSDUI::UpdateOSD(const Engine::Camera& camera, glm::vec2 canvasSize) {
    if (!_owner) return false;
    if (_owner->Color() != _shownColour) SetColor(_owner->Color());
    SetLimits(_owner->PrevGoal(), _owner->NextGoal());
    SetProgress(_owner->HarvestedAmount());
    // The label is placed even when the owner is behind the camera, so the caller needs the result
    // to hide it. A viewport point of (0.75, 0.5) on a 1000 by 600 canvas gives (250, 0) plus
    // m_Offset.
    const glm::vec3 viewport = camera.WorldToViewportPoint(_owner->Position());
    if (m_Root) m_Root->AnchoredPosition = (glm::vec2(viewport) - glm::vec2(Center)) * canvasSize + m_Offset;
    return viewport.z > 0.0f;
}

void PlayerOSDUI::SetLimits(float min, float max) {
    if (min >= max) min = max - 0.001f;
    _minLimit = min;
    _maxLimit = max;
    if (m_ProgressBar) {
        m_ProgressBar->MinValue = min;
        m_ProgressBar->MaxValue = max;
    }
}

// Needs the limits set first, since they decide whether the bar is pinned to its maximum. The text
// still shows the value itself then.
void PlayerOSDUI::SetProgress(double value) {
    if (m_ProgressBar)
        m_ProgressBar->SetValueWithoutNotify(MaxLevelReached() ? m_ProgressBar->MaxValue
                                                               : static_cast<float>(value));
    if (_showPercentage && _percentageText) _percentageText->SetText(NumberTexts::Percentage(value));
}

} // namespace UI
