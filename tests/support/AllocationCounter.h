#pragma once
// Counts global operator new calls made while an AllocationScope is alive.
// By default only the scope's own thread counts (background threads of thread
// pools would make counts flaky); run jobs with one worker to have them counted
// too, or ask for AllThreads. Linking this file replaces the program's global
// operator new/delete.
#include <cstddef>

namespace TestSupport {

class AllocationScope {
public:
    enum class Threads { Current, All };

    explicit AllocationScope(Threads threads = Threads::Current);
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;

    // Allocations counted since this scope began.
    std::size_t Count() const;

private:
    Threads _threads;
    std::size_t _start;
};

} // namespace TestSupport
