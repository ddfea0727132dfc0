#pragma once
// Turns the GL driver's own error reports (KHR_debug) into logged errors, so a
// wrong GL call shows up in the log, names what the driver saw, and fails a
// strict run instead of leaving a quietly wrong picture.

namespace Engine::GlDebugOutput {

// Installs the callback on the current context. Returns false (and changes
// nothing) when the context offers no debug output.
bool Install();

// How many driver errors were reported since Install (tests read it).
int ErrorsReported();

} // namespace Engine::GlDebugOutput
