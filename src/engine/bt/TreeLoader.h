#pragma once
// Builds behaviour trees from designer data (JSON):
//
//   { "variables": { "TargetCourse": {"type": "float", "value": 0},
//                    "SelectedSheaf": "object" },
//     "root": { "task": "PrioritySelector", "name": "Main",
//               "params": { "reactive": true },
//               "children": [ { "task": "MayCollide",
//                               "params": { "ScanDistance": 8,
//                                           "HarmlessAngle": { "var": "Angle" } } } ] } }
//
// A parameter is a literal of its type (bool, int, number, [x, y, z]) or
// {"var": name} to share a blackboard variable. Every error names the file,
// the key path and the value; nothing half-built is returned.
#include "engine/bt/BehaviourTree.h"
#include "engine/bt/TaskRegistry.h"
#include "engine/bt/TreeLoadError.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string_view>

namespace Engine::BT {

class TreeLoader {
public:
    explicit TreeLoader(const TaskRegistry& registry) : _registry(registry) {}

    // A new, awake tree from a parsed document; `source` names it in errors.
    std::unique_ptr<BehaviourTree> Load(const nlohmann::json& document, std::string_view source) const;
    // Reads, parses and loads a file.
    std::unique_ptr<BehaviourTree> LoadFile(const std::filesystem::path& file) const;
    // Reads and parses a file, so many trees can be built from one read.
    static nlohmann::json ReadFile(const std::filesystem::path& file);

    // Deepest nesting accepted, so bad data cannot exhaust the stack.
    static constexpr int MaxDepth = 64;

private:
    const TaskRegistry& _registry;
};

} // namespace Engine::BT
