#pragma once
// Templates: small factory functions that build an object hierarchy from a
// designer record (JSON). A factory is registered once per kind in code; a
// template names a kind plus the record it is built from, so one factory can
// serve many designer variants ("WheatSheaf" and "CornSheaf" of kind "Sheaf").
#include "engine/app/DataError.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;
class SceneObject;

// Bad template content or use: the message names the source, key and value.
// A data error: a template built from broken designer data stops the game the
// way a broken file does.
class TemplateError : public DataError {
public:
    explicit TemplateError(const std::string& message) : DataError({}, {}, {}, message) {}
};

class TemplateRegistry {
public:
    // Builds the object (and its children and behaviours) in scene under
    // parent and returns its root.
    using Factory =
        std::function<SceneObject&(Scene& scene, const nlohmann::json& record, SceneObject* parent)>;

    // Registers the code of a kind; a kind is registered once.
    void RegisterFactory(std::string kind, Factory factory);
    bool HasFactory(std::string_view kind) const;
    // Defines template name as kind built from record; names are unique.
    void DefineTemplate(std::string name, std::string kind, nlohmann::json record = nlohmann::json::object());
    // A kind and a template of the same name at once (templates without variants).
    void Register(std::string name, Factory factory, nlohmann::json record = nlohmann::json::object());
    // Defines every template of doc: {"Name": {"kind": "Kind", ...record}, ...}.
    // source names the file in error messages; on error nothing is defined.
    void DefineTemplates(const nlohmann::json& doc, std::string_view source);

    bool Has(std::string_view name) const;
    // The record of a template; throws TemplateError when unknown.
    const nlohmann::json& Record(std::string_view name) const;
    const std::string& KindOf(std::string_view name) const;
    // Template names in alphabetical order.
    std::vector<std::string> Names() const;

    // Builds the template; throws TemplateError when unknown, and when the
    // factory returns an object of another scene.
    SceneObject& Instantiate(std::string_view name, Scene& scene, SceneObject* parent = nullptr) const;

private:
    struct Template {
        std::string kind;
        nlohmann::json record;
    };
    const Template& Get(std::string_view name) const;

    std::map<std::string, Factory, std::less<>> _factories;
    std::map<std::string, Template, std::less<>> _templates;
};

} // namespace Engine
