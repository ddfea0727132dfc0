/*
 * Keeps values in a deque in order of creation and maps each name to its index there. The header's
 * typed templates go through these untyped functions, which find or create the value and compare
 * its type before std::get is applied. Entries are only added, so an index stays valid for the
 * blackboard's life.
 */
#include "engine/bt/Blackboard.h"

namespace Engine::BT {

const char* ToString(VariableType type) {
    switch (type) {
    case VariableType::Bool:
        return "bool";
    case VariableType::Int:
        return "int";
    case VariableType::Float:
        return "float";
    case VariableType::Vec3:
        return "vec3";
    case VariableType::Object:
        return "object";
    }
    return "?";
}

bool TryParseVariableType(std::string_view text, VariableType& out) {
    // Comparing against ToString keeps the spellings in one place, but a new type must also be
    // added to this list. On failure out is left untouched.
    for (VariableType t : {VariableType::Bool, VariableType::Int, VariableType::Float, VariableType::Vec3,
                           VariableType::Object}) {
        if (text == ToString(t)) {
            out = t;
            return true;
        }
    }
    return false;
}

static VariableType TypeOf(const VariableValue& v) {
    // Holds only while the variant's alternatives follow the enum's order: a float has index 2,
    // and Float is 2.
    return static_cast<VariableType>(v.index());
}

VariableValue& Blackboard::DeclareValue(std::string_view name, VariableValue initial) {
    // For an existing variable, initial supplies only the type to check: declaring an int with 5
    // and later with 9 leaves 5.
    if (VariableValue* existing = FindValue(name)) {
        CheckType(name, *existing, TypeOf(initial));
        return *existing;
    }
    _variables.push_back(initial);
    _byName.emplace(std::string(name), _variables.size() - 1);
    return _variables.back();
}

VariableValue* Blackboard::FindValue(std::string_view name) {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : &_variables[it->second];
}

void Blackboard::CheckType(std::string_view name, const VariableValue& v, VariableType wanted) {
    if (TypeOf(v) != wanted)
        throw VariableTypeError("blackboard variable '" + std::string(name) + "' is " + ToString(TypeOf(v)) +
                                ", used as " + ToString(wanted));
}

bool Blackboard::Contains(std::string_view name) const {
    return _byName.find(name) != _byName.end();
}

bool Blackboard::TryGetType(std::string_view name, VariableType& out) const {
    auto it = _byName.find(name);
    if (it == _byName.end()) return false;
    out = TypeOf(_variables[it->second]);
    return true;
}

} // namespace Engine::BT
