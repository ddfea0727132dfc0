/*
 * Writes one row's texts and switches its highlights from the values it is given. Awake has to run
 * before SetData, because it stores the normal colours that SetData puts back.
 */
#include "ui/PlayerTableItem.h"

#include "ui/NumberTexts.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace UI {

void PlayerTableItem::Awake() {
    if (_positionText) _positionInitialColor = _positionText->Color;
    if (_playerNameText) _playerInitialColor = _playerNameText->Color;
}

void PlayerTableItem::SetActive(bool active) {
    if (_root) _root->SetActive(active);
}

void PlayerTableItem::SetData(int place, const std::string& name, double share, bool isUser) {
    // Places 0 to 2 pass, shown as 1 to 3.
    _positionHighlighted = place < HighlightedPlaces;
    _nameHighlighted = isUser;
    if (_positionText) {
        _positionText->SetText(NumberTexts::Whole(place + 1));
        // Either colour is written each time, so a row used again loses an old highlight.
        _positionText->Color = _positionHighlighted ? _highlightColor : _positionInitialColor;
    }
    if (_playerNameText) {
        _playerNameText->SetText(name);
        _playerNameText->Color = _nameHighlighted ? _highlightColor : _playerInitialColor;
    }
    if (_percentageText) _percentageText->SetText(NumberTexts::Percentage(share));
    // A user in fourth place gets the name highlight but not this icon.
    if (_topPlaceIcon) _topPlaceIcon->SetActive(isUser && _positionHighlighted);
    for (Engine::SceneObject* o : _playerHighlight)
        if (o) o->SetActive(isUser);
}

} // namespace UI
