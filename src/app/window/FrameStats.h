#pragma once
// Frame times and draw counts of a windowed run: a short moving window for the
// debug panel and totals for the summary at the end of the run.
#include "engine/render/RenderDevice.h"

#include <array>
#include <cstdint>

namespace App {

class FrameStats {
public:
    // Frames in the moving window.
    static constexpr int Window = 60;

    // One finished frame: its wall-clock seconds and the device's counters.
    void Add(double seconds, const Engine::RenderStats& stats);

    // Over the moving window.
    double AverageFrameSeconds() const;
    double AverageFps() const;
    // Over the whole run (frames with a measured time).
    std::uint64_t Frames() const { return _frames; }
    double TotalSeconds() const { return _totalSeconds; }
    double RunFps() const { return _totalSeconds > 0.0 ? static_cast<double>(_frames) / _totalSeconds : 0.0; }
    double DrawCallsPerFrame() const {
        return _frames ? static_cast<double>(_totalDraws) / static_cast<double>(_frames) : 0.0;
    }
    double ShadowDrawCallsPerFrame() const {
        return _frames ? static_cast<double>(_totalShadowDraws) / static_cast<double>(_frames) : 0.0;
    }
    double TrianglesPerFrame() const {
        return _frames ? static_cast<double>(_totalTriangles) / static_cast<double>(_frames) : 0.0;
    }
    const Engine::RenderStats& Last() const { return _last; }

private:
    std::array<double, Window> _times{};
    int _count = 0;
    int _next = 0;
    std::uint64_t _frames = 0;
    double _totalSeconds = 0.0;
    std::uint64_t _totalDraws = 0;
    std::uint64_t _totalShadowDraws = 0;
    std::uint64_t _totalTriangles = 0;
    Engine::RenderStats _last;
};

} // namespace App
