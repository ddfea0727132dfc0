/*
 * Turns a parsed JSON document into an awake tree in one depth-first pass, checking each part just
 * before using it. Load creates the tree and a Build that refers to it, declares the blackboard
 * variables, builds the nodes recursively and then wakes the tree. The variables come first
 * because parameters bind to them by name and are checked against their types. Each problem found
 * on the way goes through Fail, which throws, so the tree and the nodes not yet attached are freed
 * as the stack unwinds.
 */
#include "engine/bt/TreeLoader.h"

#include "engine/bt/Composite.h"
#include "engine/bt/Decorator.h"
#include "engine/bt/ParameterList.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <fstream>
#include <sstream>
#include <vector>

namespace Engine::BT {

using nlohmann::json;

namespace {

// The limit counts bytes of the dumped text: 80 stay whole, while 81 become the first 77 plus
// three dots, 80 again.
std::string Shorten(const json& value) {
    std::string s = value.dump();
    if (s.size() > 80) s = s.substr(0, 77) + "...";
    return s;
}

// One load: the document's name and the tree being filled.
struct Build {
    std::string Source;
    BehaviourTree& Tree;
    const TaskRegistry& Registry;
    // Every task built so far with its key path, so that Load can still say where a task sits when
    // waking it fails. The pointers do not own; they stay valid while a task moves into its
    // parent, since only the unique_ptr moves.
    std::vector<std::pair<Task*, std::string>> Paths;

    // A null value means there is nothing to quote, as for a missing key. Since this never
    // returns, callers carry on after a failed check without an else, and Literal can end on it
    // without returning a value.
    [[noreturn]] void Fail(const std::string& path, const json* value, const std::string& problem) const {
        throw TreeLoadError(Source, path, value ? Shorten(*value) : std::string(), problem);
    }

    // A literal of the given type from designer data.
    VariableValue Literal(VariableType type, const json& v, const std::string& path) const {
        switch (type) {
        case VariableType::Bool:
            if (!v.is_boolean()) Fail(path, &v, "expected true or false");
            // Naming the alternative fixes the type held in the variant. SetLocal needs it to
            // match the slot, and Variables declares the variable with whatever type is held.
            return VariableValue{std::in_place_type<bool>, v.get<bool>()};
        case VariableType::Int: {
            if (!v.is_number_integer()) Fail(path, &v, "expected a whole number");
            // Unsigned numbers are compared as unsigned first: 18446744073709551615 read as long
            // long would turn into -1 and pass. With the split it is refused, as is 2147483648,
            // while -2147483648 is accepted.
            const bool fits = v.is_number_unsigned()
                                  ? v.get<unsigned long long>() <= INT_MAX
                                  : v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX;
            if (!fits) Fail(path, &v, "whole number out of range");
            return VariableValue{std::in_place_type<int>, static_cast<int>(v.get<long long>())};
        }
        case VariableType::Float:
            // Whole numbers pass too, so 8 is as good as 8.0 here.
            if (!v.is_number()) Fail(path, &v, "expected a number");
            return VariableValue{std::in_place_type<float>, v.get<float>()};
        case VariableType::Vec3: {
            if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
                Fail(path, &v, "expected [x, y, z]");
            return VariableValue{std::in_place_type<glm::vec3>,
                                 glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>())};
        }
        case VariableType::Object:
            if (!v.is_null()) Fail(path, &v, "an object parameter can only be null or {\"var\": name}");
            return VariableValue{std::in_place_type<ObjectRef>};
        }
        Fail(path, &v, "unknown type");
    }

    void Variables(const json& vars) {
        if (!vars.is_object()) Fail("variables", &vars, "expected an object of name: declaration");
        for (auto it = vars.begin(); it != vars.end(); ++it) {
            const std::string path = "variables." + it.key();
            const json& decl = it.value();
            // A declaration is either the bare type name or an object with "type" and an optional
            // "value"; typeValue ends up at the type in both forms.
            const json* typeValue = &decl;
            const json* initial = nullptr;
            if (decl.is_object()) {
                for (auto k = decl.begin(); k != decl.end(); ++k)
                    if (k.key() != "type" && k.key() != "value" && k.key() != "comment")
                        Fail(path + "." + k.key(), &k.value(), "unknown key");
                if (!decl.contains("type")) Fail(path, &decl, "missing \"type\"");
                typeValue = &decl["type"];
                if (decl.contains("value")) initial = &decl["value"];
            }
            VariableType type{};
            // The string test must come first, because get on another kind of value would throw
            // the JSON library's own error, without file or key path. A bare 5 for variable A is
            // reported at variables.A, {"type": 5} at variables.A.type.
            if (!typeValue->is_string() || !TryParseVariableType(typeValue->get<std::string>(), type))
                Fail(decl.is_object() ? path + ".type" : path, typeValue,
                     "expected a type: bool, int, float, vec3 or object");
            VariableValue value =
                initial ? Literal(type, *initial, path + ".value") : Literal(type, Zero(type), path);
            std::visit([&](const auto& v) { Tree.Variables().Declare(it.key(), v); }, value);
        }
    }

    // Starting value for a variable declared without one, given as JSON that Literal accepts for
    // the same type, so both cases share one conversion. Null, for objects, becomes an empty
    // ObjectRef.
    static json Zero(VariableType type) {
        switch (type) {
        case VariableType::Bool:
            return false;
        case VariableType::Int:
            return 0;
        case VariableType::Float:
            return 0.0;
        case VariableType::Vec3:
            return json::array({0.0, 0.0, 0.0});
        default:
            return nullptr;
        }
    }

    void Parameters(Task& task, const ParameterList& declared, const json& params, const std::string& path) {
        if (!params.is_object()) Fail(path, &params, "expected an object of parameter: value");
        for (auto it = params.begin(); it != params.end(); ++it) {
            const std::string p = path + "." + it.key();
            const ParameterSlot* slot = declared.Find(it.key());
            if (!slot) {
                std::string known;
                for (const ParameterSlot& s : declared.Slots())
                    known += (known.empty() ? "" : ", ") + s.Name;
                Fail(p, &it.value(),
                     "unknown parameter of " + TaskLabel(task) +
                         (known.empty() ? "" : " (known: " + known + ")"));
            }
            const json& v = it.value();
            // No literal is written as a JSON object, so an object can only be a variable
            // reference.
            if (v.is_object()) {
                if (v.size() != 1 || !v.contains("var") || !v["var"].is_string() ||
                    v["var"].get<std::string>().empty())
                    Fail(p, &v, "expected {\"var\": name} or a literal");
                const std::string var = v["var"].get<std::string>();
                VariableType existing{};
                // Compared before binding so that the message can name both types. A name not on
                // the blackboard yet passes: Bind creates it with this parameter's type and
                // current value, and later uses of the name must then match that type.
                if (Tree.Variables().TryGetType(var, existing) && existing != slot->Type)
                    Fail(p, &v,
                         "variable '" + var + "' is " + ToString(existing) + ", parameter is " +
                             ToString(slot->Type));
                ParameterList::Bind(*slot, Tree.Variables(), var);
            } else {
                ParameterList::SetLocal(*slot, Literal(slot->Type, v, p));
            }
        }
    }

    std::string TaskLabel(const Task& t) const { return "task '" + t.Name() + "'"; }

    std::unique_ptr<Task> Node(const json& node, const std::string& path, int depth) {
        // The root has depth 0, so a node at depth 64 is still built and one at 65 is refused.
        // Checking before anything else bounds the recursion.
        if (depth > TreeLoader::MaxDepth) Fail(path, nullptr, "tree nested too deep");
        if (!node.is_object()) Fail(path, &node, "expected a task object");
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& k = it.key();
            if (k != "task" && k != "name" && k != "params" && k != "children" && k != "comment")
                Fail(path + "." + k, &it.value(), "unknown key");
        }
        // operator[] on a const json requires the key to exist, hence the contains test before
        // each lookup.
        if (!node.contains("task")) Fail(path, nullptr, "missing \"task\"");
        const json& kind = node["task"];
        if (!kind.is_string()) Fail(path + ".task", &kind, "expected a task name");
        std::unique_ptr<Task> task = Registry.Create(kind.get<std::string>());
        if (!task) Fail(path + ".task", &kind, "unknown task");
        // The kind serves as the name until "name" replaces it, so error texts have something to
        // call the task.
        task->SetName(kind.get<std::string>());
        if (node.contains("name")) {
            if (!node["name"].is_string()) Fail(path + ".name", &node["name"], "expected text");
            task->SetName(node["name"].get<std::string>());
        }

        ParameterList declared;
        try {
            // Has to run before Parameters, which looks up the designer's keys in the list filled
            // here. A type clash is rethrown with this node's path.
            Tree.PrepareParameters(*task, declared);
        } catch (const VariableTypeError& e) {
            Fail(path, nullptr, e.what());
        }
        if (node.contains("params")) Parameters(*task, declared, node["params"], path + ".params");

        const std::size_t maxChildren = task->MaxChildren();
        const json* children = node.contains("children") ? &node["children"] : nullptr;
        if (children && !children->is_array()) Fail(path + ".children", children, "expected a list of tasks");
        const std::size_t count = children ? children->size() : 0;
        if (maxChildren == 0 && count > 0)
            Fail(path + ".children", children, TaskLabel(*task) + " takes no children");
        if (maxChildren > 0 && count == 0) Fail(path, nullptr, TaskLabel(*task) + " needs a child");
        if (count > maxChildren) Fail(path + ".children", children, TaskLabel(*task) + " takes one child");
        // MaxChildren tells how many children fit but not how to attach them, so the concrete base
        // decides. Past the next check, a node with children is one of the two, which is why the
        // else branch below can use decorator without testing it.
        auto* composite = dynamic_cast<Composite*>(task.get());
        auto* decorator = dynamic_cast<Decorator*>(task.get());
        if (count > 0 && !composite && !decorator)
            Fail(path + ".children", children, TaskLabel(*task) + " cannot hold children");

        Paths.emplace_back(task.get(), path);
        for (std::size_t i = 0; i < count; ++i) {
            // The child comes back complete with its own subtree before it is attached. Its path
            // extends the parent's, for example root.children[1].children[0].
            std::unique_ptr<Task> child =
                Node((*children)[i], path + ".children[" + std::to_string(i) + "]", depth + 1);
            if (composite)
                composite->AddChild(std::move(child));
            else
                decorator->SetChild(std::move(child));
        }
        return task;
    }
};

} // namespace

std::unique_ptr<BehaviourTree> TreeLoader::Load(const json& document, std::string_view source) const {
    auto tree = std::make_unique<BehaviourTree>();
    tree->SetSource(std::string(source));
    Build build{std::string(source), *tree, _registry, {}};
    if (!document.is_object()) build.Fail("", &document, "expected an object with \"root\"");
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "variables" && it.key() != "root" && it.key() != "comment")
            build.Fail(it.key().empty() ? "\"\"" : it.key(), &it.value(), "unknown key"); // "" still names it
    if (document.contains("variables")) build.Variables(document["variables"]);
    if (!document.contains("root")) build.Fail("", nullptr, "missing \"root\"");
    tree->SetRoot(build.Node(document["root"], "root", 0));
    // Only waking is guarded: errors from Build already carry their path and must not be wrapped
    // again. Here the path is found by matching the tree's failed task against Paths, and stays
    // "root" when none matches.
    try {
        tree->Awake();
    } catch (const std::exception& e) {
        std::string path = "root";
        for (const auto& [task, p] : build.Paths)
            if (task == tree->FailedTask()) path = p;
        build.Fail(path, nullptr, std::string("task failed to start up: ") + e.what());
    }
    return tree;
}

json TreeLoader::ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw TreeLoadError(file.string(), "", "", "cannot open the file");
    std::stringstream text;
    text << in.rdbuf();
    try {
        // An empty file gives empty text, which the parser rejects, so it is reported as invalid
        // JSON and not as an empty document.
        return json::parse(text.str());
    } catch (const json::exception& e) {
        throw TreeLoadError(file.string(), "", "", std::string("not valid JSON: ") + e.what());
    }
}

std::unique_ptr<BehaviourTree> TreeLoader::LoadFile(const std::filesystem::path& file) const {
    // The same file text goes to both steps, so reading and building errors name the file alike.
    return Load(ReadFile(file), file.string());
}

} // namespace Engine::BT
