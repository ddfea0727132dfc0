/*
 * Counts allocations by replacing the global operator new and delete and, on glibc, the malloc
 * family, with versions that report to Note and pass the work on. Note raises a per-thread count
 * while the calling thread has a scope open, and a shared count while any scope measures all
 * threads. The counts only grow: an AllocationScope remembers where they stood when it began and
 * subtracts, so scopes can nest. One allocation must reach Note once, so operator new stays silent
 * where the malloc beneath it already reports.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <execinfo.h>
#include <sys/syscall.h>
#include <unistd.h>

// AddressSanitizer replaces malloc itself; a second replacement would fight it.
#if defined(__SANITIZE_ADDRESS__)
#define CROPCHAIN_COUNT_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CROPCHAIN_COUNT_MALLOC 0
#endif
#endif
#if !defined(CROPCHAIN_COUNT_MALLOC) && defined(__GLIBC__)
#define CROPCHAIN_COUNT_MALLOC 1
#endif
#if !defined(CROPCHAIN_COUNT_MALLOC)
#define CROPCHAIN_COUNT_MALLOC 0
#endif

namespace {

// Scopes counting every thread, and what they counted. Relaxed: a count is
// read by the thread that opened the scope after the work it measures has
// been joined (jobs completed), which orders the workers' increments.
std::atomic<int> g_allThreadScopes{0};
std::atomic<std::size_t> g_allThreadCount{0};
std::atomic<bool> g_printStacks{false};
// Plain constant-initialised thread locals: reading them never allocates.
thread_local int t_scopes = 0;
thread_local std::size_t t_count = 0;
thread_local bool t_printing = false;

// Formats into stack memory and writes straight to the descriptor, because a buffered stream could
// allocate and come back in here. Note has counted before it calls, so t_printing stops nested
// printing, not nested counting.
void PrintStack(std::size_t size) noexcept {
    if (t_printing) return; // the printing itself may allocate (the unwinder's first use)
    t_printing = true;
    char line[96];
    const int n = std::snprintf(line, sizeof line, "allocation of %zu bytes on thread %ld:\n", size,
                                static_cast<long>(syscall(SYS_gettid)));
    // With 64-bit numbers the longest line is 14 + 20 + 17 + 20 + 2 = 73 characters, below 96, so
    // n is the length really stored. The negation is there because GCC's unused-result warning
    // ignores a bare void cast.
    if (n > 0) (void)!write(STDERR_FILENO, line, static_cast<std::size_t>(n));
    void* frames[40];
    const int depth = backtrace(frames, 40);
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    t_printing = false;
}

// An allocation on the thread of an all-threads scope raises both counts; CountOnOtherThreads
// relies on that to subtract one from the other.
void Note(std::size_t size) noexcept {
    const bool own = t_scopes > 0;
    if (own) ++t_count;
    const bool all = g_allThreadScopes.load(std::memory_order_relaxed) > 0;
    if (all) g_allThreadCount.fetch_add(1, std::memory_order_relaxed);
    if ((own || all) && g_printStacks.load(std::memory_order_relaxed)) PrintStack(size);
}

void* Allocate(std::size_t size, std::size_t align) {
    // With the malloc family counted, the malloc below counts this allocation.
    if (!CROPCHAIN_COUNT_MALLOC) Note(size);
    // operator new must give a non-null pointer even for zero bytes, while malloc(0) may return
    // null and would end in bad_alloc below.
    if (size == 0) size = 1;
    void* p = nullptr;
    if (align <= alignof(std::max_align_t)) {
        p = std::malloc(size);
    } else {
        // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become (100 + 63) / 64
        // * 64 = 128.
        const std::size_t rounded = (size + align - 1) / align * align;
        p = std::aligned_alloc(align, rounded);
    }
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

} // namespace

namespace TestSupport {

AllocationScope::AllocationScope(Threads threads) : _threads(threads) {
    if (std::getenv("CROPCHAIN_ALLOCATION_STACKS") != nullptr) {
        // Warm the unwinder outside the count: its first use loads a library.
        void* frame[1];
        backtrace(frame, 1);
        g_printStacks.store(true, std::memory_order_relaxed);
    }
    _ownStart = t_count;
    // Raised for both kinds of scope, since an all-threads scope also needs its own thread's
    // count. It comes after the warm-up and the read of t_count, so the warm-up's allocations stay
    // out of this scope.
    ++t_scopes;
    _start = _ownStart;
    if (_threads == Threads::All) {
        _start = g_allThreadCount.load(std::memory_order_relaxed);
        g_allThreadScopes.fetch_add(1, std::memory_order_relaxed);
    }
}

// Must run on the thread that built the scope: t_scopes is thread local, and another thread would
// lower its own counter instead.
AllocationScope::~AllocationScope() {
    if (_threads == Threads::All) g_allThreadScopes.fetch_sub(1, std::memory_order_relaxed);
    --t_scopes;
}

std::size_t AllocationScope::Count() const {
    if (_threads == Threads::All) return g_allThreadCount.load(std::memory_order_relaxed) - _start;
    return t_count - _ownStart;
}

std::size_t AllocationScope::CountOnOtherThreads() const {
    if (_threads == Threads::Current) return 0;
    const std::size_t own = t_count - _ownStart;
    const std::size_t all = Count();
    // The values are unsigned, so a plain subtraction with own above all would wrap to a huge
    // number.
    return all > own ? all - own : 0;
}

bool CountsMalloc() {
    return CROPCHAIN_COUNT_MALLOC != 0;
}

} // namespace TestSupport

// ---------------------------------------------------------------- operator new / delete

void* operator new(std::size_t size) {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t align) {
    return Allocate(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return Allocate(size, static_cast<std::size_t>(align));
}
// The nothrow forms reuse Allocate and turn its bad_alloc into null, as callers of new
// (std::nothrow) expect.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, alignof(std::max_align_t));
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, alignof(std::max_align_t));
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, static_cast<std::size_t>(align));
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, static_cast<std::size_t>(align));
    } catch (...) {
        return nullptr;
    }
}
// Every form of delete can use free, because Allocate takes its blocks from malloc or
// aligned_alloc alone; size and alignment are not needed, and free accepts null.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

// ---------------------------------------------------------------- the malloc family (glibc)
// glibc lets a program replace malloc, free, calloc and realloc (and the
// aligned forms); these count and hand the work to glibc's own allocator, so
// every block stays one glibc knows (malloc_usable_size, frees from libraries).
#if CROPCHAIN_COUNT_MALLOC
extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* p);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t align, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);

// Counted before the attempt, so a request that fails counts too.
void* malloc(std::size_t size) noexcept {
    Note(size);
    return __libc_malloc(size);
}
void free(void* p) noexcept {
    __libc_free(p);
}
// One call is one allocation whatever the count. The product is only for the printed line;
// __libc_calloc gets both factors and checks their overflow itself.
void* calloc(std::size_t count, std::size_t size) noexcept {
    Note(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    // realloc(p, 0) frees; anything else may move the block.
    if (p == nullptr || size != 0) Note(size);
    return __libc_realloc(p, size);
}
void* memalign(std::size_t align, std::size_t size) noexcept {
    Note(size);
    return __libc_memalign(align, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) noexcept {
    Note(size);
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) noexcept {
    // A bad alignment is refused before Note and so not counted: 24 & 23 is 16, so 24 is no power
    // of two, while 32 & 31 is 0.
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
    Note(size);
    void* p = __libc_memalign(align, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(std::size_t size) noexcept {
    Note(size);
    return __libc_valloc(size);
}
void* pvalloc(std::size_t size) noexcept {
    Note(size);
    return __libc_pvalloc(size);
}
}
#endif
