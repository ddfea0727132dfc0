#pragma once
// Loads procedural models from JSON files (assets/models/*.json) and hands them
// out by name. File format:
//
//   { "name": "truck",                      optional; must equal the file name
//     "doubleSided": false, "unlit": false,   optional material switches
//     "slots": [ { "name": "body", "color": "#C83A2A" }, ... ],
//     "primitives": [
//       { "type": "box",      "slot": "body", "size": [x, y, z] },
//       { "type": "cylinder", "slot": "body", "radius": r, "height": h, "segments": 12, "capped": true },
//       { "type": "cone",     "slot": "body", "radius": r, "height": h, "segments": 12, "capped": true },
//       { "type": "quad",     "slot": "body", "size": [w, h] },
//       ... every primitive also takes "position" [x, y, z], "rotation" [x, y, z]
//       (degrees, applied z, then x, then y), "scale" [x, y, z] and "tint" "#RRGGBB[AA]" ] }
//
// Boxes and cylinders are centred on their position; a cone stands on it; a
// quad faces -z. Colour slots become sub-meshes in the order listed.
#include "engine/render/Model.h"
#include "engine/render/ModelError.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ModelLibrary {
public:
    // Loads every *.json file of the folder, in file-name order. Throws ModelError
    // naming the first bad file; models loaded before it stay available.
    void LoadDirectory(const std::filesystem::path& folder);
    // Loads one file; the model is named after the file (without .json).
    const Model& LoadFile(const std::filesystem::path& file);
    // Builds a model from JSON text; `source` names the text in errors.
    static std::unique_ptr<Model> Parse(std::string_view text, const std::string& source,
                                        const std::string& name);

    const Model* Find(std::string_view name) const;
    // Throws std::out_of_range naming the missing model.
    const Model& Get(std::string_view name) const;
    std::vector<std::string> Names() const;
    std::size_t Count() const { return _models.size(); }

private:
    std::map<std::string, std::unique_ptr<Model>, std::less<>> _models;
};

} // namespace Engine
