/*
 * Keeps a map from task name to factory, which the constructor fills with the built-in kinds;
 * Create calls the factory stored under a name, so its tasks are made on demand.
 */
#include "engine/bt/TaskRegistry.h"

#include "engine/bt/Inverter.h"
#include "engine/bt/PrioritySelector.h"
#include "engine/bt/Repeater.h"
#include "engine/bt/Selector.h"
#include "engine/bt/Sequence.h"
#include "engine/bt/Succeeder.h"

#include <stdexcept>

namespace Engine::BT {

TaskRegistry::TaskRegistry() {
    Register<Sequence>("Sequence");
    Register<Selector>("Selector");
    Register<PrioritySelector>("PrioritySelector");
    Register<Inverter>("Inverter");
    Register<Repeater>("Repeater");
    Register<Succeeder>("Succeeder");
}

void TaskRegistry::Register(std::string name, Factory factory) {
    if (name.empty()) throw std::invalid_argument("task name is empty");
    if (!factory) throw std::invalid_argument("task '" + name + "' has no factory");
    // Checked beforehand because emplace would silently keep the old factory; a game task
    // therefore cannot replace a built-in such as "Sequence".
    if (Contains(name)) throw std::invalid_argument("task '" + name + "' is registered twice");
    _factories.emplace(std::move(name), std::move(factory));
}

std::unique_ptr<Task> TaskRegistry::Create(std::string_view name) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    auto it = _factories.find(name);
    return it == _factories.end() ? nullptr : it->second();
}

std::vector<std::string> TaskRegistry::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, f] : _factories)
        out.push_back(name);
    return out;
}

} // namespace Engine::BT
