#pragma once
// A progress line on a stream: a bar redrawn in place on a terminal, or, when
// the stream is a file or a pipe, a plain line at every tenth of the work.
#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>

namespace Balance {

class ProgressBar {
public:
    ProgressBar(std::ostream& out, std::size_t total, bool interactive);
    // done of total finished; failed of them went wrong.
    void Update(std::size_t done, std::size_t failed);
    // Ends the line.
    void Finish();

    // "[#####-----]  12/40 matches  0:31 elapsed, about 1:20 left", width characters of bar.
    static std::string Line(std::size_t done, std::size_t total, std::size_t failed, double elapsedSeconds,
                            int width = 30);

private:
    std::ostream& _out;
    std::size_t _total;
    bool _interactive;
    std::size_t _lastTenth = 0;
    bool _finished = false;
    std::chrono::steady_clock::time_point _start;
};

} // namespace Balance
