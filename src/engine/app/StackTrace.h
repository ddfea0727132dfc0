#pragma once
// Text of the calling thread's stack, one frame per line, for error reports.
#include <string>

namespace Engine {

// The current call stack (at most maxFrames frames, skipping this function).
std::string CurrentStackTrace(int maxFrames = 32);

} // namespace Engine
