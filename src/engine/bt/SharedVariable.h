#pragma once
// A task parameter that is either the task's own value or bound to a named
// variable of the tree's blackboard. Designer data chooses which; a task
// reads and writes it the same way in both cases.
#include "engine/bt/Blackboard.h"

#include <string>

namespace Engine::BT {

template <class T> class SharedVariable {
public:
    SharedVariable() = default;
    SharedVariable(T initial) : _local(initial) {}

    // Current value (the bound variable's when shared).
    const T& Value() const { return _bound ? *_bound : _local; }
    void SetValue(const T& v) { (_bound ? *_bound : _local) = v; }

    // Binds to the blackboard variable `name`; a variable that does not exist
    // yet is created with this parameter's current value.
    void Bind(Blackboard& board, std::string_view name) {
        _bound = &board.Declare<T>(name, _local);
        _name.assign(name);
    }
    // Back to a value of the task's own.
    void Unbind() {
        if (_bound) _local = *_bound;
        _bound = nullptr;
        _name.clear();
    }
    bool IsShared() const { return _bound != nullptr; }
    // The blackboard name when shared, else empty.
    const std::string& Name() const { return _name; }

private:
    T _local{};
    T* _bound = nullptr;
    std::string _name;
};

// A shared object pointer of a known game type.
template <class T> class SharedObject {
public:
    T* Value() const { return _ref.Value().template As<T>(); }
    void SetValue(T* p) { _ref.SetValue(ObjectRef::Of(p)); }
    void Clear() { _ref.SetValue(ObjectRef{}); }
    // The untyped variable, for binding.
    SharedVariable<ObjectRef>& Ref() { return _ref; }
    bool IsShared() const { return _ref.IsShared(); }

private:
    SharedVariable<ObjectRef> _ref;
};

} // namespace Engine::BT
