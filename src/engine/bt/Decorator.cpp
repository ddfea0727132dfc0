/*
 * Stores the one owned child; setting another destroys the previous one.
 */
#include "engine/bt/Decorator.h"

namespace Engine::BT {

Task& Decorator::SetChild(std::unique_ptr<Task> child) {
    _child = std::move(child);
    return *_child;
}

} // namespace Engine::BT
