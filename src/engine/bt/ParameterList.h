#pragma once
// The designer-settable parameters a task declares, so the tree loader can set
// them from JSON (a literal value, or a blackboard variable to share).
#include "engine/bt/SharedVariable.h"

#include <string>
#include <vector>

namespace Engine::BT {

// One declared parameter: where it lives and what type it holds.
struct ParameterSlot {
    std::string Name;
    VariableType Type;
    void* Field;                 // the SharedVariable<T> of that type
    std::string DefaultVariable; // bound to this blackboard name unless designer data says otherwise
};

class ParameterList {
public:
    // A parameter with the task's own default value.
    template <class T> void Add(std::string name, SharedVariable<T>& field) {
        _slots.push_back({std::move(name), VariableTraits<T>::Type, &field, {}});
    }
    template <class T> void Add(std::string name, SharedObject<T>& field) {
        Add(std::move(name), field.Ref());
    }

    // A parameter shared through the blackboard variable `variable` (by default
    // the parameter's own name) unless designer data binds or sets it otherwise.
    template <class T> void AddShared(std::string name, SharedVariable<T>& field, std::string variable = {}) {
        if (variable.empty()) variable = name;
        _slots.push_back({std::move(name), VariableTraits<T>::Type, &field, std::move(variable)});
    }
    template <class T> void AddShared(std::string name, SharedObject<T>& field, std::string variable = {}) {
        AddShared(std::move(name), field.Ref(), std::move(variable));
    }

    const std::vector<ParameterSlot>& Slots() const { return _slots; }
    // The slot named `name`, or null.
    const ParameterSlot* Find(std::string_view name) const;

    // Binds the slot's field to a blackboard variable. Throws VariableTypeError
    // when the variable exists with another type.
    static void Bind(const ParameterSlot& slot, Blackboard& board, std::string_view variable);
    // Gives the slot's field a value of its own (the value must be of the slot's type).
    static void SetLocal(const ParameterSlot& slot, const VariableValue& value);

private:
    std::vector<ParameterSlot> _slots;
};

} // namespace Engine::BT
