#pragma once
// A type-checked, non-owning pointer to any object, so a blackboard can hold
// references to game objects without the engine knowing their types.
#include <cstdint>

namespace Engine::BT {

namespace Detail {
template <class T> struct TypeTag { static constexpr char Id = 0; };
} // namespace Detail

// Identity of a C++ type, comparable for equality only (never ordered).
using TypeKey = const void*;

template <class T> TypeKey TypeKeyOf() {
    return &Detail::TypeTag<T>::Id;
}

// 16 bytes: the pointer and the identity of its pointee's type.
struct ObjectRef {
    void* Ptr = nullptr;
    TypeKey Type = nullptr;

    // Wraps p (may be null); the reference remembers T so As<T>() can check it.
    template <class T> static ObjectRef Of(T* p) { return ObjectRef{static_cast<void*>(p), TypeKeyOf<T>()}; }

    // The pointer if it was stored as a T*, else null.
    template <class T> T* As() const { return Type == TypeKeyOf<T>() ? static_cast<T*>(Ptr) : nullptr; }

    explicit operator bool() const { return Ptr != nullptr; }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) {
        return a.Ptr == b.Ptr && a.Type == b.Type;
    }
};

} // namespace Engine::BT
