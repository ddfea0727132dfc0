#pragma once
// Maps the task names used in designer data to factories. It starts with the
// built-in nodes (Sequence, Selector, PrioritySelector, Inverter, Repeater,
// Succeeder); the game registers its own tasks.
#include "engine/bt/Task.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::BT {

class TaskRegistry {
public:
    using Factory = std::function<std::unique_ptr<Task>()>;

    TaskRegistry();

    // Adds a task kind. Throws std::invalid_argument if the name is taken or empty.
    void Register(std::string name, Factory factory);
    template <class T> void Register(std::string name) {
        Register(std::move(name), [] { return std::unique_ptr<Task>(std::make_unique<T>()); });
    }

    // A new task of that kind, or null for an unknown name.
    std::unique_ptr<Task> Create(std::string_view name) const;
    bool Contains(std::string_view name) const { return _factories.find(name) != _factories.end(); }
    // Every registered name, sorted.
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Factory, std::less<>> _factories;
};

} // namespace Engine::BT
