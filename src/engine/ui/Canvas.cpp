/*
 * Flattens the object tree below a canvas into one ordered element list and answers drawing, hit
 * tests and visibility queries from it. Raycast, VisibleGraphics and Build each call Gather first,
 * which clears the list and walks the tree again through Visit, so results match the tree at that
 * moment. Visit adds an object's graphics before those of its children, which makes forward order
 * the paint order and reverse order the hit order. Enabling registers the canvas with the current
 * Graphics and EventSystem, and DrawOverlay turns the batches made by Build into device draws.
 */
#include "engine/ui/Canvas.h"

#include <limits>

#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

void Canvas::SetScreenSize(glm::ivec2 screen, glm::ivec2 drawable) {
    _manualScreen = true;
    _screen = screen;
    _drawable = (drawable.x > 0 && drawable.y > 0) ? drawable : screen;
}

glm::ivec2 Canvas::ScreenSize() const {
    if (!_manualScreen)
        if (const Input* in = Input::Current()) return in->ScreenSize();
    // Without a usable size the reference resolution stands in, which gives a scale factor of 1
    // and keeps later divisions away from zero.
    return (_screen.x > 0 && _screen.y > 0) ? _screen : glm::ivec2(ReferenceResolution);
}

glm::ivec2 Canvas::DrawableSize() const {
    if (!_manualScreen)
        if (const Input* in = Input::Current()) return in->DrawableSize();
    return (_drawable.x > 0 && _drawable.y > 0) ? _drawable : ScreenSize();
}

float Canvas::ScaleFactor() const {
    const glm::vec2 screen(ScreenSize());
    const glm::vec2 ref = glm::max(ReferenceResolution, glm::vec2(1.0f));
    // Blend in log space so a screen twice as wide and half as tall scales by 1 at 0.5.
    const float m = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
    // Clamping the screen side to at least 1 keeps the logarithm finite for an empty window.
    // Example: 1080 x 3840 against 1080 x 1920 gives logW 0 and logH 1, so a match of 0.5 yields
    // 2^0.5, about 1.41.
    const float logW = std::log2(std::max(screen.x, 1.0f) / ref.x);
    const float logH = std::log2(std::max(screen.y, 1.0f) / ref.y);
    return std::exp2(logW + (logH - logW) * m);
}

glm::vec2 Canvas::Size() const {
    return glm::vec2(ScreenSize()) / ScaleFactor();
}

void Canvas::Visit(SceneObject& obj, const glm::mat3& parentToCanvas, glm::vec2 parentSize,
                   glm::vec2 parentPivot, float alpha, bool clipped, const UIRect& clip, bool blocks) {
    if (!obj.ActiveInHierarchy()) return;
    glm::mat3 toCanvas = parentToCanvas;
    glm::vec2 size = parentSize, pivot = parentPivot;
    const bool isRoot = &obj == &Object();
    // The canvas's own RectTransform is ignored, as the root always spans the whole canvas. An
    // object without a RectTransform keeps its parent's matrix, size and pivot, so its children
    // resolve as if they hung directly from that parent.
    if (const auto* rt = obj.GetComponent<RectTransform>(); rt && !isRoot) {
        glm::vec2 pivotPos;
        rt->Resolve(parentSize, parentPivot, pivotPos, size);
        toCanvas = parentToCanvas * rt->LocalToParent(pivotPos);
        pivot = rt->Pivot;
    } else if (isRoot) {
        // The canvas space: origin at the bottom left, the whole canvas.
        toCanvas = glm::mat3(1.0f);
        size = Size();
        pivot = glm::vec2(0.0f);
    }
    // Runs before the child loop below with the size just resolved, so children are visited with
    // whatever the arrangement gave them in this same pass.
    if (const auto* layout = obj.GetComponent<LayoutGroup>(); layout && layout->Enabled())
        layout->Arrange(size);
    if (const auto* group = obj.GetComponent<CanvasGroup>(); group && group->Enabled()) {
        // Nested groups multiply: 0.5 inside 0.5 leaves 0.25. Once a group clears blocks, no group
        // further down can set it again.
        alpha *= std::clamp(group->Alpha, 0.0f, 1.0f);
        blocks = blocks && group->BlocksRaycasts;
    }
    // Local space has its origin at the pivot: a 200 x 100 element with pivot (0.5, 0.5) gets Min
    // (-100, -50).
    const UIRect local{-pivot * size, size};
    if (const auto* mask = obj.GetComponent<RectMask>(); mask && mask->Enabled()) {
        // Bounding box of the rectangle in canvas space, cut to the enclosing clip.
        glm::vec2 lo(1e30f), hi(-1e30f);
        const glm::vec2 corners[4] = {
            local.Min, {local.Max().x, local.Min.y}, local.Max(), {local.Min.x, local.Max().y}};
        // All four corners are needed because rotation can put the extremes at any of them. A
        // rotated mask therefore clips to its upright bounding box, not to its exact shape.
        for (const auto& c : corners) {
            const glm::vec2 p = glm::vec2(toCanvas * glm::vec3(c, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        if (clipped) {
            lo = glm::max(lo, clip.Min);
            hi = glm::min(hi, clip.Max());
        }
        clipped = true;
        // Clips that do not overlap would give a negative size, so it is cut to zero: lo 150 and
        // hi 100 become an empty clip, which Build skips. The mask also clips graphics on its own
        // object.
        UIRect next{lo, glm::max(hi - lo, glm::vec2(0.0f))};
        for (const auto& c : obj.Components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled())
                _elements.push_back({g, toCanvas, local, alpha, clipped, blocks, next});
        for (std::size_t i = 0; i < obj.ChildCount(); ++i)
            Visit(obj.Child(i), toCanvas, size, pivot, alpha, clipped, next, blocks);
        return;
    }
    for (const auto& c : obj.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled())
            _elements.push_back({g, toCanvas, local, alpha, clipped, blocks, clip});
    for (std::size_t i = 0; i < obj.ChildCount(); ++i)
        Visit(obj.Child(i), toCanvas, size, pivot, alpha, clipped, clip, blocks);
}

void Canvas::Gather() {
    _elements.clear();
    if (!IsActiveAndEnabled()) return;
    Visit(Object(), glm::mat3(1.0f), Size(), glm::vec2(0.0f), 1.0f, false, UIRect{}, true);
}

Graphic* Canvas::Raycast(glm::vec2 p) {
    Gather();
    for (auto it = _elements.rbegin(); it != _elements.rend(); ++it) {
        const Element& e = *it;
        if (!e.G->RaycastTarget || !e.BlocksRaycasts || e.Alpha <= 0.0f) continue;
        if (e.Clipped && !e.Clip.Contains(p)) continue;
        // Moving the point into the element's space tests rotated and scaled elements against
        // their real rectangle instead of a bounding box.
        const glm::vec3 l = glm::inverse(e.ToCanvas) * glm::vec3(p, 1.0f);
        if (e.Local.Contains({l.x, l.y})) return e.G;
    }
    return nullptr;
}

std::vector<Canvas::VisibleGraphic> Canvas::VisibleGraphics() {
    Gather();
    std::vector<VisibleGraphic> out;
    for (const Element& e : _elements) {
        if (e.Alpha <= 0.0f || !e.G->IsActiveAndEnabled()) continue;
        glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        const glm::vec2 corners[4] = {e.Local.Min, e.Local.Min + glm::vec2(e.Local.Size.x, 0.0f),
                                      e.Local.Min + glm::vec2(0.0f, e.Local.Size.y),
                                      e.Local.Min + e.Local.Size};
        for (const glm::vec2& c : corners) {
            const glm::vec3 p = e.ToCanvas * glm::vec3(c, 1.0f);
            lo = glm::min(lo, glm::vec2(p));
            hi = glm::max(hi, glm::vec2(p));
        }
        if (e.Clipped) {
            lo = glm::max(lo, e.Clip.Min);
            hi = glm::min(hi, e.Clip.Min + e.Clip.Size);
            // Only a mask can drop an element here; an unmasked one outside the screen stays in
            // the result.
            if (hi.x <= lo.x || hi.y <= lo.y) continue;
        }
        // The lengths of the first two matrix columns give the scale of each axis without the
        // effect of rotation.
        const glm::vec2 scale(glm::length(glm::vec2(e.ToCanvas[0])), glm::length(glm::vec2(e.ToCanvas[1])));
        out.push_back({e.G, UIRect{lo, hi - lo}, e.Alpha, e.Local.Size, scale});
    }
    return out;
}

const UIMesh& Canvas::Build() {
    Gather();
    const glm::vec2 size = Size();
    // Canvas units covered by one back buffer pixel: a canvas 1080 units wide on 2160 pixels gives
    // 0.5.
    const float pixel = size.x / static_cast<float>(std::max(1, DrawableSize().x));
    if (_font)
        _mesh.Begin(&_font->AtlasTexture(), TextureMode::DistanceField, _font->WhiteUv(), pixel);
    else
        _mesh.Begin(nullptr, TextureMode::Color, glm::vec2(0.5f), pixel);
    GraphicContext ctx;
    ctx.Mesh = &_mesh;
    ctx.Font = _font;
    ctx.TextScale = TextScale;
    for (const Element& e : _elements) {
        if (e.Clipped) {
            if (e.Clip.Size.x <= 0.0f || e.Clip.Size.y <= 0.0f) continue;
            _mesh.SetClip(e.Clip);
        } else {
            _mesh.NoClip();
        }
        ctx.ToCanvas = e.ToCanvas;
        ctx.Local = e.Local;
        ctx.Alpha = e.Alpha;
        e.G->Populate(ctx);
    }
    return _mesh;
}

void Canvas::DrawOverlay(RenderDevice& device, const OverlayContext& context) {
    if (!IsActiveAndEnabled()) return;
    const UIMesh& mesh = Build();
    if (mesh.Indices().empty()) return;
    const glm::vec2 size = Size();
    // Canvas units to clip space.
    glm::mat4 toClip(1.0f);
    // Maps 0..size to -1..1 on both axes: x = size.x becomes 2 - 1 = 1. Column 3 holds the
    // translation.
    toClip[0][0] = 2.0f / size.x;
    toClip[1][1] = 2.0f / size.y;
    toClip[3][0] = -1.0f;
    toClip[3][1] = -1.0f;
    const glm::vec2 toPixels = glm::vec2(context.BackBuffer) / size;
    for (const UIBatch& b : mesh.Batches()) {
        if (b.IndexCount == 0) continue;
        DynamicDraw d;
        d.Vertices = mesh.Vertices().data();
        d.VertexCount = static_cast<int>(mesh.Vertices().size());
        // Each batch passes the full vertex array but only its own slice of indices, so index
        // values count from the start of the mesh, not of the batch.
        d.Indices = mesh.Indices().data() + b.FirstIndex;
        d.IndexCount = static_cast<int>(b.IndexCount);
        d.MainTexture = b.BatchTexture;
        d.Mode = b.Mode;
        d.Transform = toClip;
        if (b.Clipped) {
            d.Scissor = true;
            // Rounding outwards keeps partly covered edge pixels: 10.4 to 20.2 becomes 10 to 21, a
            // width of 11.
            const glm::vec2 lo = glm::floor(b.Clip.Min * toPixels), hi = glm::ceil(b.Clip.Max() * toPixels);
            d.ScissorRect = {int(lo.x), int(lo.y), int(hi.x - lo.x), int(hi.y - lo.y)};
        }
        device.DrawDynamic(d);
    }
}

void Canvas::OnEnable() {
    _graphics = Graphics::Current();
    if (_graphics) _graphics->AddOverlay(this);
    if (EventSystem* es = EventSystem::Current()) es->AddCanvas(this);
}

void Canvas::OnDisable() {
    // The Graphics stored in OnEnable may have been replaced since, so it is used only while it is
    // still the current one.
    if (_graphics && _graphics == Graphics::Current()) _graphics->RemoveOverlay(this);
    _graphics = nullptr;
    if (EventSystem* es = EventSystem::Current()) es->RemoveCanvas(this);
}

} // namespace Engine
