#pragma once
// Puts the app layer's process-wide state back to its start: the shared
// random generator (seed 0) and the log (off, no test sink). Per-loop state
// (time, delayed calls, focus, quality) goes with the loop.
namespace Engine {

void ResetForTests();

} // namespace Engine
