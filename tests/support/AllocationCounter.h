#pragma once
// Counts heap allocations made while an AllocationScope is alive: every global
// operator new and, on glibc without AddressSanitizer, every malloc, calloc,
// realloc and aligned allocation as well, so allocations made inside libraries
// (oneTBB, Box2D, the C library) count too. A program that links this file has
// its global operator new/delete and its malloc family replaced; only the test
// programs that include this header link it.
//
// By default every thread counts: job workers allocate on behalf of the frame
// as much as the main thread does. Threads::Current counts the scope's own
// thread alone.
//
// With CROPCHAIN_ALLOCATION_STACKS set in the environment, each counted
// allocation also prints its size, thread id and raw stack to standard error
// (resolve the "(+0x...)" offsets with `addr2line -fCe <program>`).
#include <cstddef>

namespace TestSupport {

class AllocationScope {
public:
    enum class Threads { Current, All };

    explicit AllocationScope(Threads threads = Threads::All);
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;

    // Allocations counted since this scope began.
    std::size_t Count() const;
    // Of those, the ones made on threads other than the scope's own (0 for Threads::Current).
    std::size_t CountOnOtherThreads() const;

private:
    Threads _threads;
    std::size_t _start;
    std::size_t _ownStart;
};

// Whether the malloc family is counted (false under AddressSanitizer, which
// owns malloc itself; operator new is counted in every build).
bool CountsMalloc();

} // namespace TestSupport
