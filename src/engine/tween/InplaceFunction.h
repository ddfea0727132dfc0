/*
 * Type-erases a callable: it is built with placement new in a fixed buffer, and _ops points at a
 * static table of invoke, copy and destroy functions made for its exact type. Calls, copies and
 * destruction go through that table, so the wrapper needs no knowledge of the type afterwards.
 * _ops doubles as the full or empty flag, null meaning that the buffer holds no callable.
 */
#pragma once
// A callable stored inside the object itself (never on the heap), so pooled
// tweens can be given setters and callbacks without allocating. A capture that
// does not fit is a compile error, not a hidden allocation.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine::Tweening {

template <class Signature, std::size_t Capacity = 48> class InplaceFunction;

template <class R, class... Args, std::size_t Capacity> class InplaceFunction<R(Args...), Capacity> {
public:
    InplaceFunction() = default;
    InplaceFunction(std::nullptr_t) {}

    // The wrapper's own type is excluded, or a non-const InplaceFunction would pick this template
    // over the copy constructor.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InplaceFunction> &&
                                                std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
    InplaceFunction(F&& f) {
        Assign(std::forward<F>(f));
    }

    // No move operations are declared, so std::move on an InplaceFunction copies the callable and
    // leaves the source full.
    InplaceFunction(const InplaceFunction& other) { CopyFrom(other); }
    InplaceFunction& operator=(const InplaceFunction& other) {
        if (this != &other) {
            Reset();
            CopyFrom(other);
        }
        return *this;
    }
    InplaceFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InplaceFunction> &&
                                                std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
    InplaceFunction& operator=(F&& f) {
        Reset();
        Assign(std::forward<F>(f));
        return *this;
    }
    ~InplaceFunction() { Reset(); }

    // The wrapper has to be full, since _ops is dereferenced without a test. The const_cast lets a
    // mutable callable change its state through a const wrapper.
    R operator()(Args... args) const {
        return _ops->Invoke(const_cast<void*>(Storage()), std::forward<Args>(args)...);
    }
    explicit operator bool() const { return _ops != nullptr; }

    void Reset() {
        if (_ops) _ops->Destroy(Storage());
        _ops = nullptr;
    }

private:
    struct Ops {
        R (*Invoke)(void*, Args&&...);
        void (*Copy)(void* dst, const void* src);
        void (*Destroy)(void*);
    };

    template <class F> static const Ops* OpsFor() {
        static constexpr Ops ops{
            [](void* p, Args&&... a) -> R { return (*static_cast<F*>(p))(std::forward<Args>(a)...); },
            [](void* dst, const void* src) { ::new (dst) F(*static_cast<const F*>(src)); },
            [](void* p) { static_cast<F*>(p)->~F(); }};
        return &ops;
    }

    template <class F> void Assign(F&& f) {
        using D = std::decay_t<F>;
        static_assert(sizeof(D) <= Capacity, "callable too large for InplaceFunction: capture less");
        static_assert(alignof(D) <= alignof(std::max_align_t), "callable over-aligned for InplaceFunction");
        static_assert(std::is_copy_constructible_v<D>, "InplaceFunction needs a copyable callable");
        // A null function or member pointer leaves the wrapper empty, so operator bool answers
        // false for it.
        if constexpr (std::is_pointer_v<D> || std::is_member_function_pointer_v<D>) {
            if (!f) return;
        }
        ::new (Storage()) D(std::forward<F>(f));
        _ops = OpsFor<D>();
    }
    // Expects this wrapper to be empty, as the copy is built over the buffer without destroying an
    // old callable.
    void CopyFrom(const InplaceFunction& other) {
        if (!other._ops) return;
        other._ops->Copy(Storage(), other.Storage());
        _ops = other._ops;
    }
    void* Storage() { return &_storage; }
    const void* Storage() const { return &_storage; }

    alignas(std::max_align_t) unsigned char _storage[Capacity];
    const Ops* _ops = nullptr;
};

} // namespace Engine::Tweening
