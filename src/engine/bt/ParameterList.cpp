/*
 * Applies a blackboard binding or a fixed value to a task's shared-variable fields, which slots
 * describe by a type tag and a pointer. The tag or the value's type selects the field's C++ type.
 */
#include "engine/bt/ParameterList.h"

namespace Engine::BT {

const ParameterSlot* ParameterList::Find(std::string_view name) const {
    for (const ParameterSlot& s : _slots)
        if (s.Name == name) return &s;
    return nullptr;
}

template <class T> static SharedVariable<T>& FieldOf(const ParameterSlot& slot) {
    // The cast is unchecked, so T must be the field's real value type.
    return *static_cast<SharedVariable<T>*>(slot.Field);
}

void ParameterList::Bind(const ParameterSlot& slot, Blackboard& board, std::string_view variable) {
    switch (slot.Type) {
    case VariableType::Bool:
        FieldOf<bool>(slot).Bind(board, variable);
        break;
    case VariableType::Int:
        FieldOf<int>(slot).Bind(board, variable);
        break;
    case VariableType::Float:
        FieldOf<float>(slot).Bind(board, variable);
        break;
    case VariableType::Vec3:
        FieldOf<glm::vec3>(slot).Bind(board, variable);
        break;
    case VariableType::Object:
        FieldOf<ObjectRef>(slot).Bind(board, variable);
        break;
    }
}

void ParameterList::SetLocal(const ParameterSlot& slot, const VariableValue& value) {
    // This has to come before the visit, which picks the cast from the value's type, not the
    // slot's. An int given for a float parameter throws and is not converted.
    if (static_cast<VariableType>(value.index()) != slot.Type)
        throw VariableTypeError("parameter '" + slot.Name + "' is " + ToString(slot.Type) + ", given " +
                                ToString(static_cast<VariableType>(value.index())));
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            SharedVariable<T>& f = FieldOf<T>(slot);
            // Unbinding comes first so that the field no longer refers to a shared variable when
            // the value is set.
            f.Unbind();
            f.SetValue(v);
        },
        value);
}

} // namespace Engine::BT
