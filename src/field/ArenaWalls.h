#pragma once
// The arena's walls as physics bodies: one static box per wall collider of the field layout, under
// the level's world object, on the walls layer, so the harvesters' wall look-ahead and revive
// casts find them. The arena bounds read the same boxes from the layout.
namespace Engine {
class SceneObject;
}

namespace Field {

class FieldLayout;

class ArenaWalls {
public:
    // The physics layer of the arena walls (masks of wall casts hold it; the
    // harvester design data is checked against it at load).
    static constexpr int WallLayer = 10;

    // Creates "Walls" under root with one child per collider of layout, in file order, each a
    // static box of the collider's size at the collider's centre. Returns the "Walls" object.
    static Engine::SceneObject& Build(Engine::SceneObject& root, const FieldLayout& layout);
};

} // namespace Field
