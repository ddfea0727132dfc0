#pragma once
// The fixed order of one frame. The app loop owns it; every engine module and
// the game hook their per-frame work into one of these phases.
namespace Engine {

enum class FramePhase : int {
    Input = 0,     // poll the platform: pointer, window events, focus/quit
    Timers,        // due delayed calls and timers on game time
    FixedPhysics,  // once per fixed step: physics step
    FixedTriggers, // once per fixed step: buffered trigger callbacks
    FixedRoutines, // once per fixed step: fixed-step routines (update dispatch fixed pass)
    Update,        // behaviours' per-frame callbacks (pending starts first)
    Simulation,    // the entity world's simulation group
    Late,          // behaviours' late callbacks
    LateRoutines,  // late-phase routines (update dispatch late pass)
    Render,        // 3-D scene, instanced batches, UI canvas, debug panel
    Audio,         // audio update
    Count
};

} // namespace Engine
