/*
 * Keeps the text of a one-line field, its focus and its caret. While the field is focused, Update
 * passes the frame's input to Type, which edits through SetTextWithoutNotify; that filters the
 * text and refreshes the linked graphics. Focus and EndEdit switch the platform's text entry on
 * and off together with the event system's selection. A click leads to Focus; deselection,
 * disabling and Enter lead to EndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/app/AppLoop.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

#include <cmath>

namespace Engine {

namespace {
double Now() {
    const AppLoop* loop = AppLoop::Current();
    return loop ? loop->Time().RealTime : 0.0;
}
} // namespace

void InputField::SetTextWithoutNotify(std::string_view text) {
    // The argument must not view into _text, which is emptied first; Type passes a separate copy.
    _text.clear();
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = Utf8::Next(text, pos);
        if (cp < 0x20 || cp == 0x7F) continue; // no line breaks or controls in a one-line field
        // Skipped control characters do not count: with a limit of 3, a tab followed by abcd gives
        // abc.
        if (CharacterLimit > 0 && count >= static_cast<std::size_t>(CharacterLimit)) break;
        Utf8::Append(_text, cp);
        ++count;
    }
    Refresh();
}

void InputField::Refresh() {
    if (TextComponent) TextComponent->SetText(_text);
    if (Placeholder) Placeholder->SetEnabled(_text.empty());
}

void InputField::Focus() {
    if (_focused || !Interactable || !CanvasGroup::AllowsInteraction(Object())) return;
    _focused = true;
    _focusTime = Now();
    if (Input* in = Input::Current()) in->StartTextInput();
    if (EventSystem* es = EventSystem::Current()) es->SetSelected(this);
}

void InputField::EndEdit() {
    if (!_focused) return;
    // Cleared first, so a nested call through OnDeselect returns at the guard and OnEndEdit fires
    // once per edit.
    _focused = false;
    if (Input* in = Input::Current()) in->StopTextInput();
    if (EventSystem* es = EventSystem::Current(); es && es->Selected() == this) es->SetSelected(nullptr);
    OnEndEdit.OnNext(_text);
}

void InputField::Type(std::string_view utf8, bool backspace, bool enter) {
    if (!_focused || (utf8.empty() && !backspace && !enter)) return;
    const std::string before = _text;
    if (backspace) Utf8::PopBack(_text);
    if (!utf8.empty()) {
        std::string next = _text;
        next.append(utf8);
        SetTextWithoutNotify(next);
    } else {
        Refresh();
    }
    // Input that the limit or the filter rejects leaves the text equal, and no change event fires.
    if (_text != before) {
        _focusTime = Now(); // keep the caret visible while typing
        OnValueChanged.OnNext(_text);
    }
    if (enter) EndEdit();
}

void InputField::Update() {
    if (!_focused) return;
    if (const Input* in = Input::Current())
        Type(in->TextEntered(), in->KeyPressed(Key::Backspace), in->KeyPressed(Key::Enter));
}

void InputField::OnPointerClick(const PointerEventData&) {
    Focus();
}

void InputField::OnDeselect() {
    EndEdit();
}

void InputField::OnDisable() {
    EndEdit();
}

void InputField::Populate(const GraphicContext& c) {
    if (!_focused || !TextComponent) return;
    const double phase =
        std::fmod(Now() - _focusTime, static_cast<double>(BlinkPeriod > 0 ? BlinkPeriod : 1.0f));
    // With a period of 1 the caret shows for the first 0.5 seconds after focus or a change, then
    // hides for 0.5.
    if (phase > BlinkPeriod * 0.5) return;
    const RectTransform* textRect = TextComponent->Rect();
    if (!textRect) return;
    // The caret stands after the last character, one line high.
    const TextLayout& layout = TextComponent->LastLayout();
    const float size =
        layout.UsedFontSize() > 0.0f ? layout.UsedFontSize() : TextComponent->Settings.FontSize;
    const UIRect r = textRect->LocalRect();
    glm::vec2 end = layout.EndPosition();
    // An empty text has no last character, so the caret position comes from the alignment. At size
    // 40 in a rectangle 60 high the baseline is at 16, and the caret spans 8 to 46.
    if (_text.empty()) {
        end = {r.Size.x * 0.5f, r.Size.y * 0.5f - size * 0.35f};
        if (TextComponent->Settings.Horizontal == HorizontalAlign::Left) end.x = 0.0f;
        if (TextComponent->Settings.Horizontal == HorizontalAlign::Right) end.x = r.Size.x;
    }
    // The caret is placed in the text's rectangle, so that element's matrix applies, not
    // c.ToCanvas.
    const glm::mat3 m = textRect->LocalToCanvas();
    const glm::vec2 lo = r.Min + end + glm::vec2(1.0f, -size * 0.2f);
    const glm::vec2 hi = lo + glm::vec2(CaretWidth, size * 0.95f);
    const glm::vec2 pts[4] = {glm::vec2(m * glm::vec3(lo, 1)), glm::vec2(m * glm::vec3(hi.x, lo.y, 1)),
                              glm::vec2(m * glm::vec3(hi, 1)), glm::vec2(m * glm::vec3(lo.x, hi.y, 1))};
    c.Mesh->AddConvex(pts, 4, FinalColor(c.Alpha));
}

} // namespace Engine
