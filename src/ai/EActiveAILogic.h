#pragma once
// The logic groups of a rival's tree, as flags. Tasks carry them for the
// designer's overview; they change nothing in play.
namespace AI {

enum class EActiveAILogic : int { AllDisabled = 0, CollisionAvoidance = 1, SheafCollect = 2, Idling = 4 };

// The group a task belongs to.
enum class NodeType : int { None = 0, MayCollide = 1, CanSeeSheaf = 2, HarvesterIdle = 4 };

} // namespace AI
