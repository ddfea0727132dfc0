#pragma once
// The primary pointer: the mouse's left button or the first finger on the
// screen, whichever came first; further fingers are ignored until it lifts.
// Positions are screen pixels (window coordinates) with the origin at the
// bottom left, x to the right, y up.
#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace Engine {

enum class PointerSource : std::uint8_t { None, Mouse, Touch };
enum class PointerPhase : std::uint8_t { Down, Move, Up };

// One change of the primary pointer within a frame. 16 bytes.
struct PointerEvent {
    PointerPhase Phase = PointerPhase::Move;
    PointerSource Source = PointerSource::None;
    bool Cancelled = false; // an Up caused by losing focus, not by lifting
    glm::vec2 Position{0.0f};
    float Time = 0.0f; // unused by the engine; callers may stamp it
};

class Pointer {
public:
    bool IsDown() const { return _down; }
    // The pointer went down / up during the current frame (both can be true for a quick tap).
    bool WentDown() const { return _wentDown; }
    bool WentUp() const { return _wentUp; }
    glm::vec2 Position() const { return _position; }
    // Where the current (or last) press started.
    glm::vec2 DownPosition() const { return _downPosition; }
    // Movement since the previous frame.
    glm::vec2 Delta() const { return _position - _framePosition; }
    PointerSource Source() const { return _source; }
    // Every change of this frame, in order.
    const std::vector<PointerEvent>& Events() const { return _events; }

    // ---- fed by the input system (or by tests)
    void BeginFrame();
    void Press(PointerSource source, glm::vec2 position);
    void MoveTo(PointerSource source, glm::vec2 position);
    void Release(PointerSource source, glm::vec2 position, bool cancelled = false);

private:
    bool _down = false;
    bool _wentDown = false;
    bool _wentUp = false;
    glm::vec2 _position{0.0f};
    glm::vec2 _framePosition{0.0f};
    glm::vec2 _downPosition{0.0f};
    PointerSource _source = PointerSource::None;
    std::vector<PointerEvent> _events;
};

} // namespace Engine
