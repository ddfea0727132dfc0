/*
 * Turns the visible graphics of a scene's active canvases into flat records that a test can search
 * by path or write out as JSON. Canvases are gathered and sorted first, then each one's visible
 * graphics are walked in order, so a later record is drawn over an earlier one. The JSON dump and
 * the path lookup both rebuild that list on each call and keep nothing between calls.
 */
#include "engine/ui/UIDump.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace Engine {

namespace {
// Climbs from the object to the canvas, which is left out, then joins the names in reverse so the
// outermost comes first. The canvas's own object gives an empty path.
std::string PathBelow(const SceneObject& canvasObject, const SceneObject& object) {
    std::vector<const std::string*> names;
    for (const Transform* t = &object.GetTransform(); t && &t->Object() != &canvasObject; t = t->Parent())
        names.push_back(&t->Object().Name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

// A press on this widget reaches a button: its own or the nearest one above it.
bool TakesPresses(const Graphic& g) {
    // Being under a button is not enough: a graphic that is no raycast target reports false.
    if (!g.RaycastTarget) return false;
    // The nearest button decides alone, so a non-interactable one hides an interactable one
    // further up.
    for (const Transform* t = &g.Object().GetTransform(); t; t = t->Parent())
        if (const Button* b = t->Object().GetComponent<Button>()) return b->IsInteractable();
    return false;
}
} // namespace

std::vector<Canvas*> ActiveCanvases(Scene& scene) {
    std::vector<Canvas*> canvases;
    for (SceneObject* root : scene.Roots()) {
        std::vector<Canvas*> found;
        root->GetComponentsInChildren(found);
        for (Canvas* c : found)
            if (c->IsActiveAndEnabled()) canvases.push_back(c);
    }
    // Stable, so canvases with equal SortingOrder keep the order in which the roots and their
    // children were walked.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder < b->SortingOrder; });
    return canvases;
}

std::vector<DumpedWidget> VisibleWidgets(Scene& scene) {
    std::vector<DumpedWidget> widgets;
    for (Canvas* canvas : ActiveCanvases(scene)) {
        for (const Canvas::VisibleGraphic& v : canvas->VisibleGraphics()) {
            DumpedWidget w;
            w.Path = PathBelow(canvas->Object(), v.G->Object());
            w.Rect = v.CanvasRect;
            w.Owner = canvas;
            w.Interactable = TakesPresses(*v.G);
            if (auto* text = dynamic_cast<Text*>(v.G)) {
                w.Kind = "text";
                w.Text = text->GetText();
                // Without a font or with empty text, Content stays unset, which differs from a
                // measured size of zero.
                if (FontAtlas* font = canvas->Font(); font && !w.Text.empty())
                    w.Content =
                        text->LayoutNow(*font, v.LocalSize, canvas->TextScale).ContentSize() * v.Scale;
            } else if (const auto* image = dynamic_cast<const Image*>(v.G)) {
                w.Kind = "image";
                // Fill is set only for images with a fill method, so a reported 0 means a fill
                // that is empty, not an image without one.
                if (image->Fill != FillMethod::None) w.Fill = image->FillAmount;
            } else {
                w.Kind = "graphic";
            }
            widgets.push_back(std::move(w));
        }
    }
    return widgets;
}

nlohmann::ordered_json DumpUI(Scene& scene, const std::vector<std::string>& screens) {
    nlohmann::ordered_json out;
    out["screens"] = screens;
    // Set up front so that a scene without visible widgets gives an empty array rather than a
    // missing key.
    out["widgets"] = nlohmann::ordered_json::array();
    for (const DumpedWidget& w : VisibleWidgets(scene)) {
        nlohmann::ordered_json j;
        j["path"] = w.Path;
        j["kind"] = w.Kind;
        j["rect"] = {w.Rect.Min.x, w.Rect.Min.y, w.Rect.Size.x, w.Rect.Size.y};
        // Tests the kind, not the string, so an empty text still gets its key.
        if (w.Kind == "text") j["text"] = w.Text;
        if (w.Content) j["content"] = {w.Content->x, w.Content->y};
        if (w.Fill) j["fill"] = *w.Fill;
        j["interactable"] = w.Interactable;
        out["widgets"].push_back(std::move(j));
    }
    return out;
}

std::optional<DumpedWidget> FindVisibleWidget(Scene& scene, const std::string& path) {
    std::optional<DumpedWidget> found;
    // The topmost one wins when two share a path.
    for (DumpedWidget& w : VisibleWidgets(scene))
        if (w.Path == path) found = std::move(w);
    return found;
}

} // namespace Engine
