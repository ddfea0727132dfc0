#pragma once
// The rivals' tree manager: the task kinds the game adds to the behaviour-tree
// runtime, and the rival tree read once from designer data (assets/ai/), from
// which every rival gets a tree of its own.
#include "engine/bt/BehaviourTree.h"
#include "engine/bt/TaskRegistry.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {
class TemplateRegistry;
}

namespace AI {

// Adds every rival task kind (by its class name) to registry.
void RegisterTasks(Engine::BT::TaskRegistry& registry);

class TreeLibrary {
public:
    // The designer file of the rivals' tree, relative to the assets folder.
    static constexpr const char* RivalTreeFile = "ai/rival_tree.json";

    // Reads and checks the tree file by building one tree from it; a bad file
    // throws Engine::BT::TreeLoadError naming the file, the key path and the value.
    static std::unique_ptr<TreeLibrary> LoadFile(const std::filesystem::path& file);
    // The same from a parsed document; source names it in errors.
    static std::unique_ptr<TreeLibrary> FromDocument(nlohmann::json document, std::string source);

    // A new, awake tree for one rival.
    std::unique_ptr<Engine::BT::BehaviourTree> CreateTree() const;
    // Registers template `name`: an instance of harvesterTemplate that thinks
    // with this library's tree (a TreeTicker on its root). The library must
    // outlive the registry's instances.
    void RegisterRivalTemplate(Engine::TemplateRegistry& templates, const std::string& name,
                               const std::string& harvesterTemplate) const;
    const Engine::BT::TaskRegistry& Registry() const { return _registry; }
    const std::string& Source() const { return _source; }

private:
    TreeLibrary() = default;

    Engine::BT::TaskRegistry _registry;
    nlohmann::json _document;
    std::string _source;
};

} // namespace AI
