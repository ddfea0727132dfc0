#include "engine/input/Pointer.h"

namespace Engine {

void Pointer::BeginFrame() {
    _wentDown = _wentUp = false;
    _framePosition = _position;
    _events.clear();
}

void Pointer::Press(PointerSource source, glm::vec2 position) {
    if (_down) return;
    _down = true;
    _wentDown = true;
    _source = source;
    _position = _downPosition = position;
    _events.push_back({PointerPhase::Down, source, false, position, 0.0f});
}

void Pointer::MoveTo(PointerSource source, glm::vec2 position) {
    // A hovering mouse moves the pointer too (the interface may want hover);
    // while pressed only the pressing source moves it.
    if (_down && source != _source) return;
    if (!_down) _source = source;
    if (position == _position) return;
    _position = position;
    _events.push_back({PointerPhase::Move, source, false, position, 0.0f});
}

void Pointer::Release(PointerSource source, glm::vec2 position, bool cancelled) {
    if (!_down || source != _source) return;
    _down = false;
    _wentUp = true;
    _position = position;
    _events.push_back({PointerPhase::Up, source, cancelled, position, 0.0f});
}

} // namespace Engine
