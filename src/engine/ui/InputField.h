#pragma once
// A one-line text entry (the player's name). A click focuses it and asks the
// platform for text entry; typed text is appended at the end, Backspace
// removes the last character, Enter or a press elsewhere ends editing. The
// field draws a blinking caret after the text; the text and placeholder are
// separate Text graphics it keeps up to date.
#include "engine/rx/Subject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

#include <string>
#include <string_view>

namespace Engine {

class Text;

class InputField : public Graphic, public IPointerClickHandler, public IDeselectHandler {
public:
    InputField() { Color = {0.1f, 0.1f, 0.1f, 1.0f}; }

    Text* TextComponent = nullptr;
    Graphic* Placeholder = nullptr;
    // Most characters (code points) the text may hold; 0 for no limit.
    int CharacterLimit = 0;
    bool Interactable = true;
    float CaretWidth = 4.0f;  // canvas units
    float BlinkPeriod = 1.0f; // seconds for one on-off cycle

    const std::string& GetText() const { return _text; }
    // Replaces the text (cut to the limit, control characters removed) without events.
    void SetTextWithoutNotify(std::string_view text);
    bool IsFocused() const { return _focused; }
    void Focus();
    // Stops editing and fires OnEndEdit.
    void EndEdit();

    Rx::Subject<std::string> OnValueChanged;
    Rx::Subject<std::string> OnEndEdit;

    // Feeds typed text and edit keys (what Update reads from the input each frame).
    void Type(std::string_view utf8, bool backspace, bool enter);

    void OnPointerClick(const PointerEventData& e) override;
    void OnDeselect() override;
    void Populate(const GraphicContext& context) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Refresh();
    std::string _text;
    bool _focused = false;
    double _focusTime = 0.0;
};

} // namespace Engine
