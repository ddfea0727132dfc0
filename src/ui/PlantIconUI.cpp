/*
 * Turns an icon id into a picture by looking up proportions and colours and laying four shapes out
 * from them. SetIcon gets the entry from LookFor, then hands the shapes one by one to Place, which
 * turns fractions into sizes by the parent rectangle's width. The layout is worked out only when
 * SetIcon runs, so a parent resized later keeps the old sizes until the icon is set again.
 */
#include "ui/PlantIconUI.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <utility>

namespace UI {

namespace {

glm::vec4 Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

// The designers' pictures of the shipped plant kinds.
const std::array<std::pair<std::string_view, PlantIconUI::Look>, 6>& Looks() {
    // Built on the first call and kept until the program ends, so LookFor can return references
    // into it. The values are positional and follow the fields of Look: head size and colour, core
    // size and colour, stalk length, stalk colour, leaf colour.
    static const std::array<std::pair<std::string_view, PlantIconUI::Look>, 6> looks{{
        {"icon_wheat",
         {{0.26f, 0.5f},
          Rgb(240, 190, 60),
          {0.1f, 0.38f},
          Rgb(255, 222, 120),
          0.42f,
          Rgb(196, 150, 64),
          Rgb(150, 170, 60)}},
        {"icon_barley",
         {{0.24f, 0.46f},
          Rgb(226, 206, 130),
          {0.08f, 0.34f},
          Rgb(246, 234, 180),
          0.44f,
          Rgb(190, 168, 96),
          Rgb(160, 178, 90)}},
        {"icon_corn",
         {{0.3f, 0.52f},
          Rgb(250, 204, 40),
          {0.14f, 0.4f},
          Rgb(255, 236, 120),
          0.34f,
          Rgb(88, 150, 56),
          Rgb(70, 160, 60)}},
        {"icon_sunflower",
         {{0.56f, 0.56f},
          Rgb(255, 200, 30),
          {0.26f, 0.26f},
          Rgb(110, 66, 30),
          0.4f,
          Rgb(80, 140, 50),
          Rgb(70, 150, 55)}},
        {"icon_pumpkin",
         {{0.62f, 0.46f},
          Rgb(240, 130, 30),
          {0.14f, 0.4f},
          Rgb(255, 168, 70),
          0.16f,
          Rgb(110, 130, 40),
          Rgb(90, 150, 50)}},
        {"icon_cabbage",
         {{0.58f, 0.54f},
          Rgb(120, 190, 80),
          {0.3f, 0.3f},
          Rgb(190, 232, 140),
          0.12f,
          Rgb(90, 150, 60),
          Rgb(80, 160, 70)}},
    }};
    return looks;
}

// The core width of 0 makes SetIcon hide the core.
const PlantIconUI::Look Sprout{{0.3f, 0.3f}, Rgb(110, 190, 80), {0.0f, 0.0f},    Rgb(110, 190, 80),
                               0.4f,         Rgb(90, 150, 60),  Rgb(90, 170, 70)};

// The colour is set before the rectangles are checked, so a shape without a parent rectangle is
// still tinted. Both axes scale by the parent's width, which keeps the proportions in a parent
// that is not square: {0.3, 0.5} under a width of 100 gives 30 by 50.
void Place(Engine::Image* image, glm::vec2 size, glm::vec2 centre, const glm::vec4& color) {
    if (!image) return;
    image->Color = color;
    Engine::RectTransform* rt = image->Object().GetComponent<Engine::RectTransform>();
    Engine::RectTransform* parent = rt ? rt->ParentRect() : nullptr;
    if (!rt || !parent) return;
    const float w = parent->SizeDelta.x;
    rt->AnchorAt({0.5f, 0.5f});
    rt->SizeDelta = size * w;
    rt->AnchoredPosition = centre * w;
}

} // namespace

// Ids match whole and exactly. known, when given, is written on both paths, so the caller need not
// set it first.
const PlantIconUI::Look& PlantIconUI::LookFor(std::string_view iconId, bool* known) {
    for (const auto& [id, look] : Looks()) {
        if (id != iconId) continue;
        if (known) *known = true;
        return look;
    }
    if (known) *known = false;
    return Sprout;
}

void PlantIconUI::SetIcon(std::string_view iconId) {
    _icon.assign(iconId);
    const Look& look = LookFor(iconId);
    // Bottom to top: the stalk rises from below the centre, the head sits on it.
    const float stalkTop = -0.38f + look.Stalk;
    // The stalk's foot stays at -0.38 whatever its length, so its centre lies half a length above
    // that. For wheat (0.42) the centre is at -0.17 and the top at 0.04.
    Place(_stalk, {0.11f, look.Stalk}, {0.0f, -0.38f + look.Stalk * 0.5f}, look.StalkColor);
    Place(_leaf, {0.34f, 0.16f}, {0.15f, -0.38f + look.Stalk * 0.45f}, look.LeafColor);
    // The head's lower edge sinks 0.08 below the stalk's top so that no gap shows. Wheat's head,
    // 0.5 high, is centred at 0.04 + 0.25 - 0.08 = 0.21, and the core shares that centre.
    Place(_head, look.Head, {0.0f, stalkTop + look.Head.y * 0.5f - 0.08f}, look.HeadColor);
    Place(_core, look.Core, {0.0f, stalkTop + look.Head.y * 0.5f - 0.08f}, look.CoreColor);
    // Set both ways, so a core hidden by the sprout returns with the next known plant.
    if (_core) _core->Object().SetActive(look.Core.x > 0.0f);
}

} // namespace UI
