/*
 * Turns the calling thread's stack into text, in one of two builds chosen by
 * CROPCHAIN_HAVE_LIBBACKTRACE. With it, frames are numbered from 0 and looked up by name, file and
 * line; without it, the lines are the unnumbered strings that execinfo.h gives.
 */
#include "engine/app/StackTrace.h"

#if defined(CROPCHAIN_HAVE_LIBBACKTRACE)
#include <boost/stacktrace.hpp>
#include <mutex>
#else
#include <cstdlib>
#include <execinfo.h>
#endif

namespace Engine {

#if defined(CROPCHAIN_HAVE_LIBBACKTRACE)

bool StackTracesAreResolved() {
    return true;
}

std::string CurrentStackTrace(int maxFrames) {
    if (maxFrames <= 0) return {};
    // Skip this function; the trace starts at its caller.
    const boost::stacktrace::stacktrace trace(1, static_cast<std::size_t>(maxFrames));
    // Resolving reads the program's debug information through one shared
    // libbacktrace state; a lock keeps two failing threads from building it at once.
    static std::mutex resolving;
    // The frames are already captured here, so the lock covers only the lookups.
    const std::lock_guard lock(resolving);
    std::string text;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const boost::stacktrace::frame& frame = trace[i];
        if (!text.empty()) text += '\n';
        text += '#';
        text += std::to_string(i);
        text += ' ';
        std::string name = frame.name();
        text += name.empty() ? "??" : name;
        const std::string file = frame.source_file();
        if (!file.empty()) {
            text += " at ";
            text += file;
            text += ':';
            text += std::to_string(frame.source_line());
        }
    }
    return text;
}

#else

bool StackTracesAreResolved() {
    return false;
}

std::string CurrentStackTrace(int maxFrames) {
    if (maxFrames <= 0) return {};
    void* frames[64];
    // One extra frame is captured because frame 0, this function, is dropped below. The default 32
    // asks for 33, and the array limits a trace to 63 lines.
    const int wanted = maxFrames + 1 > 64 ? 64 : maxFrames + 1;
    const int n = backtrace(frames, wanted);
    char** names = backtrace_symbols(frames, n);
    std::string text;
    for (int i = 1; i < n; ++i) {
        if (!text.empty()) text += '\n';
        text += names ? names[i] : "?";
    }
    // The strings lie in the same block as the pointer array, so one free releases them all.
    std::free(names);
    return text;
}

#endif

} // namespace Engine
