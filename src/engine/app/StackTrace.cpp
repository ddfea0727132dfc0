/*
 * Captures the stack's return addresses in a fixed array and joins their symbol texts, starting at
 * frame 1 because frame 0 is this function.
 */
#include "engine/app/StackTrace.h"

#include <cstdlib>
#include <execinfo.h>

namespace Engine {

std::string CurrentStackTrace(int maxFrames) {
    if (maxFrames <= 0) return {};
    void* frames[64];
    const int wanted = maxFrames + 1 > 64 ? 64 : maxFrames + 1;
    const int n = backtrace(frames, wanted);
    char** names = backtrace_symbols(frames, n);
    std::string text;
    for (int i = 1; i < n; ++i) {
        if (!text.empty()) text += '\n';
        text += names ? names[i] : "?";
    }
    // The names share one allocated block, so a single free releases them.
    std::free(names);
    return text;
}

} // namespace Engine
