/*
 * Builds a small menu on a canvas and checks the JSON dump of its visible widgets and the playback
 * of input scripts written as one JSON object per line. A script is parsed, handed to a player
 * bound to the scene and the input, and stepped by frames at chosen times. In each frame the
 * player writes to the input first and the event system then reads the pointer, which is how a
 * scripted press and release become a button click. Bad lines and steps that cannot run surface as
 * DataError naming the line and usually the key.
 */
#include "engine/ui/InputScript.h"
#include "engine/ui/UIDump.h"

#include "engine/app/AppLoop.h"
#include "engine/app/DataError.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// A phone-sized screen (540 x 960) under a 1080 x 1920 canvas: canvas units are two pixels.
struct Menu {
    // Members are initialised in declaration order, so the loop must come before the scene built
    // on it, and the scene before the references to objects it creates.
    AppLoop loop;
    Input input;
    EventSystem events;
    Scene scene{loop};
    SceneObject& root = scene.CreateObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    SceneObject& screen = scene.CreateObject("Menu", &root);
    int clicks = 0;

    Menu() {
        // Input and canvas get the same pixel size; otherwise a tap computed from a widget's
        // canvas rect would land elsewhere on the screen.
        input.SetScreenSize({540, 960});
        canvas.SetScreenSize({540, 960});
        screen.AddComponent<RectTransform>().AnchorAt({0, 0});
        // The menu covers the whole 1080 x 1920 canvas, so positions given to its direct children
        // are canvas coordinates.
        screen.GetComponent<RectTransform>()->SizeDelta = {1080, 1920};
        RectTransform& play = Box("Play", {540, 400}, {400, 200});
        play.Object().AddComponent<Image>();
        play.Object().AddComponent<Button>().OnClick.Subscribe([this] { ++clicks; });
        // The label's centre is relative to Play's corner at (340, 300), so it lands on (540,
        // 400), the button's own centre. A tap on Play therefore also falls on the label, which
        // must let it through.
        Box("Label", {200, 100}, {300, 80}, &play.Object()).Object().AddComponent<Text>().SetText("PLAY");
        auto& bar = Box("Bar", {540, 1500}, {800, 40}).Object().AddComponent<Image>();
        bar.Fill = FillMethod::Horizontal;
        bar.FillAmount = 0.25f;
        Box("Hidden", {100, 100}, {50, 50}).Object().AddComponent<Image>();
        scene.Find("Canvas/Menu/Hidden")->SetActive(false);
    }
    // Anchors to the parent's (0, 0) corner with the pivot in the middle, so the position given is
    // the box's centre measured from that corner. Without a parent the box goes directly under the
    // menu.
    RectTransform& Box(const char* name, glm::vec2 centre, glm::vec2 size, SceneObject* parent = nullptr) {
        SceneObject& o = scene.CreateObject(name, parent ? parent : &screen);
        auto& rt = o.AddComponent<RectTransform>();
        rt.AnchorAt({0, 0});
        rt.Pivot = {0.5f, 0.5f};
        rt.AnchoredPosition = centre;
        rt.SizeDelta = size;
        return rt;
    }
    // One frame of the player, then the UI's pointer handling.
    void Frame(InputScriptPlayer& player, double t) {
        // The order matters: the player's changes belong to the frame just begun, and the event
        // system must see them in that same frame.
        input.BeginFrame();
        player.Tick(t);
        events.Process(input.GetPointer());
    }
};
} // namespace

TEST(UIDumpTest, VisibleWidgetsInDrawOrderWithPathsRectsTextsFillsAndPresses) {
    Menu m;
    auto dump = DumpUI(m.scene, {"MainMenu"});
    EXPECT_EQ(dump["screens"], nlohmann::ordered_json::array({"MainMenu"}));
    const auto& widgets = dump["widgets"];
    // An assert, not an expect, because the indexing below relies on three entries.
    ASSERT_EQ(widgets.size(), 3u); // the hidden one is left out
    EXPECT_EQ(widgets[0]["path"], "Menu/Play");
    EXPECT_EQ(widgets[0]["kind"], "image");
    // A rect is corner, then size, in canvas units: 540 - 400 / 2 = 340 and 400 - 200 / 2 = 300.
    EXPECT_EQ(widgets[0]["rect"], nlohmann::ordered_json::array({340.0, 300.0, 400.0, 200.0}));
    EXPECT_TRUE(widgets[0]["interactable"].get<bool>());
    EXPECT_EQ(widgets[1]["path"], "Menu/Play/Label");
    EXPECT_EQ(widgets[1]["text"], "PLAY");
    EXPECT_FALSE(widgets[1]["interactable"].get<bool>()); // a label does not catch presses
    EXPECT_EQ(widgets[2]["path"], "Menu/Bar");
    EXPECT_FLOAT_EQ(widgets[2]["fill"].get<float>(), 0.25f);
    // The object still exists in the scene, but the lookup applies the same visibility rule as the
    // dump.
    EXPECT_FALSE(FindVisibleWidget(m.scene, "Menu/Hidden").has_value());
}

TEST(InputScriptTest, ATapPressesOnTheWidgetsCentreAndReleasesInTheNextFrame) {
    Menu m;
    InputScriptPlayer player(m.scene, m.input,
                             InputScript::Parse(R"({"t": 0.5, "tap": "Menu/Play"})", "s.jsonl"));
    m.Frame(player, 0.4);
    EXPECT_FALSE(m.input.GetPointer().IsDown());
    // A step is due as soon as the frame time reaches its own time, equality included.
    m.Frame(player, 0.5);
    ASSERT_TRUE(m.input.GetPointer().IsDown());
    // Canvas (540, 400) is screen (270, 200) on this phone.
    EXPECT_NEAR(m.input.GetPointer().Position().x, 270.0f, 0.6f);
    EXPECT_NEAR(m.input.GetPointer().Position().y, 200.0f, 0.6f);
    // The press alone must not count; the click comes with the release.
    EXPECT_EQ(m.clicks, 0);
    m.Frame(player, 0.52);
    EXPECT_FALSE(m.input.GetPointer().IsDown());
    EXPECT_EQ(m.clicks, 1);
    EXPECT_TRUE(player.Finished());
}

// The script lists the release first although it is due after the press and the move, so the
// player has to go by time and not by line. Errors must still give the line in the source text.
TEST(InputScriptTest, PointsAndKeysInTimeOrderAndATapOnNothingNamesTheLine) {
    Menu m;
    int escapes = 0;
    // The comparison adds 1 for Escape and 0 for other keys.
    m.input.OnKeyPressed.Add([&](Key k) { escapes += k == Key::Escape; });
    InputScriptPlayer player(m.scene, m.input,
                             InputScript::Parse("{\"t\": 1.0, \"up\": [800, 600]}\n"
                                                "{\"t\": 0.2, \"down\": [200, 400]}\n"
                                                "{\"t\": 0.6, \"move\": [800, 600]}\n"
                                                "{\"t\": 1.0, \"key\": \"Escape\"}\n"
                                                "{\"t\": 2.0, \"tap\": \"Menu/Gone\"}\n",
                                                "s.jsonl"));
    m.Frame(player, 0.2);
    EXPECT_TRUE(m.input.GetPointer().IsDown());
    // Scripted points are in canvas units, so x = 200 becomes pixel 100.
    EXPECT_NEAR(m.input.GetPointer().Position().x, 100.0f, 0.6f);
    m.Frame(player, 0.6);
    EXPECT_NEAR(m.input.GetPointer().Position().x, 400.0f, 0.6f);
    // Two steps share t = 1.0, and one frame has to run both.
    m.Frame(player, 1.0);
    EXPECT_FALSE(m.input.GetPointer().IsDown());
    EXPECT_EQ(escapes, 1);
    try {
        // The path is looked up only when the tap is due: parsing and the earlier frames accept a
        // widget that does not exist.
        m.Frame(player, 2.0);
        ADD_FAILURE() << "a tap on a missing widget went through";
    } catch (const DataError& e) {
        EXPECT_EQ(e.KeyPath(), "line 5.tap");
        EXPECT_EQ(e.Value(), "Menu/Gone");
    }
}

TEST(InputScriptTest, KeysAreReleasedAfterAFrameOrTheirHoldAndTheStickMoves) {
    Menu m;
    InputScriptPlayer player(m.scene, m.input,
                             InputScript::Parse("{\"t\": 0.5, \"key\": \"W\"}\n"
                                                "{\"t\": 0.5, \"key\": \"Left\", \"hold\": 1.0}\n"
                                                "{\"t\": 0.5, \"stick\": [0.5, -1]}\n",
                                                "k.jsonl"));
    m.Frame(player, 0.5);
    EXPECT_TRUE(m.input.KeyPressed(Key::W) && m.input.KeyHeld(Key::W));
    EXPECT_TRUE(m.input.KeyHeld(Key::Left));
    EXPECT_NEAR(m.input.Stick().x, 0.5f, 1e-4f);
    EXPECT_NEAR(m.input.Stick().y, -1.0f, 1e-4f);
    m.Frame(player, 0.5); // a second frame at the same time still lets go of the plain press
    EXPECT_FALSE(m.input.KeyHeld(Key::W));
    // Left went down at 0.5 with a hold of 1.0, so it is due up at 1.5 and still held at 1.4.
    m.Frame(player, 1.4);
    EXPECT_TRUE(m.input.KeyHeld(Key::Left));
    // No steps are left to start, but a key waiting for its release keeps the player unfinished.
    EXPECT_FALSE(player.Finished());
    m.Frame(player, 1.5);
    EXPECT_FALSE(m.input.KeyHeld(Key::Left));
    EXPECT_TRUE(player.Finished());
}

TEST(InputScriptTest, AnOptionRunsThroughTheHandlerAndAnUnknownOrUnhandledOneNamesTheLine) {
    Menu m;
    std::vector<std::string> ran;
    // Parses anew on each call, so both players below start from the same two steps.
    const auto script = [] {
        return InputScript::Parse("{\"t\": 0.5, \"option\": \"Spawn saw\"}\n"
                                  "{\"t\": 1.0, \"option\": \"Fly\"}\n",
                                  "o.jsonl");
    };
    InputScriptPlayer player(m.scene, m.input, script());
    // The handler's return value decides: true means the option was run, false makes the player
    // throw for that line.
    player.SetOptionHandler([&](const std::string& label) {
        ran.push_back(label);
        return label == "Spawn saw";
    });
    m.Frame(player, 0.5);
    EXPECT_EQ(ran, std::vector<std::string>{"Spawn saw"});
    try {
        m.Frame(player, 1.0);
        ADD_FAILURE() << "an unknown option went through";
    } catch (const DataError& e) {
        EXPECT_EQ(e.KeyPath(), "line 2.option");
        EXPECT_EQ(e.Value(), "Fly");
    }
    // Without a handler (a headless run) the first option fails.
    InputScriptPlayer bare(m.scene, m.input, script());
    EXPECT_THROW(m.Frame(bare, 0.5), DataError);
}

TEST(InputScriptTest, BadLinesAreNamedByLineAndKey) {
    struct Case {
        const char* Text;
        const char* KeyPath;
    };
    const Case cases[] = {
        {"not json", "line 1"},
        {"{\"t\": 1e999, \"tap\": \"A\"}", "line 1"}, // beyond a double: the parser's range error
        {"[1, 2]", "line 1"},
        {"{\"tap\": \"A\"}", "line 1.t"},
        {"{\"t\": -1, \"tap\": \"A\"}", "line 1.t"},
        {"\n{\"t\": 1, \"down\": [1]}", "line 2.down"},
        {"{\"t\": 1, \"move\": [1, 1e300]}", "line 1.move"}, // beyond a float
        {"{\"t\": 1, \"key\": \"Q\"}", "line 1.key"},
        {"{\"t\": 1, \"tap\": \"A\", \"key\": \"Escape\"}", "line 1"},
        {"{\"t\": 1}", "line 1"},
        {"{\"t\": 1, \"swipe\": 2}", "line 1.swipe"},
        {"{\"t\": 1, \"tap\": \"\"}", "line 1.tap"},
        {"{\"t\": 1, \"option\": 3}", "line 1.option"},
        {"{\"t\": 1, \"key\": \"Up\", \"hold\": -1}", "line 1.hold"},
        {"{\"t\": 1, \"tap\": \"A\", \"hold\": 1}", "line 1.hold"},
        {"{\"t\": 1, \"stick\": [2, 0]}", "line 1.stick"},
        {"{\"t\": 1, \"stick\": 1}", "line 1.stick"},
    };
    for (const Case& c : cases) {
        try {
            InputScript::Parse(c.Text, "bad.jsonl");
            ADD_FAILURE() << "accepted " << c.Text;
        } catch (const DataError& e) {
            // The script text is added to the message because all cases share these checks.
            EXPECT_EQ(e.File(), "bad.jsonl") << c.Text;
            EXPECT_EQ(e.KeyPath(), c.KeyPath) << c.Text;
        }
    }
}
