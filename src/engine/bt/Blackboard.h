#pragma once
// The shared variables of one behaviour tree: named, typed values that every
// task of the tree sees. Variables never move once created, so tasks keep
// pointers to them from their creation hook on and a tick does no lookups.
#include "engine/bt/ObjectRef.h"

#include <glm/vec3.hpp>

#include <deque>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace Engine::BT {

enum class VariableType : std::uint8_t { Bool, Int, Float, Vec3, Object };

// Name used in designer data ("bool", "int", "float", "vec3", "object").
const char* ToString(VariableType type);
// Parses a designer type name; false if it is none of the above.
bool TryParseVariableType(std::string_view text, VariableType& out);

// The C++ value type of each variable type.
template <class T> struct VariableTraits;
template <> struct VariableTraits<bool> { static constexpr VariableType Type = VariableType::Bool; };
template <> struct VariableTraits<int> { static constexpr VariableType Type = VariableType::Int; };
template <> struct VariableTraits<float> { static constexpr VariableType Type = VariableType::Float; };
template <> struct VariableTraits<glm::vec3> { static constexpr VariableType Type = VariableType::Vec3; };
template <> struct VariableTraits<ObjectRef> { static constexpr VariableType Type = VariableType::Object; };

// Alternative order matches VariableType, so index() is the type.
using VariableValue = std::variant<bool, int, float, glm::vec3, ObjectRef>;
static_assert(std::variant_size_v<VariableValue> == 5);

// A variable asked for with one type but declared with another.
class VariableTypeError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Blackboard {
public:
    Blackboard() = default;
    Blackboard(const Blackboard&) = delete;
    Blackboard& operator=(const Blackboard&) = delete;

    // The variable's storage, created with `initial` if absent. Throws
    // VariableTypeError if it exists with another type.
    template <class T> T& Declare(std::string_view name, T initial = T{}) {
        return std::get<T>(DeclareValue(name, VariableValue{std::in_place_type<T>, initial}));
    }

    // The variable's storage, or null when there is no variable of that name.
    // Throws VariableTypeError if it exists with another type.
    template <class T> T* Find(std::string_view name) {
        VariableValue* v = FindValue(name);
        if (!v) return nullptr;
        CheckType(name, *v, VariableTraits<T>::Type);
        return &std::get<T>(*v);
    }

    // Reads a variable; `fallback` when it does not exist.
    template <class T> T Get(std::string_view name, T fallback = T{}) const {
        const VariableValue* v = const_cast<Blackboard*>(this)->FindValue(name);
        if (!v) return fallback;
        CheckType(name, *v, VariableTraits<T>::Type);
        return std::get<T>(*v);
    }

    // Writes a variable, creating it if absent.
    template <class T> void Set(std::string_view name, T value) { Declare<T>(name) = value; }

    // Convenience for object variables: the typed pointer or null.
    template <class T> T* GetObject(std::string_view name) const {
        return Get<ObjectRef>(name).template As<T>();
    }
    template <class T> void SetObject(std::string_view name, T* p) { Set<ObjectRef>(name, ObjectRef::Of(p)); }

    // A value of a game type that the blackboard itself owns and keeps alive
    // as long as the tree, reachable by every task through the object
    // variable `name`. Created (default-constructed) on first use.
    template <class T> T& Owned(std::string_view name) {
        ObjectRef& ref = Declare<ObjectRef>(name);
        if (T* existing = ref.As<T>()) return *existing;
        if (ref.Ptr)
            throw VariableTypeError("blackboard variable '" + std::string(name) +
                                    "' already refers to an object of another type");
        auto holder = std::make_unique<Holder<T>>();
        T* p = &holder->Value;
        _owned.push_back(std::move(holder));
        ref = ObjectRef::Of(p);
        return *p;
    }

    // Whether a variable of that name exists, and its type.
    bool Contains(std::string_view name) const;
    bool TryGetType(std::string_view name, VariableType& out) const;
    std::size_t Count() const { return _variables.size(); }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T> struct Holder : HolderBase { T Value{}; };

    VariableValue& DeclareValue(std::string_view name, VariableValue initial);
    VariableValue* FindValue(std::string_view name);
    static void CheckType(std::string_view name, const VariableValue& v, VariableType wanted);

    // deque: references stay valid as variables are added.
    std::deque<VariableValue> _variables;
    std::map<std::string, std::size_t, std::less<>> _byName;
    std::deque<std::unique_ptr<HolderBase>> _owned;
};

} // namespace Engine::BT
