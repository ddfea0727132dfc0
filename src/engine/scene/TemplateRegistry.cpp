/*
 * Keeps one map from kind to factory and another from template name to a kind and its JSON record,
 * and builds objects by joining the two. A kind has to be registered before a template can name
 * it, and nothing here removes an entry, so building relies on the check made at definition.
 * Failed checks and lookups throw TemplateError.
 */
#include "engine/scene/TemplateRegistry.h"

#include "engine/scene/SceneObject.h"

namespace Engine {

void TemplateRegistry::RegisterFactory(std::string kind, Factory factory) {
    if (!factory) throw TemplateError("template kind '" + kind + "': empty factory");
    if (_factories.count(kind)) throw TemplateError("template kind '" + kind + "' is registered twice");
    _factories.emplace(std::move(kind), std::move(factory));
}

bool TemplateRegistry::HasFactory(std::string_view kind) const {
    // The map's std::less<> comparator lets find take the string_view without building a
    // std::string.
    return _factories.find(kind) != _factories.end();
}

void TemplateRegistry::DefineTemplate(std::string name, std::string kind, nlohmann::json record) {
    if (!HasFactory(kind)) throw TemplateError("template '" + name + "': unknown kind '" + kind + "'");
    if (_templates.count(name)) throw TemplateError("template '" + name + "' is defined twice");
    _templates.emplace(std::move(name), Template{std::move(kind), std::move(record)});
}

void TemplateRegistry::Register(std::string name, Factory factory, nlohmann::json record) {
    // The factory goes in first because DefineTemplate rejects a kind it cannot find.
    RegisterFactory(name, std::move(factory));
    DefineTemplate(name, name, std::move(record));
}

void TemplateRegistry::DefineTemplates(const nlohmann::json& doc, std::string_view source) {
    const std::string where(source);
    if (!doc.is_object()) throw TemplateError(where + ": expected an object of templates, got " + doc.dump());
    // Check everything first so a bad file defines nothing.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string key = where + ": " + it.key();
        if (!it.value().is_object())
            throw TemplateError(key + ": expected an object, got " + it.value().dump());
        const auto kind = it.value().find("kind");
        // The end test has to come first: kind may be dereferenced only when the member was found,
        // here and in the message.
        if (kind == it.value().end() || !kind->is_string())
            throw TemplateError(key + ".kind: expected the name of a template kind, got " +
                                (kind == it.value().end() ? std::string("nothing") : kind->dump()));
        if (!HasFactory(kind->get<std::string>()))
            throw TemplateError(key + ".kind: unknown kind " + kind->dump());
        if (Has(it.key())) throw TemplateError(key + ": template is defined twice");
    }
    // Object keys are unique, so entries that passed the first pass cannot clash with each other
    // now. The whole value becomes the record, its "kind" member included.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        DefineTemplate(it.key(), it.value().at("kind").get<std::string>(), it.value());
}

bool TemplateRegistry::Has(std::string_view name) const {
    return _templates.find(name) != _templates.end();
}

const TemplateRegistry::Template& TemplateRegistry::Get(std::string_view name) const {
    const auto it = _templates.find(name);
    if (it == _templates.end()) throw TemplateError("unknown template '" + std::string(name) + "'");
    // The reference outlives later definitions, since std::map does not move its nodes.
    return it->second;
}

const nlohmann::json& TemplateRegistry::Record(std::string_view name) const {
    return Get(name).record;
}

const std::string& TemplateRegistry::KindOf(std::string_view name) const {
    return Get(name).kind;
}

std::vector<std::string> TemplateRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(_templates.size());
    for (const auto& [name, t] : _templates)
        names.push_back(name);
    return names;
}

SceneObject& TemplateRegistry::Instantiate(std::string_view name, Scene& scene, SceneObject* parent) const {
    const Template& t = Get(name);
    // The find result needs no end test: DefineTemplate admits only kinds that have a factory.
    SceneObject& root = _factories.find(t.kind)->second(scene, t.record, parent);
    if (&root.GetScene() != &scene)
        throw TemplateError("template '" + std::string(name) +
                            "': factory built its object in another scene");
    return root;
}

} // namespace Engine
