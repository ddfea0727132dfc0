#pragma once
// Text of the calling thread's stack, one frame per line, for error reports.
#include <string>

namespace Engine {

// The current call stack (at most maxFrames frames, skipping this function).
std::string CurrentStackTrace(int maxFrames = 32);

// True when traces name functions, files and lines (built with libbacktrace);
// false when they are bare addresses.
bool StackTracesAreResolved();

} // namespace Engine
