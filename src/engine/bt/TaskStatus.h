#pragma once
#include <cstdint>

namespace Engine::BT {

// Result of one update of a task. Inactive is the state of a task that has
// not run yet in its current activation (or was aborted).
enum class TaskStatus : std::uint8_t { Inactive, Success, Failure, Running };

// Readable name for logs and error texts.
const char* ToString(TaskStatus status);

} // namespace Engine::BT
