#include "engine/ui/EventSystem.h"
#include "engine/app/AppLoop.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {
// A canvas at scale 1 on a 1080 x 1920 screen, so screen and canvas units agree.
struct EventUi {
    AppLoop loop;
    EventSystem events;
    Scene scene{loop};
    SceneObject& root = scene.CreateObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    EventUi() { canvas.SetScreenSize({1080, 1920}); }

    RectTransform& Box(const char* name, glm::vec2 centre, glm::vec2 size, SceneObject* parent = nullptr) {
        SceneObject& o = scene.CreateObject(name, parent ? parent : &root);
        auto& rt = o.AddComponent<RectTransform>();
        rt.AnchorAt({0, 0});
        rt.Pivot = {0.5f, 0.5f};
        rt.AnchoredPosition = centre;
        rt.SizeDelta = size;
        o.AddComponent<Image>();
        return rt;
    }
    Button& MakeButton(const char* name, glm::vec2 centre, int& clicks) {
        auto& b = Box(name, centre, {200, 100}).Object().AddComponent<Button>();
        b.OnClick.Subscribe([&clicks] { ++clicks; });
        return b;
    }
    void Send(PointerPhase phase, glm::vec2 at, bool cancelled = false) {
        PointerEvent e;
        e.Phase = phase;
        e.Position = at;
        e.Source = PointerSource::Touch;
        e.Cancelled = cancelled;
        events.Process(e);
    }
    void Tap(glm::vec2 at) {
        Send(PointerPhase::Down, at);
        Send(PointerPhase::Up, at);
    }
};

struct Dragger : Behaviour, IBeginDragHandler, IDragHandler, IEndDragHandler {
    std::vector<std::string> log;
    void OnBeginDrag(const PointerEventData& e) override { log.push_back("begin"); }
    void OnDrag(const PointerEventData& e) override {
        log.push_back("drag " + std::to_string(int(e.Delta.x)));
    }
    void OnEndDrag(const PointerEventData& e) override { log.push_back("end"); }
};
} // namespace

TEST(EventSystem, ClicksNeedPressAndReleaseOnTheSameButton) {
    EventUi ui;
    int a = 0, b = 0;
    Button& btnA = ui.MakeButton("a", {300, 300}, a);
    ui.MakeButton("b", {700, 300}, b);
    ui.Tap({300, 300});
    EXPECT_EQ(a, 1);
    // Pressed on a, released on b: nobody.
    ui.Send(PointerPhase::Down, {300, 300});
    EXPECT_TRUE(btnA.IsPressed());
    ui.Send(PointerPhase::Up, {700, 300});
    EXPECT_FALSE(btnA.IsPressed());
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // A release caused by losing focus is no click either.
    ui.Send(PointerPhase::Down, {700, 300});
    ui.Send(PointerPhase::Up, {700, 300}, true);
    EXPECT_EQ(b, 0);
    // Outside every element: no click, and the press is not on the interface.
    ui.Tap({540, 1500});
    EXPECT_FALSE(ui.events.PressOnInterface());
    ui.Tap({700, 300});
    EXPECT_TRUE(ui.events.PressOnInterface());
    EXPECT_EQ(b, 1);
}

TEST(EventSystem, TopmostElementCatchesThePressAndGroupsGateIt) {
    EventUi ui;
    int under = 0, over = 0;
    ui.MakeButton("under", {300, 300}, under);
    Button& top = ui.MakeButton("over", {300, 300}, over); // later sibling: drawn on top
    ui.Tap({300, 300});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);

    // A group that does not block presses lets them through to what lies below.
    auto& group = top.Object().AddComponent<CanvasGroup>();
    group.BlocksRaycasts = false;
    ui.Tap({300, 300});
    EXPECT_EQ(under, 1);
    // A group that blocks but is not interactable swallows the press without a click.
    group.BlocksRaycasts = true;
    group.Interactable = false;
    ui.Tap({300, 300});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);
    EXPECT_FALSE(top.IsInteractable());

    // A higher canvas wins over a lower one at the same place.
    SceneObject& popupRoot = ui.scene.CreateObject("Popup");
    auto& popup = popupRoot.AddComponent<Canvas>();
    popup.SetScreenSize({1080, 1920});
    popup.SortingOrder = 10;
    int popupClicks = 0;
    SceneObject& p = ui.scene.CreateObject("p", &popupRoot);
    auto& prt = p.AddComponent<RectTransform>();
    prt.Stretch();
    p.AddComponent<Image>();
    p.AddComponent<Button>().OnClick.Subscribe([&] { ++popupClicks; });
    group.Interactable = true;
    ui.Tap({300, 300});
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(over, 1);
}

TEST(EventSystem, DragsStartPastTheThresholdAndGoToTheDragHandler) {
    EventUi ui;
    RectTransform& area = ui.Box("area", {540, 960}, {800, 800});
    auto& d = area.Object().AddComponent<Dragger>();
    RectTransform& child =
        ui.Box("child", {540, 960}, {100, 100}, &area.Object()); // hit, handler on the parent
    (void)child;
    ui.Send(PointerPhase::Down, {540, 960});
    ui.Send(PointerPhase::Move, {545, 960}); // under the threshold
    EXPECT_TRUE(d.log.empty());
    ui.Send(PointerPhase::Move, {560, 960});
    ui.Send(PointerPhase::Move, {600, 960});
    ui.Send(PointerPhase::Up, {600, 960});
    EXPECT_EQ(d.log, (std::vector<std::string>{"begin", "drag 15", "drag 40", "end"}));

    // A drag target destroyed mid-drag is dropped, never called (an ASan run would catch a call).
    d.log.clear();
    ui.Send(PointerPhase::Down, {540, 960});
    ui.scene.DestroyImmediate(area.Object());
    ui.Send(PointerPhase::Move, {700, 960});
    ui.Send(PointerPhase::Up, {700, 960});
}

TEST(EventSystem, SliderFollowsPressesAndDrags) {
    EventUi ui;
    RectTransform& track = ui.Box("track", {540, 500}, {800, 60});
    RectTransform& fill = ui.Box("fill", {0, 0}, {0, 0}, &track.Object());
    fill.AnchorMin = {0, 0};
    fill.AnchorMax = {0, 1};
    auto& slider = track.Object().AddComponent<Slider>();
    slider.FillRect = &fill;
    slider.MinValue = 0;
    slider.MaxValue = 10;
    slider.WholeNumbers = true;
    std::vector<float> seen;
    slider.OnValueChanged.Subscribe([&](float v) { seen.push_back(v); });
    ui.Send(PointerPhase::Down, {140 + 200, 500});      // a quarter along
    EXPECT_FLOAT_EQ(slider.Value(), 3.0f);              // 2.5, as a whole number
    ui.Send(PointerPhase::Move, {140 + 800 + 50, 500}); // past the end
    ui.Send(PointerPhase::Up, {990, 500});
    EXPECT_FLOAT_EQ(slider.Value(), 10.0f);
    EXPECT_FLOAT_EQ(fill.AnchorMax.x, 1.0f);
    EXPECT_EQ(seen, (std::vector<float>{3.0f, 10.0f}));
    slider.SetValueWithoutNotify(-5.0f);
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
    EXPECT_EQ(seen.size(), 2u);
}

TEST(EventSystem, InputFieldEditsByCodePointWithinItsLimit) {
    EventUi ui;
    RectTransform& box = ui.Box("field", {540, 960}, {600, 100});
    auto& field = box.Object().AddComponent<InputField>();
    RectTransform& label = ui.Box("label", {0, 0}, {0, 0}, &box.Object());
    label.Stretch();
    auto& text = label.Object().AddComponent<Text>();
    auto& placeholder = ui.Box("hint", {0, 0}, {0, 0}, &box.Object()).Object().AddComponent<Text>();
    field.TextComponent = &text;
    field.Placeholder = &placeholder;
    field.CharacterLimit = 5;
    std::vector<std::string> changes, ends;
    field.OnValueChanged.Subscribe([&](const std::string& s) { changes.push_back(s); });
    field.OnEndEdit.Subscribe([&](const std::string& s) { ends.push_back(s); });

    field.Type("ignored", false, false); // not focused yet
    EXPECT_TRUE(field.GetText().empty());
    ui.Tap({540, 960});
    ASSERT_TRUE(field.IsFocused());
    field.Type("\xE7\x8E\xA9\xE5\xAE\xB6", false, false); // two CJK characters
    field.Type("\xD0\x96"
               "ab\ncdef",
               false, false); // Zhe, a, b, then cut at five (the line break dropped)
    EXPECT_EQ(field.GetText(), "\xE7\x8E\xA9\xE5\xAE\xB6\xD0\x96"
                               "ab");
    EXPECT_EQ(text.GetText(), field.GetText());
    EXPECT_FALSE(placeholder.Enabled());
    field.Type("", true, false); // backspace removes b
    field.Type("", true, false); // and a
    field.Type("", true, false); // and the two-byte Zhe whole
    EXPECT_EQ(field.GetText(), "\xE7\x8E\xA9\xE5\xAE\xB6");
    EXPECT_EQ(changes.size(), 5u);

    // A press elsewhere ends editing.
    ui.Tap({100, 100});
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"\xE7\x8E\xA9\xE5\xAE\xB6"}));
    // Enter ends it too.
    ui.Tap({540, 960});
    field.Type("x", false, true);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ends.back(), "\xE7\x8E\xA9\xE5\xAE\xB6x");
    field.SetTextWithoutNotify("");
    EXPECT_TRUE(placeholder.Enabled());
}
