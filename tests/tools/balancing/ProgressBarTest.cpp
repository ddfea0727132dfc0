// The runner's progress line: the bar, the counts and the time left, and how
// often it is written where nobody watches it redraw.
#include "ProgressBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

TEST(ProgressBarTest, LineShowsTheBarCountsAndTimeLeft) {
    struct Case {
        std::size_t Done, Total, Failed;
        double Elapsed;
        const char* Line;
    };
    // The time left assumes the remaining matches take as long as the finished ones: 1 of 3 after
    // 10 s leaves 2 x 10 = 20 s. No estimate appears before the first match is done or after the
    // last. A total of zero draws a full bar.
    const Case cases[] = {
        {0, 4, 0, 0.0, "[----------] 0/4 matches  0:00 elapsed"},
        {2, 4, 0, 30.0, "[#####-----] 2/4 matches  0:30 elapsed, about 0:30 left"},
        {1, 3, 0, 10.0, "[###-------] 1/3 matches  0:10 elapsed, about 0:20 left"},
        {4, 4, 1, 75.0, "[##########] 4/4 matches  1:15 elapsed  (1 failed)"},
        {0, 0, 0, 0.0, "[##########] 0/0 matches  0:00 elapsed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Balance::ProgressBar::Line(c.Done, c.Total, c.Failed, c.Elapsed, 10), c.Line);
}

TEST(ProgressBarTest, RedrawsInPlaceOnATerminalAndWritesTenthsElsewhere) {
    std::ostringstream file, terminal;
    // The last argument says whether the stream is a terminal.
    Balance::ProgressBar toFile(file, 20, false), toTerminal(terminal, 20, true);
    for (std::size_t done = 0; done <= 20; ++done) {
        toFile.Update(done, 0);
        toTerminal.Update(done, 0);
    }
    toFile.Finish();
    toTerminal.Finish();
    const std::string f = file.str(), t = terminal.str();
    // With 20 matches a tenth is 2, so lines come at 0, 2, ... 20, which makes 11; Finish must not
    // add another.
    EXPECT_EQ(std::count(f.begin(), f.end(), '\n'), 11) << f; // 0 and every tenth
    EXPECT_EQ(f.find('\r'), std::string::npos);
    // Updates run from 0 to 20 inclusive, one carriage return each; the single newline is there
    // once Finish has run.
    EXPECT_EQ(std::count(t.begin(), t.end(), '\r'), 21);
    EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 1) << "one line, ended once";
}

} // namespace
