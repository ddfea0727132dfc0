/*
 * Builds the text of a progress bar and decides when to print it. Update measures the time since
 * construction and hands it to Line, which keeps no state; a non-interactive bar also remembers
 * the last tenth it printed. Finish ends the redrawn line once, so a second call prints nothing.
 */
#include "ProgressBar.h"

#include <cstdio>

namespace Balance {

namespace {

std::string Clock(double seconds) {
    const long s = seconds < 0.0 ? 0 : static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

} // namespace

ProgressBar::ProgressBar(std::ostream& out, std::size_t total, bool interactive)
    : _out(out), _total(total), _interactive(interactive), _start(std::chrono::steady_clock::now()) {}

std::string ProgressBar::Line(std::size_t done, std::size_t total, std::size_t failed, double elapsedSeconds,
                              int width) {
    const double fraction = total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
    // The 1e-9 makes up for a product rounded just below a whole number. Needs done <= total, as
    // width - filled must not go negative.
    const int filled = static_cast<int>(fraction * width + 1e-9);
    std::string line = "[" + std::string(filled, '#') + std::string(width - filled, '-') + "] ";
    char text[128];
    std::snprintf(text, sizeof text, "%zu/%zu matches  %s elapsed", done, total,
                  Clock(elapsedSeconds).c_str());
    line += text;
    // Mean time per finished match times those left: 12 of 40 after 31 s gives 31 / 12 * 28, about
    // 72 s or 1:12.
    if (done > 0 && done < total)
        line += ", about " + Clock(elapsedSeconds / static_cast<double>(done) * (total - done)) + " left";
    if (failed > 0) line += "  (" + std::to_string(failed) + " failed)";
    return line;
}

void ProgressBar::Update(std::size_t done, std::size_t failed) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    if (_interactive) {
        // Clear to the end of the line: the estimate may get shorter.
        _out << "\r" << Line(done, _total, failed, elapsed) << "\x1b[K" << std::flush;
        return;
    }
    // With 40 matches a line appears at 0, 4, 8 and so on; done == 0 prints although _lastTenth
    // starts at 0.
    const std::size_t tenth = _total == 0 ? 10 : done * 10 / _total;
    if (tenth == _lastTenth && done != 0) return;
    _lastTenth = tenth;
    _out << Line(done, _total, failed, elapsed) << "\n" << std::flush;
}

void ProgressBar::Finish() {
    if (_finished) return;
    _finished = true;
    if (_interactive) _out << "\n" << std::flush;
}

} // namespace Balance
