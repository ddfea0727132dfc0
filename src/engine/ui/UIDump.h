#pragma once
// What the UI shows now, for tests and tools: every visible widget of every
// active canvas in draw order, named by its path below the canvas
// ("GamePlayHUD/Ranker/Plate2/Name"), with its kind, rectangle in canvas
// units [x, y, w, h] (origin at the bottom left), text, fill and whether it
// takes presses; texts of a canvas with a font also tell the size they take
// ("content": [w, h]), so a text that overflows its widget shows.
#include "engine/ui/UIMesh.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Canvas;
class Scene;

struct DumpedWidget {
    std::string Path;
    std::string Kind; // "text", "image", or "graphic"
    UIRect Rect;
    std::string Text;
    std::optional<float> Fill;
    // Texts laid out with the canvas's font: the size the text takes, in
    // canvas units (more than Rect's size when it overflows its widget).
    std::optional<glm::vec2> Content;
    bool Interactable = false;
    Canvas* Owner = nullptr;
};

// The active canvases in the order they are drawn (sorting order, then creation).
std::vector<Canvas*> ActiveCanvases(Scene& scene);
// The visible widgets of every active canvas, in draw order.
std::vector<DumpedWidget> VisibleWidgets(Scene& scene);
// {"screens": screens, "widgets": [...]}.
nlohmann::ordered_json DumpUI(Scene& scene, const std::vector<std::string>& screens);
// The visible widget at path, or nullopt.
std::optional<DumpedWidget> FindVisibleWidget(Scene& scene, const std::string& path);

} // namespace Engine
