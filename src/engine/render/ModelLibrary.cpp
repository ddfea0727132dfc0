/*
 * Turns JSON text into Model objects and keeps them in a map keyed by file stem. LoadDirectory
 * hands sorted paths to LoadFile, which reads a file and gives its text to Parse. Parse checks the
 * slots before the primitives, because primitives name their slot, then collects triangles in a
 * MeshBuilder and passes slots and geometry to Model. A Reader made for that one text does the key
 * checks and turns a bad value into a ModelError. A model enters the map only after Parse has
 * returned, so a failed file adds nothing.
 */
#include "engine/render/ModelLibrary.h"

#include "engine/render/MeshBuilder.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace Engine {

namespace {
using nlohmann::json;

// Reads one file's JSON with errors that name the file and the key path.
class Reader {
public:
    explicit Reader(std::string source) : _source(std::move(source)) {}

    // Pass a null value when the key is absent, and the error then shows no value. Being noreturn,
    // it lets callers use an iterator or value straight after their check. Long values are cut: a
    // 100-character dump becomes its first 57 characters plus three dots, 60 in all.
    [[noreturn]] void Fail(const std::string& key, const json* value, const std::string& problem) const {
        std::string shown;
        if (value) {
            shown = value->dump();
            if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
        }
        throw ModelError(_source, key, shown, problem);
    }

    void OnlyKeys(const json& obj, const std::string& path,
                  std::initializer_list<const char*> allowed) const {
        // Refusing unknown keys catches misspelt optional ones. A typo in "segments" would
        // otherwise go unnoticed and leave the default of 12.
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* a : allowed)
                ok |= it.key() == a;
            if (!ok) {
                std::string list;
                for (const char* a : allowed)
                    list += (list.empty() ? "" : ", ") + std::string(a);
                Fail(Join(path, it.key()), nullptr, "unknown key (expected one of: " + list + ")");
            }
        }
    }

    // An empty key is shown as "" so the path still names it.
    static std::string Join(const std::string& path, const std::string& key) {
        const std::string shown = key.empty() ? "\"\"" : key;
        // "slots[0]" and "color" give "slots[0].color"; at the top level the path is empty and the
        // key stands alone.
        return path.empty() ? shown : path + "." + shown;
    }

    // The result refers into obj, so the parsed document has to outlive it.
    const json& Required(const json& obj, const std::string& path, const char* key) const {
        auto it = obj.find(key);
        if (it == obj.end()) Fail(Join(path, key), nullptr, "missing");
        return *it;
    }

    std::string String(const json& obj, const std::string& path, const char* key) const {
        const json& v = Required(obj, path, key);
        // The type test must come first: get<std::string>() on a number or object throws the JSON
        // library's own exception, which carries neither file nor key path.
        if (!v.is_string() || v.get<std::string>().empty())
            Fail(Join(path, key), &v, "expected a non-empty string");
        return v.get<std::string>();
    }

    // Only an absent key takes the fallback; a key present with null is an error.
    bool Bool(const json& obj, const std::string& path, const char* key, bool fallback) const {
        auto it = obj.find(key);
        if (it == obj.end()) return fallback;
        if (!it->is_boolean()) Fail(Join(path, key), &*it, "expected true or false");
        return it->get<bool>();
    }

    float Positive(const json& obj, const std::string& path, const char* key) const {
        const json& v = Required(obj, path, key);
        if (!v.is_number() || !(v.get<double>() > 0.0))
            Fail(Join(path, key), &v, "expected a number above 0");
        return v.get<float>();
    }

    int Segments(const json& obj, const std::string& path) const {
        auto it = obj.find("segments");
        if (it == obj.end()) return 12;
        // The integer test looks at how the number was written, so 12.0 is refused although its
        // value is whole.
        if (!it->is_number_integer() || it->get<int>() < 3 || it->get<int>() > 64)
            Fail(Join(path, "segments"), &*it, "expected a whole number from 3 to 64");
        return it->get<int>();
    }

    // A NaN fallback marks the key as required; any other fallback fills all N components when the
    // key is absent. A key that is present must supply exactly N numbers, as there is no partial
    // default.
    template <int N>
    glm::vec<N, float> Vector(const json& obj, const std::string& path, const char* key, float fallback,
                              bool positive) const {
        glm::vec<N, float> out(fallback);
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (std::isnan(fallback)) Fail(Join(path, key), nullptr, "missing");
            return out;
        }
        const std::string where = Join(path, key);
        if (!it->is_array() || it->size() != N)
            Fail(where, &*it, "expected an array of " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) {
            const json& e = (*it)[i];
            if (!e.is_number()) Fail(where + "[" + std::to_string(i) + "]", &e, "expected a number");
            out[i] = e.get<float>();
            // The test runs on the converted float, so a number too small for float, such as
            // 1e-50, counts as 0 and is refused. A zero component would flatten the solid.
            if (positive && !(out[i] > 0.0f))
                Fail(where + "[" + std::to_string(i) + "]", &e, "expected a number above 0");
        }
        return out;
    }

    glm::vec4 Colour(const json& v, const std::string& where) const {
        if (!v.is_string()) Fail(where, &v, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        const std::string s = v.get<std::string>();
        // The shape is settled before std::stoi runs, since stoi accepts signs and stops quietly
        // at the first bad character. The cast is needed because isxdigit is undefined for
        // negative char values.
        const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                             std::all_of(s.begin() + 1, s.end(),
                                         [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        if (!shapeOk) Fail(where, &v, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        // Alpha starts at 1, so a six-digit colour comes out opaque.
        glm::vec4 c(1.0f);
        // Channel i is read from the two digits at 1 + 2i. Seven characters give i = 0 to 2 and
        // nine give 0 to 3, so the index stays inside the vec4. In "#C83A2A" the first pair C8 is
        // 200, giving 200 / 255, about 0.784.
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i)
            c[static_cast<int>(i)] =
                static_cast<float>(std::stoi(s.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
        return c;
    }

private:
    std::string _source;
};

} // namespace

std::unique_ptr<Model> ModelLibrary::Parse(std::string_view text, const std::string& source,
                                           const std::string& name) {
    Reader r(source);
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        throw ModelError(source, "", "", std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) r.Fail("", &root, "expected a JSON object at the top");
    r.OnlyKeys(root, "", {"name", "slots", "primitives", "doubleSided", "unlit"});
    if (root.contains("name")) {
        const std::string declared = r.String(root, "", "name");
        if (declared != name) r.Fail("name", &root["name"], "must equal the file name \"" + name + "\"");
    }

    const json& slotsJson = r.Required(root, "", "slots");
    if (!slotsJson.is_array() || slotsJson.empty()) r.Fail("slots", &slotsJson, "expected a non-empty array");
    std::vector<ModelSlot> slots;
    for (std::size_t i = 0; i < slotsJson.size(); ++i) {
        const std::string path = "slots[" + std::to_string(i) + "]";
        const json& s = slotsJson[i];
        if (!s.is_object()) r.Fail(path, &s, "expected an object");
        r.OnlyKeys(s, path, {"name", "color"});
        ModelSlot slot;
        slot.Name = r.String(s, path, "name");
        // Unique names keep lookups unambiguous: the primitive loop below would take the last
        // match, Model::SlotIndex the first. Indexing the const object s is valid only because
        // String has already found the key.
        for (const ModelSlot& other : slots)
            if (other.Name == slot.Name) r.Fail(path + ".name", &s["name"], "slot name used twice");
        slot.Color = r.Colour(r.Required(s, path, "color"), path + ".color");
        slots.push_back(std::move(slot));
    }

    const json& prims = r.Required(root, "", "primitives");
    if (!prims.is_array() || prims.empty()) r.Fail("primitives", &prims, "expected a non-empty array");
    MeshBuilder builder;
    for (std::size_t i = 0; i < prims.size(); ++i) {
        const std::string path = "primitives[" + std::to_string(i) + "]";
        const json& p = prims[i];
        if (!p.is_object()) r.Fail(path, &p, "expected an object");
        const std::string type = r.String(p, path, "type");
        // Once this chain has passed, type is one of four words, so the final else of the build
        // step below can only mean cylinder or cone.
        if (type == "box" || type == "quad")
            r.OnlyKeys(p, path, {"type", "slot", "position", "rotation", "scale", "tint", "size"});
        else if (type == "cylinder" || type == "cone")
            r.OnlyKeys(p, path,
                       {"type", "slot", "position", "rotation", "scale", "tint", "radius", "height",
                        "segments", "capped"});
        else
            r.Fail(path + ".type", &p["type"], "unknown primitive (expected box, cylinder, cone or quad)");

        const std::string slotName = r.String(p, path, "slot");
        int slot = -1;
        for (std::size_t s = 0; s < slots.size(); ++s)
            if (slots[s].Name == slotName) slot = static_cast<int>(s);
        if (slot < 0) r.Fail(path + ".slot", &p["slot"], "no slot of that name");

        const glm::vec3 position = r.Vector<3>(p, path, "position", 0.0f, false);
        const glm::vec3 euler = r.Vector<3>(p, path, "rotation", 0.0f, false);
        const glm::vec3 scale = r.Vector<3>(p, path, "scale", 1.0f, true);
        // Tint multiplies the material's colour, so the white default leaves the slot colour as it
        // is.
        const glm::vec4 tint = p.contains("tint") ? r.Colour(p["tint"], path + ".tint") : glm::vec4(1.0f);

        // Rotation order z, then x, then y: roll, pitch, then the heading.
        const glm::quat q = glm::angleAxis(glm::radians(euler.y), glm::vec3(0, 1, 0)) *
                            glm::angleAxis(glm::radians(euler.x), glm::vec3(1, 0, 0)) *
                            glm::angleAxis(glm::radians(euler.z), glm::vec3(0, 0, 1));
        // The rightmost factor acts first: scale along the primitive's own axes, then rotation,
        // then the move. Unrotated, a vertex at x = 1 with scale 2 and position 5 lands at 1 * 2 +
        // 5 = 7.
        const glm::mat4 m = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(q) *
                            glm::scale(glm::mat4(1.0f), scale);
        // Must precede the Add call, which appends to the current sub-mesh. Using the slot index
        // here is what ties sub-mesh i to slot i, whatever order the primitives come in.
        builder.BeginSubMesh(slot);
        const float nan = std::numeric_limits<float>::quiet_NaN();
        if (type == "box") {
            builder.AddBox(m, r.Vector<3>(p, path, "size", nan, true), tint);
        } else if (type == "quad") {
            builder.AddQuad(m, r.Vector<2>(p, path, "size", nan, true), tint);
        } else {
            const float radius = r.Positive(p, path, "radius");
            const float height = r.Positive(p, path, "height");
            const int segments = r.Segments(p, path);
            const bool capped = r.Bool(p, path, "capped", true);
            if (type == "cylinder")
                builder.AddCylinder(m, radius, height, segments, capped, tint);
            else
                builder.AddCone(m, radius, height, segments, capped, tint);
        }
    }
    const bool doubleSided = r.Bool(root, "", "doubleSided", false);
    const bool unlit = r.Bool(root, "", "unlit", false);
    // Build stops at the highest sub-mesh used. With three slots and primitives only in slot 0 it
    // returns one sub-mesh, and the Model constructor adds two empty ones.
    return std::make_unique<Model>(name, std::move(slots), builder.Build(), doubleSided, unlit);
}

const Model& ModelLibrary::LoadFile(const std::filesystem::path& file) {
    const std::string source = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ModelError(source, "", "", "cannot open the file");
    std::stringstream buffer;
    // An empty file leaves the buffer empty, and Parse then reports it as invalid JSON.
    buffer << in.rdbuf();
    const std::string name = file.stem().string();
    // This must be ruled out before the emplace below, which keeps an existing entry and would
    // leave ref pointing at a destroyed model.
    if (_models.count(name)) throw ModelError(source, "", name, "a model of this name is already loaded");
    auto model = Parse(buffer.str(), source, name);
    // Moving the unique_ptr into the map does not move the Model itself, so the reference stays
    // good while the library holds the entry.
    const Model& ref = *model;
    _models.emplace(name, std::move(model));
    return ref;
}

void ModelLibrary::LoadDirectory(const std::filesystem::path& folder) {
    std::error_code ec;
    // The error_code overload returns false instead of throwing, so a missing folder is also
    // reported as a ModelError.
    if (!std::filesystem::is_directory(folder, ec))
        throw ModelError(folder.string(), "", "", "not a folder of model files");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no specified order; sorting makes the load order, and so which bad
    // file is reported first, repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& f : files)
        LoadFile(f);
}

// The map's std::less<> comparator allows the search by string_view without building a
// std::string. The library keeps ownership of the result.
const Model* ModelLibrary::Find(std::string_view name) const {
    auto it = _models.find(name);
    return it == _models.end() ? nullptr : it->second.get();
}

const Model& ModelLibrary::Get(std::string_view name) const {
    const Model* m = Find(name);
    if (!m) throw std::out_of_range("no model named \"" + std::string(name) + "\"");
    return *m;
}

// Names come out in the map's key order, sorted rather than in load order.
std::vector<std::string> ModelLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, model] : _models)
        names.push_back(name);
    return names;
}

} // namespace Engine
