/*
 * Keeps the last frame times in a ring buffer for moving averages, and running sums for the whole
 * run.
 */
#include "app/window/FrameStats.h"

namespace App {

void FrameStats::Add(double seconds, const Engine::RenderStats& stats) {
    _times[static_cast<std::size_t>(_next)] = seconds;
    // After slot 59 comes slot 0, so frame 61 overwrites frame 1.
    _next = (_next + 1) % Window;
    if (_count < Window) ++_count;
    ++_frames;
    _totalSeconds += seconds;
    _totalDraws += stats.DrawCalls;
    _totalShadowDraws += stats.ShadowDrawCalls;
    _totalTriangles += stats.Triangles;
    _last = stats;
}

double FrameStats::AverageFrameSeconds() const {
    if (_count == 0) return 0.0;
    double sum = 0.0;
    // Until the ring is full, only the first _count slots hold times.
    for (int i = 0; i < _count; ++i)
        sum += _times[static_cast<std::size_t>(i)];
    return sum / _count;
}

double FrameStats::AverageFps() const {
    const double t = AverageFrameSeconds();
    return t > 0.0 ? 1.0 / t : 0.0;
}

} // namespace App
